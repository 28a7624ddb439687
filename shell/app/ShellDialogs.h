// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/DocumentUser.h"

#include <QPointer>

class CQuendoView;
class QWidget;

// The document's user as the program has one: the real dialogs over the main window, the client
// dialogs on the document, and the view's selection. It lives as long as the application; until
// a main window and a view are attached, and once they are gone, it is nobody (the base).
class ShellDialogs : public DocumentUser {
public:
    void Attach(QWidget& owner, CQuendoView& view);

    QString GetOpenFileName() override;
    SaveFileChoice GetSaveFileName(const QString& suggested, ClientFormat offered) override;
    Answer AskYesNoCancel(const QString& question) override;
    int AskChoice(const QString& question, const QStringList& choices) override;
    void ShowError(const QString& text) override;

    void RunClientDialog(ClientDialog kind) override;
    std::vector<int> SelectedShownRows(const ClientTable& table) override;

    QString GetImportFileName() override;
    std::optional<CsvExportChoice> GetExportChoice(const QString& suggested,
                                                   bool offerShownOnly) override;
    bool RunImportPreview(CsvImport& import) override;
    void RunWithProgress(const QString& label, const Work& work) override;

private:
    // Both there, or nullptr.
    QWidget* Owner() const;
    // The modal dialog up over the main window, if any, else the owner.
    QWidget* BoxOwner() const;

    QPointer<QWidget> m_owner;
    QPointer<CQuendoView> m_view;
};
