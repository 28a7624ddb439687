// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CommandTable.h"

#include <vector>

class CQuendoDoc;
class CQuendoView;
class CsvTransfer;

// The list's CSV and clipboard commands: import, export (every row, or the shown ones under a
// filter), copy, paste and select all, on the view's rows through the CSV transfer.
class ListCommands {
public:
    ListCommands(CQuendoView& view, CQuendoDoc& document, CsvTransfer& csv)
        : m_view(view), m_document(document), m_csv(csv) {}

    std::vector<CommandHandler> CommandHandlers();

    // Every row, or only the shown ones when the user asks so under a filter.
    void OnFileExportCsv();
    // The selected shown rows, in the list's order, onto the clipboard.
    void OnEditCopy();
    // The clipboard's rows appended, after the checks an import makes.
    void OnEditPaste();

private:
    CQuendoView& m_view;
    CQuendoDoc& m_document;
    CsvTransfer& m_csv;
};
