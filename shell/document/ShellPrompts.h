// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Every file dialog and question box of the file flow goes through here: the application
// supplies the real dialogs, and tests can stand in for the user.
class ShellPrompts {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~ShellPrompts() = default;
    // Empty when the user cancels.
    virtual QString GetOpenFileName() = 0;
    virtual QString GetSaveFileName(const QString& suggested) = 0;
    virtual Answer AskYesNoCancel(const QString& question) = 0;
    // One of the choices, each a button; the last one cancels. The index of the one chosen.
    virtual int AskChoice(const QString& question, const QStringList& choices) = 0;
    virtual void ShowError(const QString& text) = 0;
};

// The stand-in if one is set, otherwise the application's dialogs.
ShellPrompts& Prompts();
// A stand-in for the user; nullptr puts the application's dialogs back.
void SetPrompts(ShellPrompts* prompts);
// The application's own dialogs; nullptr when it has none (no window yet or any more).
void SetApplicationPrompts(ShellPrompts* prompts);
