// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClientCommands.h"

#include <QDialog>

#include <array>
#include <initializer_list>
#include <map>
#include <string>

class CQuendoDoc;
struct ClientEntryOutcome;
class QLineEdit;
class QRect;
class TemplateLayout;
struct NumberEntryTemplate;

constexpr int IDD_CLIENT_INPUT = 148;
constexpr int IDD_CLIENT_DELETE = 149;
constexpr int IDD_CLIENT_SEARCH = 150;

// What the three client dialogs share: the entry fields by id, and OK running the dialog's
// command on the document; the command shows what came of it and ends the dialog when done.
class CClientDialog : public QDialog {
public:
    // The OK button and Enter.
    void accept() override { RunCommand(); }

protected:
    CClientDialog(QWidget* parent, CQuendoDoc& document, int templateId, const char* name,
                  const QString& caption);

    virtual void RunCommand() = 0;

    CQuendoDoc& Document() const { return m_document; }
    // The field's text, UTF-8.
    std::string FieldText(int id) const;
    void SetFieldText(int id, const QString& text);
    void FocusField(int id);
    // A stop-sign box with a message of records/ and one OK button over the dialog; returns once
    // it is dismissed.
    void ShowStop(const char* text);
    // The refused entry's message, then the keyboard in its field; the texts stay.
    void Refuse(const EntryRefusal& refusal);
    // Ready for the next entry, which always starts with the client number: the fields given
    // are emptied and the number field gets the focus.
    void StartNextEntry(std::initializer_list<int> emptied);

    QLineEdit* AddField(int id, const char* name);
    // The OK and cancel buttons, side by side in the last row, at their template places.
    void AddButtons(TemplateLayout& layout, const char* okText, const QRect& ok,
                    const char* cancelText, const QRect& cancel);
    // The delete and search dialogs: a heading, the client-number field and the two buttons.
    void LayOutNumberEntry(const NumberEntryTemplate& form);

private:
    CQuendoDoc& m_document;
    std::map<int, QLineEdit*> m_fields;
};

// The texts that tell the input template's two uses apart, UTF-8, marked for translation.
struct InputDialogTexts {
    const char* caption;
    const char* heading;
    const char* okText;
    const char* cancelText;
};

// Enters clients one after another: each OK adds one, and the dialog stays open.
class CClientInputDialog : public CClientDialog {
public:
    CClientInputDialog(QWidget* parent, CQuendoDoc& document);

protected:
    CClientInputDialog(QWidget* parent, CQuendoDoc& document, const InputDialogTexts& texts);
    void RunCommand() override;
    // The six fields' texts in field order, UTF-8; the БИК is empty in a format-1 list.
    std::array<std::string, 6> Entries() const;
    // Shows why the entry was refused, or gives the keyboard to the field the user went back to;
    // true when the command did its work.
    bool EndsEntry(const ClientEntryOutcome& outcome);

private:
    // The БИК field and its label are there for a format-2 list only.
    void FollowFormat();

    QWidget* m_bikLabel = nullptr;
    QWidget* m_bikField = nullptr;
};

// The same five fields filled with one row's texts; OK saves them over the row and closes.
class CClientEditDialog : public CClientInputDialog {
public:
    CClientEditDialog(QWidget* parent, CQuendoDoc& document, int row);

protected:
    void RunCommand() override;
    void showEvent(QShowEvent* event) override;

private:
    int m_row;
    bool m_bFilled = false;
};

// Deletes the clients of a number; stays open.
class CClientDeleteDialog : public CClientDialog {
public:
    CClientDeleteDialog(QWidget* parent, CQuendoDoc& document);

protected:
    void RunCommand() override;
};

// Reports and selects the clients of a number; closes once it has found one.
class CClientSearchDialog : public CClientDialog {
public:
    CClientSearchDialog(QWidget* parent, CQuendoDoc& document);

protected:
    void RunCommand() override;
    void showEvent(QShowEvent* event) override;
};
