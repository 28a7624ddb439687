// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/ClientDialogFactory.h"
#include "document/ShellPrompts.h"

class CQuendoView;
class QWidget;

// The real dialogs behind the document's questions and client commands, owned by the main
// window and working on the one view's table.
class ShellDialogs : public ShellPrompts, public ClientDialogFactory {
public:
    ShellDialogs(QWidget& owner, CQuendoView& view) : m_owner(owner), m_view(view) {}

    QString GetOpenFileName() override;
    QString GetSaveFileName(const QString& suggested) override;
    Answer AskYesNoCancel(const QString& question) override;
    int AskChoice(const QString& question, const QStringList& choices) override;
    void ShowError(const QString& text) override;

    void RunClientDialog(Kind kind) override;

private:
    QWidget& m_owner;
    CQuendoView& m_view;
};
