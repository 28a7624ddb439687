// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ListCommands.h"

#include "Resource.h"
#include "document/CsvTransfer.h"
#include "document/QuendoDoc.h"
#include "view/ClientClipboard.h"
#include "view/ClientListModel.h"
#include "view/QuendoView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

// Pairs the list's command ids with the code that runs them. Export and copy take their rows from
// the view, while import, export and paste go through m_csv. The handlers capture a bare this, so
// the object must outlive every action they are attached to.
std::vector<CommandHandler> ListCommands::CommandHandlers() {
    return {{ID_FILE_IMPORT_CSV, [this] { m_csv.Import(); }},
            {ID_FILE_EXPORT_CSV, [this] { OnFileExportCsv(); }},
            {ID_EDIT_COPY, [this] { OnEditCopy(); }},
            {ID_EDIT_PASTE, [this] { OnEditPaste(); }},
            {ID_EDIT_SELECT_ALL, [this] { m_view.selectAll(); }}};
}

void ListCommands::OnFileExportCsv() {
    // "только показанные" is offered only while a filter hides some rows.
    const bool filtered = m_view.Model().IsFiltered();
    const std::vector<int> shown = filtered ? m_view.ShownRows() : std::vector<int>();
    // The pointer is to a local and is good only during the call. Null means no filter, which
    // differs from an empty list: a filter that shows no rows.
    m_csv.Export(filtered ? &shown : nullptr);
}

void ListCommands::OnEditCopy() {
    const std::vector<int> rows = m_view.SelectedShownRows();
    // With nothing selected the clipboard keeps what it had.
    if (!rows.empty()) {
        QGuiApplication::clipboard()->setMimeData(ClientRowsMimeData(m_document.Table(), rows));
    }
}

void ListCommands::OnEditPaste() {
    if (const QMimeData* data = QGuiApplication::clipboard()->mimeData()) {
        m_csv.Paste(ClipboardRowsText(*data));
    }
}
