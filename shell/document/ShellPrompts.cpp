// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/ShellPrompts.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPrompts, "quendo.prompts")

namespace {

// With no window to ask in, nothing is chosen for the user: every question is cancelled, so
// that no change is thrown away, and every error still reaches the log.
class NoPrompts : public ShellPrompts {
public:
    QString GetOpenFileName() override { return QString(); }
    QString GetSaveFileName(const QString&) override { return QString(); }
    Answer AskYesNoCancel(const QString& question) override {
        qCWarning(lcPrompts) << "no window to ask:" << question;
        return Answer::Cancel;
    }
    int AskChoice(const QString& question, const QStringList& choices) override {
        qCWarning(lcPrompts) << "no window to ask:" << question;
        return static_cast<int>(choices.size()) - 1;
    }
    void ShowError(const QString& text) override { qCWarning(lcPrompts) << text; }
};

NoPrompts g_noPrompts;
ShellPrompts* g_pApplicationPrompts = nullptr;
ShellPrompts* g_pStandIn = nullptr;

} // namespace

ShellPrompts& Prompts() {
    if (g_pStandIn != nullptr) {
        return *g_pStandIn;
    }
    return g_pApplicationPrompts != nullptr ? *g_pApplicationPrompts : g_noPrompts;
}

void SetPrompts(ShellPrompts* prompts) {
    g_pStandIn = prompts;
}

void SetApplicationPrompts(ShellPrompts* prompts) {
    g_pApplicationPrompts = prompts;
}
