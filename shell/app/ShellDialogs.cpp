// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ShellDialogs.h"

#include "ClientColumns.h"
#include "Resource.h"
#include "dialogs/ClientDialogs.h"
#include "dialogs/CsvExportDialog.h"
#include "dialogs/CsvPreviewDialog.h"
#include "dialogs/DuplicatesDialog.h"
#include "dialogs/ProgressBox.h"
#include "document/HeadingText.h"
#include "document/QuendoDoc.h"
#include "view/QuendoView.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The save dialog's file types, one a format: the name is the same, the contents are not.
constexpr char kFormat1FileType[] =
    QT_TRANSLATE_NOOP("ShellDialogs", "Список клиентов, формат 1 (*.qdo)");
constexpr char kFormat2FileType[] =
    QT_TRANSLATE_NOOP("ShellDialogs", "Список клиентов, формат 2 (*.qdo)");

// The row pack lets one template serve dialogs that need only the document and the edit dialog,
// which takes a row as well. The dialog lives on the stack and is gone when the call returns.
template <class Dialog, class... Row>
void RunModal(QWidget& owner, CQuendoDoc& document, Row... row) {
    Dialog dialog(&owner, document, row...);
    dialog.exec();
}

} // namespace

// Must be called once the window and the view exist. Both belong to the application object, not to
// this one.
void ShellDialogs::Attach(QWidget& owner, CQuendoView& view) {
    m_owner = &owner;
    m_view = &view;
}

// Null without a view even if a window is known, so a method that has checked Owner() may use
// m_view with no check of its own.
QWidget* ShellDialogs::Owner() const {
    return m_view != nullptr ? m_owner.data() : nullptr;
}

QWidget* ShellDialogs::BoxOwner() const {
    // Over a client dialog that asks, where the user looks; a box under it could not be reached.
    QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr ? modal : Owner();
}

QString ShellDialogs::GetOpenFileName() {
    // With no window to sit over, the base class answers instead of a dialog; the other questions
    // below do the same.
    if (Owner() == nullptr) {
        return DocumentUser::GetOpenFileName();
    }
    return QFileDialog::getOpenFileName(Owner(), QString(), QString(), ResourceText(kFileFilter));
}

SaveFileChoice ShellDialogs::GetSaveFileName(const QString& suggested, ClientFormat offered) {
    if (Owner() == nullptr) {
        return DocumentUser::GetSaveFileName(suggested, offered);
    }
    QFileDialog dialog(Owner());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The order is relied on twice below: index 0 is format 1 and index 1 is format 2, both when
    // the offered type is selected and when the chosen one is read back.
    const QStringList types = {QCoreApplication::translate("ShellDialogs", kFormat1FileType),
                               QCoreApplication::translate("ShellDialogs", kFormat2FileType)};
    dialog.setNameFilters(types);
    dialog.selectNameFilter(types[offered == ClientFormat::Two ? 1 : 0]);
    // The suffix is wanted without its dot: ".qdo" gives "qdo", added when the user types a name
    // with no extension.
    dialog.setDefaultSuffix(QString(kFileExtension).mid(1));
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        // An empty path marks a cancelled save; the format is then just the one offered.
        return {QString(), offered};
    }
    // Both types have the same *.qdo pattern, so the file name cannot tell the format and the
    // whole filter text is compared. Anything but the second type counts as format 1.
    const ClientFormat chosen =
        dialog.selectedNameFilter() == types[1] ? ClientFormat::Two : ClientFormat::One;
    return {dialog.selectedFiles().constFirst(), chosen};
}

DocumentUser::Answer ShellDialogs::AskYesNoCancel(const QString& question) {
    if (Owner() == nullptr) {
        return DocumentUser::AskYesNoCancel(question);
    }
    const auto button = QMessageBox::question(
        Owner(), kAppName, question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
        QMessageBox::Yes);
    switch (button) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Escape and closing the box count as the Cancel button and arrive here.
    default:
        return Answer::Cancel;
    }
}

// Returns the index of the chosen button. The caller must put the choice that changes nothing
// last: for "Reload" and "Cancel" the result is 0 for the first, and 1 for the second or for
// Escape.
int ShellDialogs::AskChoice(const QString& question, const QStringList& choices) {
    if (Owner() == nullptr) {
        return DocumentUser::AskChoice(question, choices);
    }
    QMessageBox box(QMessageBox::Question, kAppName, question, QMessageBox::NoButton, BoxOwner());
    QList<QAbstractButton*> buttons;
    for (const QString& choice : choices) {
        // buttons.size() is the index of the choice being added, so of two choices the first gets
        // false and the second, at 1 == 2 - 1, gets true.
        const bool cancels = buttons.size() == choices.size() - 1;
        buttons << box.addButton(choice,
                                 cancels ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
    }
    // Enter and Escape both take the choice that changes nothing.
    if (!buttons.isEmpty()) {
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons.constLast()));
        box.setEscapeButton(buttons.constLast());
    }
    box.exec();
    // exec() returns no usable index for buttons added by text, so the clicked button is looked
    // up. If it is not found, the last choice is taken; an empty list of choices gives -1.
    const auto chosen = buttons.indexOf(box.clickedButton());
    return static_cast<int>(chosen >= 0 ? chosen : choices.size() - 1);
}

void ShellDialogs::ShowError(const QString& text) {
    if (Owner() == nullptr) {
        DocumentUser::ShowError(text);
        return;
    }
    QMessageBox::critical(BoxOwner(), kAppName, text);
}

// Unlike the questions, this has no base class answer to fall back on and does nothing without a
// window.
void ShellDialogs::RunClientDialog(ClientDialog kind) {
    if (Owner() == nullptr) {
        return;
    }
    CQuendoDoc& document = *m_view->GetDocument();
    switch (kind) {
    case ClientDialog::Input:
        RunModal<CClientInputDialog>(*Owner(), document);
        break;
    case ClientDialog::Delete:
        RunModal<CClientDeleteDialog>(*Owner(), document);
        break;
    case ClientDialog::Search:
        RunModal<CClientSearchDialog>(*Owner(), document);
        break;
    case ClientDialog::Edit:
        // A negative row means there is no client to edit, and the dialog is not opened.
        if (const int row = m_view->EditRow(); row >= 0) {
            RunModal<CClientEditDialog>(*Owner(), document, row);
        }
        break;
    case ClientDialog::Duplicates:
        RunModal<CDuplicatesDialog>(*Owner(), document);
        break;
    }
}

std::vector<int> ShellDialogs::SelectedShownRows(const ClientTable& table) {
    // Tests the view and not Owner(), since reading the selection needs no window to sit over.
    return m_view != nullptr ? m_view->SelectedShownRows() : DocumentUser::SelectedShownRows(table);
}

QString ShellDialogs::GetImportFileName() {
    if (Owner() == nullptr) {
        return DocumentUser::GetImportFileName();
    }
    return QFileDialog::getOpenFileName(
        Owner(), QCoreApplication::translate("ShellDialogs", "Импорт из CSV"), QString(),
        "CSV (*.csv *.txt)");
}

std::optional<CsvExportChoice> ShellDialogs::GetExportChoice(const QString& suggested,
                                                             bool offerShownOnly) {
    if (Owner() == nullptr) {
        return DocumentUser::GetExportChoice(suggested, offerShownOnly);
    }
    CsvExportDialog dialog(suggested, offerShownOnly, Owner());
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    CsvExportChoice choice = dialog.Choice();
    // Accepting without a path counts as cancelling, so a returned choice has a path to write to.
    if (choice.path.isEmpty()) {
        return std::nullopt;
    }
    return choice;
}

bool ShellDialogs::RunImportPreview(CsvImport& import) {
    if (Owner() == nullptr) {
        return DocumentUser::RunImportPreview(import);
    }
    // The headings the list shows, or a new list's when it has none yet.
    const ClientHeadings* shown = m_view->GetDocument()->Headings();
    const QStringList headings =
        HeadingTexts(shown != nullptr ? *shown : kClientHeadings, ClientTable::kCellCount);
    // The preview is handed this object too, so what it asks for while open comes back to these
    // same methods.
    CsvPreviewDialog dialog(import, *this, headings, Owner());
    return dialog.exec() == QDialog::Accepted;
}

void ShellDialogs::RunWithProgress(const QString& label, const Work& work) {
    if (Owner() == nullptr) {
        // With no window there is no progress box, and the work is handed to the base class.
        DocumentUser::RunWithProgress(label, work);
        return;
    }
    // Over the preview when it reads again: a box under a modal dialog could not be cancelled.
    RunWithProgressBox(BoxOwner(), label, work);
}
