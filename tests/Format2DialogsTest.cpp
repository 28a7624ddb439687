// SPDX-License-Identifier: GPL-3.0-or-later
// The input and edit dialogs with real requisites: the БИК field of a format-2 list, the account
// warnings, and the conversion a client that format 1 cannot hold asks for.
#include "ClientTable.h"
#include "Cp1251.h"
#include "DialogTestSupport.h"
#include "Requisites.h"
#include "Resource.h"
#include "ShellTestSupport.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QUndoStack>

#include <array>
#include <string>
#include <vector>

namespace {

using Cells6 = std::array<std::string, 6>;

// Rows of six UTF-8 cells straight into a format-2 table.
void AddClients2(ClientTable& table, const std::vector<Cells6>& rows) {
    // The format is set while the table is still empty, so each row lands in a table that already
    // has a sixth column.
    table.SetFormat(ClientFormat::Two);
    for (const Cells6& row : rows) {
        Cells6 cp;
        for (std::size_t i = 0; i < row.size(); ++i) {
            // The table takes cells in Windows-1251, so every cell passed in must have a form in
            // that code page; value() has nothing to give for one that does not.
            cp[i] = Utf8ToCp1251(row[i]).value();
        }
        table.AppendRow({cp[0], cp[1], cp[2], cp[3], cp[4], cp[5]});
    }
}

// The account and the БИК agree by the usual control key: the last three digits of the БИК and
// then the account, here 746 and 40602810700000000025, are multiplied by 7, 1, 3 in turn and the
// last digits of the products are added. The sum is 60, and a sum ending in 0 means a match.
// Changing a digit here may bring up a warning in tests that expect none.
const Cells6 kOrlov = {"5", "Орлов", "Тула", "40602810700000000025", "05.06.2016", "049805746"};

// Adds undo and label lookup to the dialog fixture. The caption of the undo action names the step
// that would be undone next, so the tests read the state of the undo stack from it.
class Format2DialogsTest : public ClientDialogsTest {
protected:
    void Undo() {
        // The trigger is followed by RunTriggeredCommands(), so that checks after Undo() see the
        // command carried out.
        Frame()->Action(ID_EDIT_UNDO)->trigger();
        RunTriggeredCommands();
    }
    QString UndoText() const { return Frame()->Action(ID_EDIT_UNDO)->text(); }
    // Finds the label by its buddy link, the one that makes a mnemonic work, and not by its place
    // in the layout. Gives nullptr when no label points at the field, so callers check before
    // using it.
    QLabel* LabelOf(QDialog& dialog, QWidget* field) const {
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->buddy() == field) {
                return label;
            }
        }
        return nullptr;
    }
};

// The format-1 check comes first, while the table is still in its starting format. AddClients2()
// then switches it, and the input and the edit dialog are both held to the same order of fields.
TEST_F(Format2DialogsTest, TheBikFieldComesLastNamedByItsLabelAndTheEditShowsIt) {
    RunDialog(ID_CLIENT_INPUT, [](QDialog& dialog) {
        EXPECT_FALSE(Field(dialog, "IDC_CLIENT_BIK")->isVisible()); // a format-1 list has none
    });
    AddClients2(Table(), {kOrlov});
    Table().SelectRow(0);
    const QStringList order = {"IDC_CLIENT_NUMBER",
                               "IDC_CLIENT_NAME",
                               "IDC_CLIENT_POSTAL",
                               "IDC_CLIENT_ACCOUNT",
                               "IDC_CLIENT_DATE",
                               "IDC_CLIENT_BIK",
                               "IDOK",
                               "IDCANCEL"};
    for (const int command : {ID_CLIENT_INPUT, ID_CLIENT_EDIT}) {
        RunDialog(command, [&](QDialog& dialog) {
            QStringList visited;
            // Eight stops are read nine times: the extra reading must find the first field again,
            // which shows that Tab wraps round after the Cancel button.
            for (int i = 0; i <= order.size(); ++i) {
                visited.append(FocusName());
                Press(Qt::Key_Tab);
            }
            EXPECT_EQ(visited, order + QStringList{order.front()}) << command;
            QLineEdit* bik = Field(dialog, "IDC_CLIENT_BIK");
            ASSERT_TRUE(bik->isVisible());
            QLabel* label = LabelOf(dialog, bik);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), "&БИК");
            // A screen reader is given the label's text without the ampersand that marks the
            // mnemonic.
            EXPECT_EQ(QAccessible::queryAccessibleInterface(bik)->text(QAccessible::Name), "БИК");
            // Focus is parked on a button first, so that finding it on the БИК field afterwards
            // can only be the work of Alt+Б.
            dialog.findChild<QPushButton*>("IDCANCEL")->setFocus();
            // Qt numbers the keys of such letters by their Unicode value, so the key code is made
            // from the capital letter itself.
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(u'Б'),
                                QString(u'Б'), Qt::AltModifier);
            EXPECT_EQ(FocusName(), "IDC_CLIENT_BIK") << command;
            // The input pass enters no client, so the table still holds only Орлов when the edit
            // dialog opens on row 0.
            if (command == ID_CLIENT_EDIT) {
                const char* const names[] = {"IDC_CLIENT_NUMBER", "IDC_CLIENT_NAME",
                                             "IDC_CLIENT_POSTAL", "IDC_CLIENT_ACCOUNT",
                                             "IDC_CLIENT_DATE",   "IDC_CLIENT_BIK"};
                for (std::size_t i = 0; i < kOrlov.size(); ++i) {
                    EXPECT_EQ(Field(dialog, names[i])->text().toStdString(), kOrlov[i]);
                }
                // A bank's correspondent account with its own БИК: no warning.
                Field(dialog, "IDC_CLIENT_ACCOUNT")->setText("3010 1810 8000 0000 0746");
                // For a code ending in 000 the key is counted over a 0, the code's fifth and sixth
                // digits and then the account: 005 and 30101810800000000746 give 40, a match. With
                // the plain last three digits, 000, the sum would be 35 and a warning would come
                // up.
                bik->setText("049805000");
                Press(Qt::Key_Return);
            }
        });
    }
    EXPECT_TRUE(m_answerer.boxes.empty());
    // The account was entered in groups of four; the spaces are gone from the stored cell.
    EXPECT_EQ(Table().GetCellText(0, 3), "30101810800000000746");
    EXPECT_EQ(Table().GetCellText(0, 5), "049805000");
    EXPECT_EQ(UndoText(), "&Отменить изменение клиента 5");
}

TEST_F(Format2DialogsTest, TheSearchReportLabelsTheDateAndEndsWithTheBik) {
    AddClients2(Table(), {kOrlov});
    RunDialog(ID_CLIENT_SEARCH, [](QDialog&) {
        TypeInto(nullptr, "5");
        Press(Qt::Key_Return);
    });
    ASSERT_EQ(m_answerer.boxes.size(), 1u);
    // The whole text is compared: a heading, then the six cells in column order, each after its
    // label and a colon, with no line break after the last.
    EXPECT_EQ(m_answerer.boxes[0].text,
              "Результаты поиска:\n№ Клиента:5\nФИО:Орлов\nПочтовые реквизиты:Тула\n"
              "Расчётный счёт:40602810700000000025\nДата:05.06.2016\nБИК:049805746");
}

// "Исправить" goes back to the account with every text kept; "Сохранить" adds the client as typed.
TEST_F(Format2DialogsTest, AnAccountWarningAsksAndTakesEitherAnswer) {
    // The account and the БИК are as typed, spaces included, while stored is the account cell
    // expected in the table. The warning leaves out the question that follows it in every box.
    struct Case {
        QString account;
        QString bik;
        QString warning;
        std::string stored;
    };
    // The first account is too short, which is reported even with an empty БИК. The second has its
    // 20 digits, but its last digit is one more than in the matching account, so the key sum is 61
    // and not 60.
    const Case cases[] = {
        {"4070 2810", "", "В расчётном счёте 8 цифр, а не 20.", "40702810"},
        {"40602810700000000026", "049805746",
         "Контрольный ключ расчётного счёта не сходится с БИК 049805746.", "40602810700000000026"},
    };
    Table().SetFormat(ClientFormat::Two);
    for (const Case& c : cases) {
        m_answerer.boxes.clear();
        // Counted anew for each case, because the client saved by the first case stays in the
        // table. The count is also the index of the row to be added.
        const int rows = Table().GetRowCount();
        const QStringList typed = {"7", "ООО «Ромашка»", "Омск", c.account, "2016", c.bik};
        RunDialog(ID_CLIENT_INPUT, [&](QDialog& dialog) {
            // The answer is set before typing, because TypeClient() also submits the entry and the
            // box comes up inside that call.
            m_answerer.clicks = {"Исправить"};
            TypeClient(typed);
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(FocusName(), "IDC_CLIENT_ACCOUNT");
            // The field still shows the account as typed, "4070 2810" with its space: only the
            // stored cell is stripped.
            EXPECT_EQ(Field(dialog, "IDC_CLIENT_ACCOUNT")->text(), c.account);
            EXPECT_EQ(Field(dialog, "IDC_CLIENT_BIK")->text(), c.bik);
            EXPECT_EQ(Table().GetRowCount(), rows);
            m_answerer.clicks = {"Сохранить"};
            Press(Qt::Key_Return);
            // A saved client empties the input dialog and puts focus back on the number, ready for
            // the next one.
            EXPECT_EQ(Field(dialog, "IDC_CLIENT_ACCOUNT")->text(), "");
            EXPECT_EQ(FocusName(), "IDC_CLIENT_NUMBER");
        });
        // One box for each submission: the one sent back and the one saved.
        ASSERT_EQ(m_answerer.boxes.size(), 2u) << c.warning.toStdString();
        for (const SeenBox& box : m_answerer.boxes) {
            EXPECT_EQ(box.text, c.warning + "\nСохранить как введено?");
            EXPECT_EQ(box.buttons, (QStringList{"Сохранить", "Исправить"}));
            EXPECT_EQ(box.owner, "IDD_CLIENT_INPUT");
        }
        ASSERT_EQ(Table().GetRowCount(), rows + 1);
        EXPECT_EQ(Table().GetCellText(rows, 3), c.stored);
    }
    // Once kept, the account is not warned of again by an edit that leaves it as it is.
    m_answerer.boxes.clear();
    // Row 1 is the client of the second case, whose account still does not match its БИК; only the
    // name is changed here.
    Table().SelectRow(1);
    RunDialog(ID_CLIENT_EDIT, [](QDialog& dialog) {
        Field(dialog, "IDC_CLIENT_NAME")->setText("ООО «Лютик»");
        Press(Qt::Key_Return);
    });
    EXPECT_TRUE(m_answerer.boxes.empty());
    EXPECT_EQ(RowsOf(Table())[1][1], "ООО «Лютик»");
}

// "Отмена" keeps the dialog as a refusal does; "Перевести" makes two steps, the conversion and
// then the client, and undoing both gives back the very file.
TEST_F(Format2DialogsTest, AClientFormat1CannotHoldAsksToConvertAndUndoesInTwoSteps) {
    // The command, the field (by its column) and its text, and why format 1 cannot hold it.
    struct Case {
        int command;
        // Picks both the field to fill, through kInputFields, and the cell to check in the stored
        // row.
        int column;
        QString text;
        QString reason;
    };
    // Each text breaks one limit of format 1. The address, for instance, has 42 characters where
    // 31 fit, and the date has a day and a month where format 1 keeps a number.
    const Case cases[] = {
        {ID_CLIENT_INPUT, 3, "40602810700000000025", "расчётный счёт больше 2147483647"},
        {ID_CLIENT_INPUT, 2, "644043, г. Омск, ул. Фрунзе, д. 1, оф. 305",
         "почтовые реквизиты длиннее 31 знака"},
        {ID_CLIENT_EDIT, 4, "05.06.2016", "дата заключения договора с днём и месяцем"},
    };
    const QString file = m_home.Path("f1.qdo");
    // The first client carries -1 and 0, which the byte comparison at the end of each pass must
    // find again after the conversion is undone.
    WriteBytes(file, ClientFileBytes(
                         {{"5", "Орлов", "Тула", "-1", "0"}, {"9", "Жуков", "Омск", "3", "2001"}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        // Opening the file again gives each case a format-1 list with nothing to undo, whatever
        // the case before it did.
        ASSERT_TRUE(m_app.OpenDocumentFile(file));
        Table().SelectRow(1);
        m_answerer.boxes.clear();
        const bool input = c.command == ID_CLIENT_INPUT;
        const char* const field = kInputFields[c.column];
        RunDialog(c.command, [&](QDialog& dialog) {
            m_answerer.clicks = {"Отмена"};
            if (input) {
                // A new client gets only a number besides the text under test, so that text is the
                // one thing format 1 can object to.
                TypeInto(nullptr, "8");
            }
            Field(dialog, field)->setText(c.text);
            Press(Qt::Key_Return);
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(Field(dialog, field)->text(), c.text);
            EXPECT_EQ(FocusName(), field);
            // Declining leaves no trace: the list keeps its format and the undo stack stays empty.
            EXPECT_EQ(Table().Format(), ClientFormat::One);
            EXPECT_FALSE(Document().UndoStack().canUndo());

            m_answerer.clicks = {"Перевести"};
            // The same entry is submitted again without retyping; only the answer differs.
            Press(Qt::Key_Return);
            if (input) {
                // Ready for the next client, now with the БИК field.
                EXPECT_TRUE(dialog.isVisible());
                EXPECT_EQ(Field(dialog, field)->text(), "");
                EXPECT_TRUE(Field(dialog, "IDC_CLIENT_BIK")->isVisible());
                // The input dialog stays open after adding a client and has to be closed; the edit
                // dialog closes once its change is accepted.
                Press(Qt::Key_Escape);
            }
        });
        ASSERT_EQ(m_answerer.boxes.size(), 2u);
        for (const SeenBox& box : m_answerer.boxes) {
            EXPECT_EQ(box.text, "Клиент не помещается в формат 1: " + c.reason +
                                    ". Перевести список в формат 2?");
            EXPECT_EQ(box.buttons, (QStringList{"Перевести", "Отмена"}));
        }
        EXPECT_EQ(Table().Format(), ClientFormat::Two);
        // Input appends a third row, while edit changes row 1, so the row checked next depends on
        // the command.
        ASSERT_EQ(Table().GetRowCount(), input ? 3 : 2);
        EXPECT_EQ(RowsOf(Table())[input ? 2 : 1][c.column], c.text.toStdString());
        EXPECT_EQ(UndoText(), input ? "&Отменить ввод клиента 8" : "&Отменить изменение клиента 9");
        // The first undo takes back only the client and leaves the list in format 2; the second
        // takes back the conversion.
        Undo();
        EXPECT_EQ(Table().GetRowCount(), 2);
        EXPECT_EQ(Table().Format(), ClientFormat::Two);
        EXPECT_EQ(UndoText(), "&Отменить перевод в формат 2");
        Undo();
        EXPECT_EQ(Table().Format(), ClientFormat::One);
        EXPECT_FALSE(Document().IsModified());
        const QString back = m_home.Path("back.qdo");
        // Saved under another name, so the starting file stays whole for the comparison and for
        // the next case.
        ASSERT_TRUE(Document().DoSave(back));
        EXPECT_EQ(ReadBytes(back), ReadBytes(file));
    }
}

TEST_F(Format2DialogsTest, AListThatCannotBeConvertedSaysWhyAndKeepsTheEntry) {
    // A format-1 date is a plain number, so 12345 can be in the list, but format 2 takes it only
    // as a year from 1 to 9999. The obstacle is thus the client already listed and not the one
    // being entered.
    AddClients(Table(), {{"5", "Орлов", "Тула", "1", "12345"}});
    RunDialog(ID_CLIENT_INPUT, [&](QDialog& dialog) {
        m_answerer.clicks = {"Перевести"};
        TypeClient({"8", "Жуков", "Омск", "40602810700000000025", ""});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(FocusName(), "IDC_CLIENT_ACCOUNT");
        EXPECT_EQ(Field(dialog, "IDC_CLIENT_ACCOUNT")->text(), "40602810700000000025");
    });
    ASSERT_EQ(m_answerer.boxes.size(), 2u);
    // The first box is the offer to convert and the second says why it failed. The row is counted
    // from 1, so "строке 1" is row 0 of the table.
    EXPECT_EQ(m_answerer.boxes[1].text, "Список нельзя перевести в формат 2: клиент в строке 1: "
                                        "дата заключения договора 12345 не год от 1 до 9999.");
    EXPECT_EQ(m_answerer.boxes[1].icon, QMessageBox::Critical);
    EXPECT_EQ(Table().Format(), ClientFormat::One);
    EXPECT_EQ(Table().GetRowCount(), 1);
    // The failed conversion leaves no undo step behind, and the client that asked for it is not
    // added.
    EXPECT_FALSE(Document().UndoStack().canUndo());
}

} // namespace
