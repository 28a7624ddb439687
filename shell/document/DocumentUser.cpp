// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/DocumentUser.h"

#include "ClientTable.h"

#include <QLoggingCategory>

// Gives the answers of a user who is not there: file names come back empty, questions are
// cancelled, and errors and questions go to the log under one category. Classes with real dialogs
// override these methods, while the base can be used as it is through one shared object.
Q_LOGGING_CATEGORY(lcPrompts, "quendo.prompts")

QString DocumentUser::GetOpenFileName() {
    return QString();
}

SaveFileChoice DocumentUser::GetSaveFileName(const QString&, ClientFormat offered) {
    return {QString(), offered};
}

DocumentUser::Answer DocumentUser::AskYesNoCancel(const QString& question) {
    qCWarning(lcPrompts) << "no window to ask:" << question;
    return Answer::Cancel;
}

int DocumentUser::AskChoice(const QString& question, const QStringList& choices) {
    qCWarning(lcPrompts) << "no window to ask:" << question;
    // The last choice is the one that cancels, so three choices give index 2.
    return static_cast<int>(choices.size()) - 1;
}

void DocumentUser::ShowError(const QString& text) {
    qCWarning(lcPrompts) << text;
}

void DocumentUser::RunClientDialog(ClientDialog) {}

std::vector<int> DocumentUser::SelectedShownRows(const ClientTable& table) {
    std::vector<int> rows;
    // Each search starts just after the row found, which keeps the result ascending: marks on 2
    // and 5 are found by searching from 0 and 3, and the search from 6 ends the loop.
    for (int row = table.NextSelectedRow(0); row >= 0; row = table.NextSelectedRow(row + 1)) {
        rows.push_back(row);
    }
    return rows;
}

QString DocumentUser::GetImportFileName() {
    return QString();
}

std::optional<CsvExportChoice> DocumentUser::GetExportChoice(const QString&, bool) {
    return std::nullopt;
}

bool DocumentUser::RunImportPreview(CsvImport&) {
    return false;
}

void DocumentUser::RunWithProgress(const QString&, const Work& work) {
    // The work is still called, and it learns of the cancel only from the false its progress
    // callback returns.
    work([](std::size_t, std::size_t) { return false; });
}

DocumentUser& Nobody() {
    static DocumentUser nobody;
    return nobody;
}
