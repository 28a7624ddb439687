// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CsvShellDialogs.h"

#include "ClientColumns.h"
#include "dialogs/CsvExportDialog.h"
#include "dialogs/CsvPreviewDialog.h"
#include "dialogs/ProgressBox.h"
#include "view/ClientListModel.h"
#include "view/QuendoView.h"

#include <QApplication>
#include <QFileDialog>

QString CsvShellDialogs::GetImportFileName() {
    return QFileDialog::getOpenFileName(&m_owner, "Импорт из CSV", QString(), "CSV (*.csv *.txt)");
}

std::optional<CsvExportChoice> CsvShellDialogs::GetExportChoice(const QString& suggested,
                                                                bool offerShownOnly) {
    CsvExportDialog dialog(suggested, offerShownOnly, &m_owner);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    CsvExportChoice choice = dialog.Choice();
    if (choice.path.isEmpty()) {
        return std::nullopt;
    }
    return choice;
}

bool CsvShellDialogs::RunImportPreview(CsvImport& import) {
    // The headings the list shows, or a new list's when it has other columns.
    QStringList headings;
    const ClientListModel& model = m_view.Model();
    for (int column = 0; column < ClientTable::kCellCount; ++column) {
        headings << (model.columnCount() == ClientTable::kCellCount
                         ? model.headerData(column, Qt::Horizontal).toString()
                         : QString::fromUtf8(kClientHeadings[column]));
    }
    CsvPreviewDialog dialog(import, *this, headings, &m_owner);
    return dialog.exec() == QDialog::Accepted;
}

void CsvShellDialogs::RunWithProgress(const QString& label, const Work& work) {
    // Over the preview when it reads again: a box under a modal dialog could not be cancelled.
    QWidget* modal = QApplication::activeModalWidget();
    RunWithProgressBox(modal != nullptr ? modal : &m_owner, label, work);
}
