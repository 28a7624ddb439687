// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ShellDialogs.h"

#include "Resource.h"
#include "dialogs/functions.h"
#include "view/QuendoView.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

template <class Dialog> void RunModal(QWidget& owner, CQuendoView& view) {
    Dialog dialog(&owner);
    dialog.m_pView = &view;
    dialog.exec();
}

} // namespace

QString ShellDialogs::GetOpenFileName() {
    return QFileDialog::getOpenFileName(&m_owner, QString(), QString(), kFileFilter);
}

QString ShellDialogs::GetSaveFileName(const QString& suggested) {
    QFileDialog dialog(&m_owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(kFileFilter);
    dialog.setDefaultSuffix(QString(kFileExtension).mid(1));
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().constFirst();
}

ShellPrompts::Answer ShellDialogs::AskYesNoCancel(const QString& question) {
    const auto button = QMessageBox::question(
        &m_owner, kAppName, question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
        QMessageBox::Yes);
    switch (button) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

int ShellDialogs::AskChoice(const QString& question, const QStringList& choices) {
    QMessageBox box(QMessageBox::Question, kAppName, question, QMessageBox::NoButton, &m_owner);
    QList<QAbstractButton*> buttons;
    for (const QString& choice : choices) {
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
    const auto chosen = buttons.indexOf(box.clickedButton());
    return static_cast<int>(chosen >= 0 ? chosen : choices.size() - 1);
}

void ShellDialogs::ShowError(const QString& text) {
    QMessageBox::critical(&m_owner, kAppName, text);
}

void ShellDialogs::RunClientDialog(Kind kind) {
    switch (kind) {
    case Kind::Input:
        RunModal<CClientInputDialog>(m_owner, m_view);
        break;
    case Kind::Delete:
        RunModal<CClientDeleteDialog>(m_owner, m_view);
        break;
    case Kind::Search:
        RunModal<CClientSearchDialog>(m_owner, m_view);
        break;
    case Kind::Edit:
        if (const int row = m_view.EditRow(); row >= 0) {
            CClientEditDialog dialog(&m_owner, row);
            dialog.m_pView = &m_view;
            dialog.exec();
        }
        break;
    }
}
