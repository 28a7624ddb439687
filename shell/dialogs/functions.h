// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClientCommands.h"

#include <QDialog>

#include <map>

class CQuendoView;
class ClientTable;
class QLineEdit;
class QRect;
class TemplateLayout;
struct NumberEntryTemplate;

constexpr int IDD_CLIENT_INPUT = 148;
constexpr int IDD_CLIENT_DELETE = 149;
constexpr int IDD_CLIENT_SEARCH = 150;

// What the three client dialogs share: the entry fields by id, the host operations the client
// commands call, and OK running the dialog's command on the table of m_pView.
class CClientDialog : public QDialog, public ClientCommandHost {
public:
    // The view whose table the commands work on; the opener sets it before the dialog runs.
    CQuendoView* m_pView = nullptr;

    std::string GetFieldText(int id) override;
    void SetFieldText(int id, std::string_view text) override;
    void FocusDialog() override;
    void FocusField(int id) override;
    void ShowMessage(std::string_view text, std::string_view caption, int type) override;
    void EndWithOk() override;

    // The OK button and Enter: the command; the dialog ends only if the command asked for it.
    void accept() override;

protected:
    CClientDialog(QWidget* parent, int templateId, const char* name, const char* caption);

    virtual void RunCommand(ClientTable& table) = 0;

    QLineEdit* AddField(int id, const char* name);
    // The OK and cancel buttons, side by side in the last row, at their template places.
    void AddButtons(TemplateLayout& layout, const char* okText, const QRect& ok,
                    const char* cancelText, const QRect& cancel);
    // The delete and search dialogs: a heading, the client-number field and the two buttons.
    void LayOutNumberEntry(const NumberEntryTemplate& form);

private:
    std::map<int, QLineEdit*> m_fields;
    bool m_bEndRequested = false;
};

// The texts that tell the input template's two uses apart, UTF-8.
struct InputDialogTexts {
    const char* caption;
    const char* heading;
    const char* okText;
    const char* cancelText;
};

// Enters clients one after another: each OK adds one, and the dialog stays open.
class CClientInputDialog : public CClientDialog {
public:
    explicit CClientInputDialog(QWidget* parent);

protected:
    CClientInputDialog(QWidget* parent, const InputDialogTexts& texts);
    void RunCommand(ClientTable& table) override;
};

// The same five fields filled with one row's texts; OK saves them over the row and closes.
class CClientEditDialog : public CClientInputDialog {
public:
    CClientEditDialog(QWidget* parent, int row);

protected:
    void RunCommand(ClientTable& table) override;
    void showEvent(QShowEvent* event) override;

private:
    int m_row;
    bool m_bFilled = false;
};

// Deletes the clients of a number; stays open.
class CClientDeleteDialog : public CClientDialog {
public:
    explicit CClientDeleteDialog(QWidget* parent);

protected:
    void RunCommand(ClientTable& table) override;
};

// Reports and selects the clients of a number; closes once it has found one.
class CClientSearchDialog : public CClientDialog {
public:
    explicit CClientSearchDialog(QWidget* parent);

protected:
    void RunCommand(ClientTable& table) override;
    void showEvent(QShowEvent* event) override;
};
