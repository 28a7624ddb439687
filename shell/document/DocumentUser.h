// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClientFormat.h"
#include "document/CsvDialogs.h"

#include <QString>
#include <QStringList>

#include <vector>

class ClientTable;

// Where the user chose to save the list, and in which format; no path when the user cancelled.
struct SaveFileChoice {
    QString path;
    ClientFormat format = ClientFormat::One;
};

// Everything the document must ask or show the user: file names, questions, errors, the client
// dialogs, the CSV dialogs and their progress, and which rows the user sees selected. The
// application gives the document its real dialogs when it makes it; tests stand in for the user.
// This base is nobody at all (tests, a closing application): every question is cancelled, so
// that no change is thrown away, and every error still reaches the log.
class DocumentUser : public CsvDialogs {
public:
    enum class Answer { Yes, No, Cancel };
    enum class ClientDialog { Input, Delete, Search, Edit, Duplicates };

    // Empty when the user cancels.
    virtual QString GetOpenFileName();
    // The file types are the two formats, offered the one chosen first.
    virtual SaveFileChoice GetSaveFileName(const QString& suggested, ClientFormat offered);
    virtual Answer AskYesNoCancel(const QString& question);
    // One of the choices, each a button; the last one cancels. The index of the one chosen.
    virtual int AskChoice(const QString& question, const QStringList& choices);
    virtual void ShowError(const QString& text);

    // Modal: returns when the user has ended the dialog. Whatever the user did is already in
    // the table, so there is no result.
    virtual void RunClientDialog(ClientDialog kind);
    // The selected rows the user sees, ascending: a filter hides rows, which keep their marks.
    // Where nobody looks, that is every marked row of the table.
    virtual std::vector<int> SelectedShownRows(const ClientTable& table);

    QString GetImportFileName() override;
    std::optional<CsvExportChoice> GetExportChoice(const QString& suggested,
                                                   bool offerShownOnly) override;
    bool RunImportPreview(CsvImport& import) override;
    // Nobody waits for the work: it is told at once that it is cancelled.
    void RunWithProgress(const QString& label, const Work& work) override;
};

// The user the document has when it is given none.
DocumentUser& Nobody();
