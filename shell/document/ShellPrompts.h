#pragma once

#include <QString>

class QWidget;

// Every file dialog and question box of the file flow goes through here, so that tests can
// stand in for the user.
class ShellPrompts {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~ShellPrompts() = default;
    // Empty when the user cancels.
    virtual QString GetOpenFileName(QWidget* parent) = 0;
    virtual QString GetSaveFileName(QWidget* parent, const QString& suggested) = 0;
    virtual Answer AskYesNoCancel(QWidget* parent, const QString& question) = 0;
    virtual void ShowError(QWidget* parent, const QString& text) = 0;
};

// The real dialogs unless a test has put its own in place.
ShellPrompts& Prompts();
// nullptr puts the real dialogs back.
void SetPrompts(ShellPrompts* prompts);
