// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/ClientDialogs.h"

#include "ClientTable.h"
#include "ProgramTranslation.h"
#include "Requisites.h"
#include "dialogs/DialogLayout.h"
#include "document/Cp1251Text.h"
#include "document/QuendoDoc.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>
#include <vector>

// Runs the dialogs that add, edit, delete and find clients in a document. Constant tables describe
// their controls; the constructors build the fields from them and register each by id in the base
// class, which reads, fills and focuses them by that id. OK and Enter reach the dialog's
// RunCommand, which hands the field texts to the document or the search. What comes back decides
// the next step: a message with the focus back in a field, emptied fields for another entry, or
// the dialog closing. The add and edit dialogs also follow the document's format while they are
// up.
struct NumberEntryTemplate {
    int width;
    int height;
    const char* heading;
    Qt::Alignment headingAlignment;
    QRect headingRect;
    QRect field;
    const char* okText;
    QRect ok;
    const char* cancelText;
    QRect cancel;
};

namespace {

// These constants are ready before main runs, when no translation is loaded yet, so the texts are
// only marked here and looked up by DialogText when a dialog is built.
constexpr char kFinish[] = QT_TRANSLATE_NOOP("ClientDialogs", "Закончить");
constexpr char kEnterNumber[] = QT_TRANSLATE_NOOP("ClientDialogs", "&Введите номер клиента");

// The id is the key for FieldText and the name becomes the field's object name. The rectangle only
// goes into making the label, since a grid does the placing.
struct InputEntry {
    int id;
    const char* name;
    const char* label;
    QRect labelRect;
};

// Top to bottom, which is also the order of the fields in the template and so the tab order. The
// last, the БИК, is a format-2 list's only.
const InputEntry kInputEntries[] = {
    {IDC_CLIENT_NUMBER,
     "IDC_CLIENT_NUMBER",
     QT_TRANSLATE_NOOP("ClientDialogs", "&Номер клиента"),
     {5, 25, 40, 15}},
    {IDC_CLIENT_NAME,
     "IDC_CLIENT_NAME",
     QT_TRANSLATE_NOOP("ClientDialogs", "&ФИО"),
     {5, 47, 35, 8}},
    {IDC_CLIENT_POSTAL,
     "IDC_CLIENT_POSTAL",
     QT_TRANSLATE_NOOP("ClientDialogs", "&Почтовые реквизиты"),
     {0, 60, 50, 17}},
    {IDC_CLIENT_ACCOUNT,
     "IDC_CLIENT_ACCOUNT",
     QT_TRANSLATE_NOOP("ClientDialogs", "&Расчётный счёт"),
     {5, 81, 37, 17}},
    {IDC_CLIENT_DATE,
     "IDC_CLIENT_DATE",
     QT_TRANSLATE_NOOP("ClientDialogs", "&Дата заключения договора"),
     {2, 101, 60, 17}},
    {IDC_CLIENT_BIK, "IDC_CLIENT_BIK", QT_TRANSLATE_NOOP("ClientDialogs", "&БИК"), {5, 121, 37, 8}},
};
// Position of the БИК in kInputEntries. It has to move with the table, as do the indexes that the
// RunCommand methods use on Entries.
constexpr std::size_t kBikEntry = 5;

const NumberEntryTemplate kDeleteTemplate{.width = 217,
                                          .height = 89,
                                          .heading = kEnterNumber,
                                          .headingAlignment = Qt::AlignLeft | Qt::AlignVCenter,
                                          .headingRect = {45, 10, 82, 8},
                                          .field = {55, 25, 110, 12},
                                          .okText = QT_TRANSLATE_NOOP("ClientDialogs", "Удалить"),
                                          .ok = {40, 60, 50, 14},
                                          .cancelText = kFinish,
                                          .cancel = {135, 60, 50, 14}};

const NumberEntryTemplate kSearchTemplate{.width = 187,
                                          .height = 95,
                                          .heading = kEnterNumber,
                                          .headingAlignment = Qt::AlignCenter,
                                          .headingRect = {45, 15, 82, 8},
                                          .field = {40, 30, 110, 15},
                                          .okText = QT_TRANSLATE_NOOP("ClientDialogs", "Найти"),
                                          .ok = {25, 70, 50, 14},
                                          .cancelText =
                                              QT_TRANSLATE_NOOP("ClientDialogs", "Отмена"),
                                          .cancel = {100, 70, 50, 14}};

// Modal, with one OK button over the dialog; returns once it is dismissed.
void ShowMessage(QWidget* owner, QMessageBox::Icon icon, const QString& caption,
                 const QString& text) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok, owner);
    box.exec();
}

// A text marked for the dialogs, in the interface language.
QString DialogText(const char* text) {
    // The context must be the one given to QT_TRANSLATE_NOOP; a text marked under another context
    // would come back untranslated.
    return QCoreApplication::translate("ClientDialogs", text);
}

} // namespace

// Only a reference to the document is kept, so the document must outlive the dialog. The fields
// are left to the derived constructors.
CClientDialog::CClientDialog(QWidget* parent, CQuendoDoc& document, int templateId,
                             const char* name, const QString& caption)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_document(document) {
    setObjectName(name);
    setProperty("templateId", templateId);
    setWindowTitle(caption);
    setModal(true);
}

// An id without a field reads as an empty text, and SetFieldText and FocusField pass over it, so
// callers need not know which fields a dialog has.
std::string CClientDialog::FieldText(int id) const {
    const auto field = m_fields.find(id);
    return field == m_fields.end() ? std::string() : field->second->text().toStdString();
}

void CClientDialog::SetFieldText(int id, const QString& text) {
    const auto field = m_fields.find(id);
    if (field != m_fields.end()) {
        field->second->setText(text);
    }
}

void CClientDialog::FocusField(int id) {
    const auto field = m_fields.find(id);
    if (field != m_fields.end()) {
        // The keyboard comes back to the dialog after a message box even where no window
        // manager hands it back.
        activateWindow();
        field->second->setFocus(Qt::OtherFocusReason);
    }
}

void CClientDialog::ShowStop(const char* text) {
    ShowMessage(this, QMessageBox::Critical, Translated("records", records::kErrorCaption),
                Translated("records", text));
}

// The box is modal and holds the keyboard until it is dismissed, so the focus can be set only
// after it.
void CClientDialog::Refuse(const EntryRefusal& refusal) {
    ShowStop(refusal.message);
    FocusField(refusal.field);
}

// Fields not named keep their texts. The focus goes to the number field whether or not it is among
// the emptied.
void CClientDialog::StartNextEntry(std::initializer_list<int> emptied) {
    for (const int id : emptied) {
        SetFieldText(id, QString());
    }
    FocusField(IDC_CLIENT_NUMBER);
}

QLineEdit* CClientDialog::AddField(int id, const char* name) {
    auto* field = new QLineEdit(this);
    field->setObjectName(name);
    field->setProperty(kControlIdProperty, id);
    // The dialog owns the field as its Qt parent; the map holds a plain pointer for lookup. An id
    // used twice would leave only the later field reachable.
    m_fields[id] = field;
    return field;
}

void CClientDialog::AddButtons(TemplateLayout& layout, const char* okText, const QRect& ok,
                               const char* cancelText, const QRect& cancel) {
    // Starts its own row, so it is called after the other rows are added and before the layout is
    // finished.
    layout.NextRow();
    layout.Add(MakePushButton(this, DialogText(okText), IDOK), ok);
    layout.Add(MakePushButton(this, DialogText(cancelText), IDCANCEL), cancel);
}

void CClientDialog::LayOutNumberEntry(const NumberEntryTemplate& form) {
    TemplateLayout layout(*this, form.width, form.height);
    // Made ahead of the heading, which needs it as its buddy, and ahead of the buttons, so that it
    // comes first in the tab order.
    QLineEdit* field = AddField(IDC_CLIENT_NUMBER, "IDC_CLIENT_NUMBER");
    QLabel* heading =
        MakeStaticText(this, DialogText(form.heading), form.headingAlignment, form.headingRect);
    heading->setBuddy(field); // the field's name for a screen reader, and its Alt letter
    layout.Add(heading, form.headingRect);
    layout.NextRow();
    layout.Add(field, form.field);
    AddButtons(layout, form.okText, form.ok, form.cancelText, form.cancel);
    layout.Finish();
}

CClientInputDialog::CClientInputDialog(QWidget* parent, CQuendoDoc& document)
    : CClientInputDialog(parent, document,
                         {QT_TRANSLATE_NOOP("ClientDialogs", "Ввод информации о клиенте фирмы..."),
                          QT_TRANSLATE_NOOP("ClientDialogs", "Введите информацию о клиенте фирмы"),
                          QT_TRANSLATE_NOOP("ClientDialogs", "Добавить"), kFinish}) {}

CClientInputDialog::CClientInputDialog(QWidget* parent, CQuendoDoc& document,
                                       const InputDialogTexts& texts)
    : CClientDialog(parent, document, IDD_CLIENT_INPUT, "IDD_CLIENT_INPUT",
                    DialogText(texts.caption)) {
    TemplateLayout layout(*this, 227, 161);
    const DialogUnits& units = layout.Units();
    const QRect heading(60, 10, 136, 8);
    layout.Add(MakeStaticText(this, DialogText(texts.heading), Qt::AlignCenter, heading), heading);

    // The labels share a column left of the fields, as the template's labels stand. They all
    // take its width, so that each wraps just as the height reserved for it expects.
    auto* entries = new QGridLayout;
    entries->setContentsMargins(0, 0, 0, 0);
    entries->setHorizontalSpacing(units.X(5));
    entries->setVerticalSpacing(units.Y(4));
    // No field stops typing at a length: what does not fit is refused with a word.
    std::vector<QLabel*> labels;
    // The template's width is the least; a longer translated label widens the column.
    int labelWidth = units.X(64);
    for (const InputEntry& entry : kInputEntries) {
        QLineEdit* field = AddField(entry.id, entry.name);
        field->setMinimumSize(units.X(150), units.Y(15));
        QLabel* label =
            MakeStaticText(this, DialogText(entry.label), Qt::AlignCenter, entry.labelRect);
        label->setBuddy(field);
        labelWidth = std::max(labelWidth, label->sizeHint().width());
        labels.push_back(label);
        const int row = static_cast<int>(labels.size()) - 1;
        entries->addWidget(label, row, 0);
        entries->addWidget(field, row, 1);
    }
    // A second pass, because the widest label is known only after the last. If 64 units are 110
    // pixels and the labels ask for 90, 120 and 100, all get 120.
    for (QLabel* label : labels) {
        label->setFixedWidth(labelWidth);
    }
    layout.NextRow();
    layout.Add(entries, {0, 24, 219, 93});

    m_bikLabel = labels[kBikEntry];
    // The label's buddy is its field, so both are found through the one index.
    m_bikField = labels[kBikEntry]->buddy();

    AddButtons(layout, texts.okText, {45, 140, 50, 14}, texts.cancelText, {120, 140, 50, 14});
    layout.Finish();
    // The signal below reports only later changes, so the format the list has now is applied here.
    FollowFormat();
    // A conversion while the dialog is up (the one an entry asks for) brings the БИК field.
    connect(&document, &CQuendoDoc::TableChanged, this, [this](const ClientTable::Change& change) {
        // Other kinds of change leave the fields as they are. Since this dialog is the
        // connection's context object, the connection ends when the dialog is destroyed.
        if (change.kind == ClientTable::ChangeKind::Reset) {
            FollowFormat();
        }
    });
}

void CClientInputDialog::FollowFormat() {
    const bool two = Document().Table().Format() == ClientFormat::Two;
    m_bikLabel->setVisible(two);
    m_bikField->setVisible(two);
}

// Follows the order of kInputEntries, so the number is at 0 and the БИК at 5. A hidden БИК field
// is read like the others.
std::array<std::string, 6> CClientInputDialog::Entries() const {
    std::array<std::string, 6> entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i] = FieldText(kInputEntries[i].id);
    }
    return entries;
}

// A refusal goes before a held field, and an outcome may carry neither. Success rests on the row
// alone: row 0 is a valid first row, and a negative one means that the entry is not finished.
bool CClientInputDialog::EndsEntry(const ClientEntryOutcome& outcome) {
    if (outcome.refusal) {
        Refuse(*outcome.refusal);
    } else if (outcome.heldField != 0) {
        FocusField(outcome.heldField);
    }
    return outcome.row >= 0;
}

void CClientInputDialog::RunCommand() {
    const std::array<std::string, 6> e = Entries();
    // The fields are emptied only on success; after a refusal the user corrects what was typed.
    if (EndsEntry(Document().AddClient({e[0], e[1], e[2], e[3], e[4]}, e[5]))) {
        // The dialog stays open for the next client.
        StartNextEntry({IDC_CLIENT_NUMBER, IDC_CLIENT_NAME, IDC_CLIENT_POSTAL, IDC_CLIENT_ACCOUNT,
                        IDC_CLIENT_DATE, IDC_CLIENT_BIK});
    }
}

// The row is kept as a plain index and does not follow insertions or removals, so the table's rows
// must not shift while the dialog is up. The fields are filled at the first show, not here.
CClientEditDialog::CClientEditDialog(QWidget* parent, CQuendoDoc& document, int row)
    : CClientInputDialog(parent, document,
                         {QT_TRANSLATE_NOOP("ClientDialogs", "Изменение информации о клиенте"),
                          QT_TRANSLATE_NOOP("ClientDialogs", "Измените информацию о клиенте"),
                          QT_TRANSLATE_NOOP("ClientDialogs", "Сохранить"),
                          QT_TRANSLATE_NOOP("ClientDialogs", "Отмена")}),
      m_row(row) {}

void CClientEditDialog::RunCommand() {
    const std::array<std::string, 6> e = Entries();
    // A format-1 row has no БИК to give; one converted for this edit keeps its empty one.
    std::optional<std::string_view> bik;
    // The format is read before EditClient, which may convert the list; afterwards a format-1 list
    // could already look like format 2 and the empty field would count as given.
    if (Document().Table().Format() == ClientFormat::Two) {
        // A view into e, which therefore has to live until EditClient returns.
        bik = e[5];
    }
    if (EndsEntry(Document().EditClient(m_row, {e[0], e[1], e[2], e[3], e[4]}, bik))) {
        // The base is named because accept on this class runs the command, which would save the
        // row again instead of closing.
        QDialog::accept();
    }
}

// A dialog can be shown more than once, for example when restored after being minimized. The flag
// makes the filling happen once, so that a later show does not overwrite what the user has typed.
void CClientEditDialog::showEvent(QShowEvent* event) {
    CClientInputDialog::showEvent(event);
    if (m_bFilled) {
        return;
    }
    m_bFilled = true;
    const ClientTable& table = Document().Table();
    // Table columns and kInputEntries must keep the same order: column 0 fills the number field.
    // CellCount must not exceed the six entries, or the index would run past the array.
    for (int column = 0; column < table.CellCount(); ++column) {
        SetFieldText(kInputEntries[column].id, FromCp1251(table.CellView(m_row, column)));
    }
    FocusField(IDC_CLIENT_NUMBER);
    // The base's field map is private, so the field is found by the object name AddField gave it.
    // With its text selected, typing replaces the old number.
    if (auto* number = findChild<QLineEdit*>("IDC_CLIENT_NUMBER")) {
        number->selectAll();
    }
}

CClientDeleteDialog::CClientDeleteDialog(QWidget* parent, CQuendoDoc& document)
    : CClientDialog(parent, document, IDD_CLIENT_DELETE, "IDD_CLIENT_DELETE",
                    QCoreApplication::translate("ClientDialogs", "Удаление информации о клиенте")) {
    LayOutNumberEntry(kDeleteTemplate);
}

// A number that is not found is emptied as well, unlike a refused entry in the input dialog, whose
// texts stay. The emptying comes after the message, so the number can still be read behind it.
void CClientDeleteDialog::RunCommand() {
    // The dialog stays open for the next number either way.
    if (Document().DeleteClient(FieldText(IDC_CLIENT_NUMBER)) == 0) {
        ShowStop(records::kNotFound);
    }
    StartNextEntry({IDC_CLIENT_NUMBER});
}

CClientSearchDialog::CClientSearchDialog(QWidget* parent, CQuendoDoc& document)
    : CClientDialog(parent, document, IDD_CLIENT_SEARCH, "IDD_CLIENT_SEARCH",
                    Translated("records", records::kSearchCaption)) {
    LayOutNumberEntry(kSearchTemplate);
}

void CClientSearchDialog::RunCommand() {
    ClientTable& table = Document().Table();
    // The rows are collected before the first report, so the table must keep its row order until
    // the loop ends. With rows 2 and 7 found, row 2 is reported and selected, then row 7.
    const std::vector<records::FoundClient> found =
        records::SearchClient(table, FieldText(IDC_CLIENT_NUMBER));
    if (found.empty()) {
        ShowStop(records::kNotFound);
        StartNextEntry({IDC_CLIENT_NUMBER});
        return;
    }
    // Each report, and after it its row selected; the dialog closes after the last.
    for (const records::FoundClient& client : found) {
        ShowMessage(this, QMessageBox::Information, Translated("records", records::kSearchCaption),
                    Translated(records::SearchReportMessage(table, client.row)));
        table.SelectRow(client.row);
    }
    QDialog::accept();
}

// QDialog places itself over its parent in its own show handling, so the base runs first and the
// move here has the last word.
void CClientSearchDialog::showEvent(QShowEvent* event) {
    CClientDialog::showEvent(event);
    // This dialog opens in the middle of the screen, not over its owner.
    if (!event->spontaneous() && screen() != nullptr) {
        // Spontaneous shows come from the window system, and centering then would undo the user's
        // own move. The frame counts the title bar: a 400 by 200 frame on a free area of 1920 by
        // 1040 at the origin goes to 760, 420.
        QRect frame = frameGeometry();
        frame.moveCenter(screen()->availableGeometry().center());
        move(frame.topLeft());
    }
}
