// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CsvWriter.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <optional>

class CsvImport;

// How far a long piece of work has got (done of total, in any unit); false once the user has
// cancelled it.
using WorkProgress = std::function<bool(std::size_t done, std::size_t total)>;
using Work = std::function<void(const WorkProgress& progress)>;

// Where an export goes and how it is written.
struct CsvExportChoice {
    QString path;
    CsvWriteOptions options;
    // Only the rows the filter shows; offered only while a filter hides some.
    bool shownOnly = false;
};

// The dialogs of CSV import, export and paste: the application supplies the real ones, and tests
// stand in for the user.
class CsvDialogs {
public:
    virtual ~CsvDialogs() = default;
    // Empty when the user cancels.
    virtual QString GetImportFileName() = 0;
    // Nothing when the user cancels; suggested is the file name offered.
    virtual std::optional<CsvExportChoice> GetExportChoice(const QString& suggested,
                                                           bool offerShownOnly) = 0;
    // Modal: what the import would add, with the reading's choices to change; true when the
    // user chose to add the rows.
    virtual bool RunImportPreview(CsvImport& import) = 0;
    // Runs work on another thread and returns once it has ended; the window stays alive, and a
    // progress box with Cancel shows once the work has taken half a second.
    virtual void RunWithProgress(const QString& label, const Work& work) = 0;
};
