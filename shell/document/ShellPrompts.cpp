#include "document/ShellPrompts.h"

#include "Resource.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

class DialogPrompts : public ShellPrompts {
public:
    QString GetOpenFileName(QWidget* parent) override {
        return QFileDialog::getOpenFileName(parent, QString(), QString(), kFileFilter);
    }

    QString GetSaveFileName(QWidget* parent, const QString& suggested) override {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(kFileFilter);
        dialog.setDefaultSuffix(QString(kFileExtension).mid(1));
        dialog.selectFile(suggested);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return QString();
        }
        return dialog.selectedFiles().constFirst();
    }

    Answer AskYesNoCancel(QWidget* parent, const QString& question) override {
        const auto button = QMessageBox::question(
            parent, kAppName, question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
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

    void ShowError(QWidget* parent, const QString& text) override {
        QMessageBox::critical(parent, kAppName, text);
    }
};

DialogPrompts g_dialogPrompts;
ShellPrompts* g_pPrompts = &g_dialogPrompts;

} // namespace

ShellPrompts& Prompts() {
    return *g_pPrompts;
}

void SetPrompts(ShellPrompts* prompts) {
    g_pPrompts = prompts != nullptr ? prompts : &g_dialogPrompts;
}
