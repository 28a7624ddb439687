// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ShellTestSupport.h"
#include "document/CsvDialogs.h"
#include "document/CsvImport.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Stands in for the user at the CSV dialogs: file names and export choices queued in advance,
// the preview answered by a function, the work run here and then, cancelled when asked to.
class ScriptedCsvDialogs : public CsvDialogs {
public:
    QString GetImportFileName() override;
    std::optional<CsvExportChoice> GetExportChoice(const QString& suggested,
                                                   bool offerShownOnly) override;
    bool RunImportPreview(CsvImport& import) override;
    void RunWithProgress(const QString& label, const Work& work) override;

    std::deque<QString> importNames;
    std::deque<CsvExportChoice> exportChoices;
    QStringList exportSuggestions;
    std::vector<bool> shownOnlyOffers;
    // The answer to each preview; none: a preview fails the test.
    std::function<bool(CsvImport&)> preview;
    int previews = 0;
    // The progress call that returns false (counting from 1); 0 never cancels.
    int cancelAtCall = 0;
    int progressCalls = 0;
    QStringList labels;
};

// A test of the running program with the stand-in at its CSV dialogs.
class CsvShellTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        m_prompts.csv = &m_csv;
    }

    ScriptedCsvDialogs m_csv;
};

class CsvPreviewDialog;
class QDialog;

// The import preview as a person sees it, of a small Windows-1251 file with a header, good rows,
// a bad row and a 20-digit account, read from path.
// What faults finds wrong with the import preview of such a file.
std::vector<std::string>
FaultsOfPreview(const QString& path,
                const std::function<std::vector<std::string>(QDialog&)>& faults);

class ShownPreview {
public:
    explicit ShownPreview(const QString& path);
    ~ShownPreview();
    CsvPreviewDialog& Dialog() const { return *m_dialog; }

private:
    CsvImport m_import;
    ScriptedCsvDialogs m_dialogs;
    std::unique_ptr<CsvPreviewDialog> m_dialog;
};
