// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/ClientDialogs.h"
#include "ClientTable.h"
#include "DialogTestSupport.h"
#include "RecordsTestSupport.h"
#include "Resource.h"
#include "ShellTestSupport.h"
#include "app/MainFrm.h"
#include "app/Quendo.h"
#include "dialogs/AboutDialog.h"
#include "document/QuendoDoc.h"
#include "view/QuendoView.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Every command with every case, for tables that hold for more than one command.
template <class Case>
std::vector<std::pair<int, Case>> Product(std::initializer_list<int> commands,
                                          const Case (&cases)[5]) {
    // Commands are the outer loop, so all five cases run for one command before the next begins:
    // two commands give ten runs. The parameter takes arrays of exactly five cases, and a table of
    // another length does not compile.
    std::vector<std::pair<int, Case>> all;
    for (const int command : commands) {
        for (const Case& c : cases) {
            all.emplace_back(command, c);
        }
    }
    return all;
}

// Each Enter adds a client, empties the fields and takes the keyboard back to the number, so the
// next client can be typed at once. Number 12 is entered twice and gives two rows. Blank account
// and date are stored as "0".
TEST_F(ClientDialogsTest, ThreeClientsWithEnterThenEscLeaveThreeRows) {
    const bool ended = RunDialog(ID_CLIENT_INPUT, [](QDialog& dialog) {
        EXPECT_EQ(FocusName(), "IDC_CLIENT_NUMBER");
        TypeClient({"12", "Иванов Иван Иванович", "Томск, ул. Ленина 5", "40702", "2024"});
        TypeClient({"7", "ООО «Ромашка»", "", "", "1999"});
        TypeClient({"12", "", "а/я 15", "3", ""});
        EXPECT_TRUE(dialog.isVisible());
        for (const char* name : kInputFields) {
            EXPECT_EQ(Field(dialog, name)->text(), "") << name;
        }
        EXPECT_EQ(FocusName(), "IDC_CLIENT_NUMBER");
        // Esc with empty fields must not add a fourth client of zeros, which an Enter here would
        // do.
        Press(Qt::Key_Escape);
    });
    EXPECT_TRUE(ended);
    EXPECT_EQ(RowsOf(Table()),
              (ClientRows{
                  {"12", "Иванов Иван Иванович", "Томск, ул. Ленина 5", "40702", "2024"},
                  {"7", "ООО «Ромашка»", "", "0", "1999"},
                  {"12", "", "а/я 15", "3", "0"},
              }));
    EXPECT_TRUE(m_answerer.boxes.empty());
    EXPECT_TRUE(Document().IsModified());
}

// Each field is the buddy of its label: a screen reader speaks the label as the field's name, and
// the label's Alt letter takes the keyboard to the field from anywhere in the dialog.
TEST_F(ClientDialogsTest, EachFieldIsNamedByItsLabelAndTakesItsAltLetter) {
    AddClients(Table(), {{"5", "Орлов", "Тула", "1", "2"}});
    // The edit command needs a selected row; without one it is disabled.
    Table().SelectRow(0);
    using Labels = std::vector<std::pair<const char*, QString>>;
    // The ampersand stands first in every label, so the character at index 1 is the label's Alt
    // letter. The loop below relies on this.
    const Labels input = {{"IDC_CLIENT_NUMBER", "&Номер клиента"},
                          {"IDC_CLIENT_NAME", "&ФИО"},
                          {"IDC_CLIENT_POSTAL", "&Почтовые реквизиты"},
                          {"IDC_CLIENT_ACCOUNT", "&Расчётный счёт"},
                          {"IDC_CLIENT_DATE", "&Дата заключения договора"}};
    const Labels number = {{"IDC_CLIENT_NUMBER", "&Введите номер клиента"}};
    const std::pair<int, const Labels*> dialogs[] = {{ID_CLIENT_INPUT, &input},
                                                     {ID_CLIENT_EDIT, &input},
                                                     {ID_CLIENT_DELETE, &number},
                                                     {ID_CLIENT_SEARCH, &number}};
    for (const auto& entry : dialogs) {
        const int command = entry.first;
        RunDialog(command, [&](QDialog& dialog) {
            // Moves the keyboard off the fields first, so that the number field must get it from
            // its Alt letter and not from having had it since the dialog opened.
            dialog.findChild<QPushButton*>("IDCANCEL")->setFocus();
            for (const auto& [name, text] : *entry.second) {
                QLineEdit* field = Field(dialog, name);
                const QList<QLabel*> all = dialog.findChildren<QLabel*>();
                // Searches by buddy and not by text, so a label with the right words that belongs
                // to another field does not pass.
                const auto label = std::find_if(
                    all.begin(), all.end(), [&](const QLabel* l) { return l->buddy() == field; });
                ASSERT_NE(label, all.end()) << command << " " << name;
                EXPECT_EQ((*label)->text(), text) << command;
                EXPECT_EQ(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name),
                          QString(text).remove('&'))
                    << command << " " << name;
                // The key code and the text are both taken from the Russian letter: for "&Номер
                // клиента" it is Н with Alt held down. It goes to whichever widget has the
                // keyboard, so each turn starts from the field the last one reached.
                QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(),
                                    Qt::Key(text.at(1).unicode()), QString(text.at(1)),
                                    Qt::AltModifier);
                EXPECT_EQ(FocusName(), name) << command << ": Alt with " << text.toStdString();
            }
            dialog.reject();
        });
    }
}

// The rows pile up over the five runs, one for each field that Enter is pressed in, so after the
// run for field index 2 the table has 3 rows.
TEST_F(ClientDialogsTest, EnterInAnyInputFieldAddsTheClient) {
    for (int field = 0; field < 5; ++field) {
        RunDialog(ID_CLIENT_INPUT, [field](QDialog& dialog) {
            for (int i = 0; i < 5; ++i) {
                // With nullptr the text goes to whatever has the keyboard, so Tab moves the typing
                // on. "1" is a valid entry for every field.
                TypeInto(nullptr, "1");
                Press(Qt::Key_Tab);
            }
            // Five Tabs have taken the keyboard past the last field to the default button, so the
            // field under test has to get it back before Enter.
            Field(dialog, kInputFields[field])->setFocus();
            Press(Qt::Key_Return);
            EXPECT_TRUE(dialog.isVisible()) << kInputFields[field];
            EXPECT_EQ(Field(dialog, kInputFields[field])->text(), "") << kInputFields[field];
        });
        EXPECT_EQ(Table().GetRowCount(), field + 1) << kInputFields[field];
    }
}

TEST_F(ClientDialogsTest, RefusedEntryKeepsTheTextsAndFocusesTheBadField) {
    struct Case {
        const char* badField;
        QString badText;
        QString message;
    };
    const Case cases[] = {
        {"IDC_CLIENT_NUMBER", "12a", "Номер клиента должен быть целым числом от 0 до 2147483647."},
        {"IDC_CLIENT_NAME", "Σ", "ФИО содержит знаки, которых нет в кодировке файла клиентов."},
        {"IDC_CLIENT_POSTAL", "€ и ∞",
         "Почтовые реквизиты содержат знаки, которых нет в кодировке файла клиентов."},
        {"IDC_CLIENT_ACCOUNT", "-5", "Расчётный счёт должен быть целым числом от 0 до 2147483647."},
        {"IDC_CLIENT_DATE", "2147483648",
         "Дата заключения договора должна быть целым числом от 0 до 2147483647."},
    };
    // The edit refuses what the add refuses, at the same field with the same message.
    AddClients(Table(), {{"3", "Орлов", "Тула", "1", "2"}});
    // Gives the edit command a row to work on. The input command ignores it.
    Table().SelectRow(0);
    const ClientRows before = RowsOf(Table());
    for (const auto& run : Product({ID_CLIENT_INPUT, ID_CLIENT_EDIT}, cases)) {
        const int command = run.first;
        const Case& c = run.second;
        // The answerer gathers boxes over the whole test, so it is emptied to let this run expect
        // exactly one.
        m_answerer.boxes.clear();
        // Starts from five valid texts and spoils one, so the refusal can only come from that
        // field.
        QStringList typed = {"5", "Петров", "Омск", "100", "2020"};
        for (int i = 0; i < 5; ++i) {
            if (std::string(kInputFields[i]) == c.badField) {
                typed[i] = c.badText;
            }
        }
        RunDialog(command, [&](QDialog& dialog) {
            // The edit dialog opens with the row's texts in its fields, and typing without
            // clearing would add to them. For the input dialog this changes nothing.
            for (const char* name : kInputFields) {
                Field(dialog, name)->clear();
            }
            TypeClient(typed);
            EXPECT_TRUE(dialog.isVisible()) << c.badField;
            for (int i = 0; i < 5; ++i) {
                EXPECT_EQ(Field(dialog, kInputFields[i])->text(), typed[i]) << c.badField;
            }
            // The keyboard goes to the field at fault, not back to the number as it does after a
            // successful add.
            EXPECT_EQ(FocusName(), c.badField);
        });
        ASSERT_EQ(m_answerer.boxes.size(), 1u) << c.badField;
        const SeenBox& box = m_answerer.boxes[0];
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(box.caption, "Ошибка");
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_EQ(box.buttonCount, 1);
        // The same owner name for both commands, since the edit dialog is built on the input
        // dialog's template.
        EXPECT_EQ(box.owner, "IDD_CLIENT_INPUT");
        EXPECT_TRUE(box.focused);
        EXPECT_EQ(RowsOf(Table()), before) << c.badField;
    }
    // Ten refusals later there is still nothing to undo and the document counts as unchanged.
    EXPECT_FALSE(Document().UndoStack().canUndo());
    EXPECT_FALSE(Document().IsModified());
}

// No field stops typing at a length: a text longer than the list can hold is refused with its
// message, whole, and one that fits is taken whole.
TEST_F(ClientDialogsTest, ATextTooLongIsRefusedAndNeverCut) {
    struct Case {
        ClientFormat format;
        const char* field;
        int length;
        const char* message; // nullptr: added
    };
    // The case that is accepted comes last, because it leaves a row behind and the refused cases
    // expect an empty table.
    const Case cases[] = {
        {ClientFormat::One, "IDC_CLIENT_NAME", 300, "ФИО не может быть длиннее 255 знаков."},
        {ClientFormat::Two, "IDC_CLIENT_POSTAL", 256,
         "Почтовые реквизиты не могут быть длиннее 255 знаков."},
        {ClientFormat::Two, "IDC_CLIENT_NAME", 255, nullptr},
    };
    for (const Case& c : cases) {
        // The dialog is opened after this, since the format decides which rules its entries
        // follow.
        Table().SetFormat(c.format);
        m_answerer.boxes.clear();
        const QString text(c.length, QChar(u'Ж'));
        RunDialog(ID_CLIENT_INPUT, [&](QDialog& dialog) {
            Field(dialog, c.field)->setFocus();
            TypeInto(nullptr, text);
            // Checked before Enter: the field itself has taken every letter, so a text over the
            // limit reaches the check whole.
            EXPECT_EQ(Field(dialog, c.field)->text(), text) << c.field;
            Press(Qt::Key_Return);
            // A refusal leaves the text in place to be corrected; a successful add empties the
            // field.
            EXPECT_EQ(Field(dialog, c.field)->text(), c.message ? text : QString()) << c.field;
            EXPECT_EQ(FocusName(), c.message ? c.field : "IDC_CLIENT_NUMBER");
        });
        if (c.message == nullptr) {
            EXPECT_TRUE(m_answerer.boxes.empty());
            ASSERT_EQ(Table().GetRowCount(), 1);
            // All 255 letters are in the cell; a shortened name would differ here.
            EXPECT_EQ(RowsOf(Table())[0][1], text.toStdString());
            continue;
        }
        ASSERT_EQ(m_answerer.boxes.size(), 1u) << c.field;
        EXPECT_EQ(m_answerer.boxes[0].text, c.message);
        EXPECT_EQ(m_answerer.boxes[0].icon, QMessageBox::Critical);
        EXPECT_EQ(Table().GetRowCount(), 0);
    }
}

TEST_F(ClientDialogsTest, TabVisitsTheControlsInTemplateOrder) {
    const std::vector<std::pair<int, QStringList>> orders = {
        {ID_CLIENT_INPUT,
         {"IDC_CLIENT_NUMBER", "IDC_CLIENT_NAME", "IDC_CLIENT_POSTAL", "IDC_CLIENT_ACCOUNT",
          "IDC_CLIENT_DATE", "IDOK", "IDCANCEL"}},
        {ID_CLIENT_DELETE, {"IDC_CLIENT_NUMBER", "IDOK", "IDCANCEL"}},
        {ID_CLIENT_SEARCH, {"IDC_CLIENT_NUMBER", "IDOK", "IDCANCEL"}},
    };
    for (const auto& entry : orders) {
        // Plain references: clang 14 cannot capture structured bindings in a lambda.
        const int command = entry.first;
        const QStringList& order = entry.second;
        RunDialog(command, [&](QDialog&) {
            QStringList visited;
            // Takes one step more than there are controls, to see the Tab order close into a ring:
            // with three controls the fourth stop must be the first one again.
            for (int i = 0; i <= order.size(); ++i) {
                visited.append(FocusName());
                Press(Qt::Key_Tab);
            }
            EXPECT_EQ(visited, order + QStringList{order.front()}) << command;
        });
    }
}

TEST_F(ClientDialogsTest, DeleteRemovesEveryClientOfTheNumberAndStaysOpen) {
    AddClients(Table(), {{"5", "a"}, {"7", "b"}, {"5", "c"}, {"8", "d"}});
    // Clears the modified flag after the rows are set up, so that the check at the end speaks of
    // the deletion alone.
    Document().SetModifiedFlag(false);
    // One Enter removes both clients with number 5, which are not next to each other, without
    // asking first. The dialog then waits for another number with its field empty.
    const bool ended = RunDialog(ID_CLIENT_DELETE, [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Удаление информации о клиенте");
        TypeInto(nullptr, "5");
        Press(Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(Field(dialog, "IDC_CLIENT_NUMBER")->text(), "");
        EXPECT_EQ(FocusName(), "IDC_CLIENT_NUMBER");
        Press(Qt::Key_Escape);
    });
    EXPECT_TRUE(ended);
    EXPECT_EQ(RowsOf(Table()), (ClientRows{{"7", "b", "", "", ""}, {"8", "d", "", "", ""}}));
    EXPECT_TRUE(m_answerer.boxes.empty());
    EXPECT_TRUE(Document().IsModified());
    // As delete-selected does, the status bar says how many went.
    EXPECT_EQ(Frame()->statusBar()->currentMessage(), "Удалено клиентов: 2");
}

// "05" does not match "5", because numbers are compared as text. Unlike a refused entry in the
// input dialog, the text that found nothing is cleared.
TEST_F(ClientDialogsTest, DeleteOfAnUnknownNumberReportsItAndKeepsEverything) {
    AddClients(Table(), {{"5", "a"}});
    Document().SetModifiedFlag(false);
    RunDialog(ID_CLIENT_DELETE, [](QDialog& dialog) {
        TypeInto(nullptr, "05");
        Press(Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(Field(dialog, "IDC_CLIENT_NUMBER")->text(), "");
        EXPECT_EQ(FocusName(), "IDC_CLIENT_NUMBER");
    });
    ASSERT_EQ(m_answerer.boxes.size(), 1u);
    // The count of deleted clients is shown after a deletion only, so nothing appears here beside
    // the error box.
    EXPECT_EQ(Frame()->statusBar()->currentMessage(), "");
    EXPECT_EQ(m_answerer.boxes[0].text, "Запись о клиенте не найдена!!!");
    EXPECT_EQ(m_answerer.boxes[0].caption, "Ошибка");
    EXPECT_EQ(m_answerer.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(Table().GetRowCount(), 1);
    EXPECT_FALSE(Document().IsModified());
}

// A search that finds something shows one box for each match, in row order, and then closes its
// dialog. This differs from delete, which stays open after a success.
TEST_F(ClientDialogsTest, SearchWithTwoMatchesReportsBothInRowOrderSelectsThemAndCloses) {
    AddClients(Table(), {{"5", "Иванов", "Томск", "100", "1999"},
                         {"7", "Петров", "Омск", "200", "2000"},
                         {"5", "Сидоров", "Тула", "300", "2001"}});
    Document().SetModifiedFlag(false);
    const bool ended = RunDialog(ID_CLIENT_SEARCH, [](QDialog&) {
        TypeInto(nullptr, "5");
        Press(Qt::Key_Return);
    });
    EXPECT_TRUE(ended);
    ASSERT_EQ(m_answerer.boxes.size(), 2u);
    EXPECT_EQ(m_answerer.boxes[0].text, "Результаты поиска:\n№ Клиента:5\nФИО:Иванов\n"
                                        "Почтовые реквизиты:Томск\nРасчётный счёт:100\nГод:1999");
    EXPECT_EQ(m_answerer.boxes[1].text, "Результаты поиска:\n№ Клиента:5\nФИО:Сидоров\n"
                                        "Почтовые реквизиты:Тула\nРасчётный счёт:300\nГод:2001");
    for (const SeenBox& box : m_answerer.boxes) {
        EXPECT_EQ(box.caption, "Поиск");
        EXPECT_EQ(box.icon, QMessageBox::Information);
        EXPECT_EQ(box.buttonCount, 1);
        EXPECT_EQ(box.owner, "IDD_CLIENT_SEARCH");
        // The dialog waits for the command to finish before it closes.
        EXPECT_TRUE(box.ownerVisible);
    }
    // The matches are selected by the command that runs the search, since the search function
    // itself leaves the marks alone. Row 1 lies between them and must stay out.
    QItemSelectionModel* selection = m_app.GetView()->selectionModel();
    EXPECT_TRUE(selection->isRowSelected(0));
    EXPECT_FALSE(selection->isRowSelected(1));
    EXPECT_TRUE(selection->isRowSelected(2));
    // Selecting rows is not a change to the document.
    EXPECT_FALSE(Document().IsModified());
}

TEST_F(ClientDialogsTest, UnsuccessfulSearchStaysOpenWithAnEmptyField) {
    AddClients(Table(), {{"5", "a"}});
    const bool ended = RunDialog(ID_CLIENT_SEARCH, [](QDialog& dialog) {
        TypeInto(nullptr, "6");
        Press(Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(Field(dialog, "IDC_CLIENT_NUMBER")->text(), "");
        EXPECT_EQ(FocusName(), "IDC_CLIENT_NUMBER");
        // Esc then closes it without searching again.
        TypeInto(nullptr, "5");
        Press(Qt::Key_Escape);
    });
    EXPECT_TRUE(ended);
    // The one box is from the search for "6". Had Esc searched for the "5" left in the field,
    // there would be a second box and row 0 would be selected.
    ASSERT_EQ(m_answerer.boxes.size(), 1u);
    EXPECT_EQ(Frame()->statusBar()->currentMessage(), "");
    EXPECT_EQ(m_answerer.boxes[0].text, "Запись о клиенте не найдена!!!");
    EXPECT_FALSE(m_app.GetView()->selectionModel()->isRowSelected(0));
}

TEST_F(ClientDialogsTest, DialogsAreModalOwnedByTheMainWindowAndStartEmpty) {
    struct Case {
        int command;
        const char* name;
        const char* caption;
        const char* ok;
        const char* cancel;
    };
    const Case cases[] = {
        {ID_CLIENT_INPUT, "IDD_CLIENT_INPUT", "Ввод информации о клиенте фирмы...", "Добавить",
         "Закончить"},
        {ID_CLIENT_DELETE, "IDD_CLIENT_DELETE", "Удаление информации о клиенте", "Удалить",
         "Закончить"},
        {ID_CLIENT_SEARCH, "IDD_CLIENT_SEARCH", "Поиск", "Найти", "Отмена"},
    };
    for (const Case& c : cases) {
        // Every dialog is opened twice, because the "99" typed in the first opening must not be
        // there in the second.
        for (int opening = 0; opening < 2; ++opening) {
            RunDialog(c.command, [&](QDialog& dialog) {
                EXPECT_EQ(dialog.objectName(), c.name);
                EXPECT_EQ(dialog.windowTitle(), c.caption);
                EXPECT_TRUE(dialog.isModal());
                // With the main window as parent, the dialog stays above it, and being modal it
                // blocks input to it.
                EXPECT_EQ(dialog.parentWidget(), Frame());
                EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
                auto* ok = dialog.findChild<QPushButton*>("IDOK");
                auto* cancel = dialog.findChild<QPushButton*>("IDCANCEL");
                EXPECT_EQ(ok->text(), c.ok);
                EXPECT_TRUE(ok->isDefault());
                EXPECT_EQ(cancel->text(), c.cancel);
                EXPECT_EQ(Field(dialog, "IDC_CLIENT_NUMBER")->text(), "") << c.name << opening;
                // The field carries its resource number as a property beside its object name, so
                // that code can find it by the number a refusal names.
                EXPECT_EQ(Field(dialog, "IDC_CLIENT_NUMBER")->property("controlId").toInt(),
                          IDC_CLIENT_NUMBER);
                TypeInto(nullptr, "99");
            });
        }
    }
    // None of the typed numbers was confirmed, so no client was added.
    EXPECT_EQ(Table().GetRowCount(), 0);
}

TEST_F(ClientDialogsTest, TheSecondButtonAndTheCloseBoxEndTheDialogs) {
    // Esc, the title bar's close box and the second button. The close box is imitated by closing
    // the native window, which takes the path a window manager's request would take.
    const std::function<void(QDialog&)> ways[] = {
        [](QDialog&) { Press(Qt::Key_Escape); },
        [](QDialog& dialog) { dialog.windowHandle()->close(); },
        [](QDialog& dialog) {
            QTest::mouseClick(dialog.findChild<QPushButton*>("IDCANCEL"), Qt::LeftButton);
        },
    };
    AddClients(Table(), {{"3", "Орлов", "Тула", "1", "2"}});
    // Lets the edit dialog open as well; the other three commands do not need a selected row.
    Table().SelectRow(0);
    const ClientRows before = RowsOf(Table());
    for (const int command :
         {ID_CLIENT_INPUT, ID_CLIENT_DELETE, ID_CLIENT_SEARCH, ID_CLIENT_EDIT}) {
        for (const auto& way : ways) {
            EXPECT_TRUE(RunDialog(command, [&](QDialog& dialog) {
                // Leaves an unsaved text in the number field, so that an ending which confirmed
                // the entry would change the table or bring up a box. In the edit dialog it
                // replaces the "3" shown there.
                TypeInto(nullptr, "5");
                way(dialog);
            })) << command;
        }
    }
    EXPECT_TRUE(m_answerer.boxes.empty());
    EXPECT_EQ(RowsOf(Table()), before);
    // Checked besides the rows, since a command that changed nothing visible could still leave a
    // step to undo.
    EXPECT_FALSE(Document().UndoStack().canUndo());
}

TEST_F(ClientDialogsTest, EditShowsTheRowAndSavesItInPlace) {
    AddClients(Table(), {{"5", "Орлов", "Тула", "1", "2"},
                         {"7", "Петров Пётр", "Омск, а/я 3", "100", "2020"},
                         {"9", "Сидоров", "", "0", "0"}});
    // Rows 1 and 2 both end up selected and row 1 is the current one. The edit works on the
    // current row when it is selected, and both marks must outlast it.
    Table().SelectRow(1);
    Table().SelectRow(2);
    m_app.GetView()->setCurrentIndex(m_app.GetView()->model()->index(1, 0));
    Table().SelectRow(2); // setting the current row selected it alone
    const bool ended = RunDialog(ID_CLIENT_EDIT, [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Изменение информации о клиенте");
        // The edit dialog is the input dialog with another title, heading and button texts, so it
        // keeps the input template's number.
        EXPECT_EQ(dialog.property("templateId").toInt(), IDD_CLIENT_INPUT);
        QStringList labels;
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            labels << label->text();
        }
        EXPECT_TRUE(labels.contains("Измените информацию о клиенте"))
            << labels.join('|').toStdString();
        auto* save = dialog.findChild<QPushButton*>("IDOK");
        EXPECT_EQ(save->text(), "Сохранить");
        EXPECT_TRUE(save->isDefault());
        EXPECT_EQ(dialog.findChild<QPushButton*>("IDCANCEL")->text(), "Отмена");
        const QStringList shown = {"7", "Петров Пётр", "Омск, а/я 3", "100", "2020"};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(Field(dialog, kInputFields[i])->text(), shown[i]) << kInputFields[i];
        }
        EXPECT_EQ(FocusName(), "IDC_CLIENT_NUMBER");
        // The number is selected when the dialog opens, so typing replaces it at once.
        EXPECT_EQ(Field(dialog, "IDC_CLIENT_NUMBER")->selectedText(), "7");
        Press(Qt::Key_Tab);
        // Selects the whole name explicitly, so that the new one replaces it wherever Tab left the
        // cursor.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        TypeInto(nullptr, "Петрова Анна");
        Press(Qt::Key_Return);
    });
    EXPECT_TRUE(ended);
    // Only the name differs. The row keeps its place and its other cells, which went through the
    // dialog's fields and back unchanged.
    EXPECT_EQ(RowsOf(Table()), (ClientRows{{"5", "Орлов", "Тула", "1", "2"},
                                           {"7", "Петрова Анна", "Омск, а/я 3", "100", "2020"},
                                           {"9", "Сидоров", "", "0", "0"}}));
    // Replacing the row's cells must not drop its mark or that of the other selected row.
    EXPECT_EQ(MarksOf(Table()), (std::vector<bool>{false, true, true}));
    // The undo command names the client by number, so the user sees which edit would be taken
    // back.
    EXPECT_EQ(Frame()->Action(ID_EDIT_UNDO)->text(), "&Отменить изменение клиента 7");
    EXPECT_TRUE(m_answerer.boxes.empty());
}

TEST_F(ClientDialogsTest, F4EnterAndADoubleClickEditTheRow) {
    AddClients(Table(), {{"5", "Орлов", "Тула", "1", "2"}});
    CQuendoView& view = *m_app.GetView();
    // No row is selected yet, so there is nothing to edit.
    EXPECT_FALSE(Frame()->Action(ID_CLIENT_EDIT)->isEnabled());
    const QModelIndex name = view.model()->index(0, 1);
    // The list may not have laid out its rows yet, and without a valid rectangle the click would
    // have no place to go.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.visualRect(name).isValid(); }));
    const QPoint row = view.visualRect(name).center();
    const std::function<void()> ways[] = {
        [&] {
            // The events of a real double click: press, release, double click, release.
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, row);
            // Built by hand and sent straight to the viewport, where the list gets its mouse
            // events. The event needs the position both in the viewport and on the screen.
            QMouseEvent twice(QEvent::MouseButtonDblClick, row, view.viewport()->mapToGlobal(row),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view.viewport(), &twice);
        },
        [] { Press(Qt::Key_F4); },
        [&] {
            // Enter opens the edit only as a key of the list, so the list has to have the keyboard
            // first.
            view.setFocus();
            Press(Qt::Key_Return);
        },
    };
    // The order of the ways matters: the double click also selects the row, and F4 and Enter then
    // work on that selection.
    for (std::size_t i = 0; i < std::size(ways); ++i) {
        // The dialog of the previous turn has just closed, and keys sent before the main window is
        // active again would be lost.
        ASSERT_TRUE(WaitUntilActive(Frame())) << i;
        QString field;
        DriveModalDialog(ways[i], [&](QDialog& dialog) {
            field = Field(dialog, "IDC_CLIENT_NAME")->text();
            // Leaves without saving, so that every way finds the same row. It must still be
            // selected afterwards.
            dialog.reject();
        });
        EXPECT_EQ(field, "Орлов") << i;
        EXPECT_TRUE(Table().IsRowSelected(0));
    }
}

TEST_F(ClientDialogsTest, KeysF1F2F3OpenTheirDialogs) {
    const std::pair<Qt::Key, const char*> keys[] = {
        {Qt::Key_F1, "IDD_CLIENT_INPUT"},
        {Qt::Key_F2, "IDD_CLIENT_DELETE"},
        {Qt::Key_F3, "IDD_CLIENT_SEARCH"},
    };
    for (const auto& entry : keys) {
        const Qt::Key key = entry.first;
        QString opened;
        // The key is pressed from inside the driver, because it opens a modal dialog and does not
        // return until that dialog is closed.
        DriveModalDialog([&] { Press(key); },
                         [&](QDialog& dialog) { opened = dialog.objectName(); });
        EXPECT_EQ(opened, entry.second);
    }
}

TEST_F(ClientDialogsTest, AboutBoxShowsPictureAndCreditsAndClosesWithOkEnterOrEsc) {
    // Three keys end the box. Space works because the OK button has the keyboard from the start,
    // which is checked below.
    const std::function<void(QDialog&)> ways[] = {
        [](QDialog&) { Press(Qt::Key_Return); },
        [](QDialog&) { Press(Qt::Key_Escape); },
        [](QDialog&) { Press(Qt::Key_Space); },
    };
    for (const auto& way : ways) {
        EXPECT_TRUE(RunDialog(ID_APP_ABOUT, [&](QDialog& dialog) {
            EXPECT_EQ(dialog.objectName(), "IDD_ABOUTBOX");
            EXPECT_EQ(dialog.windowTitle(), "О программе...");
            EXPECT_EQ(dialog.parentWidget(), Frame());
            // The box has no close button and no system menu in its title bar, unlike the client
            // dialogs.
            EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
            EXPECT_FALSE(dialog.windowFlags() & Qt::WindowSystemMenuHint);
            EXPECT_EQ(FocusName(), "IDOK");
            const auto* picture = dialog.findChild<QLabel*>("IDB_ABOUT_PICTURE");
            EXPECT_EQ(picture->pixmap().size(), QSize(66, 66));
            bool credits = false;
            // The credits are recognised by their shape, a label of exactly six lines, so that
            // their wording can change without touching this test.
            for (const QLabel* label : dialog.findChildren<QLabel*>()) {
                credits = credits || label->text().split('\n').size() == 6;
            }
            EXPECT_TRUE(credits);
            way(dialog);
        }));
    }
}

// Every text and field fits in its control, whatever the font's size.
void ExpectNothingClipped(QWidget& dialog) {
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        // A hidden or empty label has nothing to clip, and its size need not make sense.
        if (label->text().isEmpty() || !label->isVisibleTo(&dialog)) {
            continue;
        }
        const QFontMetrics metrics(label->font());
        for (const QString& line : label->text().split('\n')) {
            // A label that wraps breaks at spaces, so no single word may be wider than the label:
            // a longer word would be cut whatever the height.
            for (const QString& word : line.split(' ', Qt::SkipEmptyParts)) {
                EXPECT_LE(metrics.horizontalAdvance(word), label->contentsRect().width())
                    << word.toStdString();
            }
        }
        // For a label that wraps, the height needed depends on the width it really got, so the
        // size hint is used only for the others.
        const int needed =
            label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        EXPECT_GE(label->height(), needed) << label->text().toStdString();
        // A label that does not wrap needs room for its longest line, not just for its longest
        // word.
        if (!label->wordWrap()) {
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        }
    }
    for (const QWidget* control : dialog.findChildren<QWidget*>()) {
        if (!control->isVisibleTo(&dialog)) {
            continue;
        }
        if (qobject_cast<const QPushButton*>(control) || qobject_cast<const QLineEdit*>(control)) {
            // A line edit scrolls its text, so its smallest sensible width is enough, but neither
            // a button nor a field may be lower than its font needs.
            EXPECT_GE(control->width(), control->minimumSizeHint().width());
            EXPECT_GE(control->height(), control->sizeHint().height());
        }
        EXPECT_TRUE(dialog.rect().contains(control->geometry()))
            << control->objectName().toStdString();
    }
}

TEST(ClientDialogsLayoutTest, NothingIsClippedAndTheProportionsAreTheTemplates) {
    // The application object has to exist before its font is read and before any dialog is made.
    CQuendoApp& app = TestApp();
    // The font belongs to the whole application, so it is put back at the end for the tests that
    // run after this one.
    const QFont original = QApplication::font();
    CQuendoDoc document;
    CQuendoDoc document2; // its dialogs have a sixth field, the БИК, a row more
    document2.Table().SetFormat(ClientFormat::Two);
    // The usual size, a very small one and a very large one: the dialogs must grow and shrink with
    // the font.
    for (const int pointSize : {original.pointSize(), 7, 20}) {
        QFont font = original;
        font.setPointSize(pointSize);
        QApplication::setFont(font);
        struct Case {
            // A function and not a finished dialog, because the dialog has to be built after the
            // font is set in order to take its size from it.
            std::function<QDialog*()> make;
            double width;
            double height;
        };
        // Width and height matter only as a proportion. The input dialog's 227 by 161 is a ratio
        // of about 1.41, and the real window may lie within a fifth of that, from about 1.13 to
        // 1.69. The format-2 dialog is taller by the row of the БИК.
        const Case cases[] = {
            {[&] { return new CClientInputDialog(nullptr, document); }, 227, 161},
            {[&] { return new CClientInputDialog(nullptr, document2); }, 227, 181},
            {[&] { return new CClientDeleteDialog(nullptr, document); }, 217, 89},
            {[&] { return new CClientSearchDialog(nullptr, document); }, 187, 95},
            {[] { return new CAboutDialog(nullptr); }, 235, 93},
        };
        for (const Case& c : cases) {
            // The dialogs have no parent that would delete them, so the pointer does it at the end
            // of each turn.
            std::unique_ptr<QDialog> dialog(c.make());
            dialog->show();
            // The layout is measured once the window is really on the screen, when the controls
            // have their final sizes.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
            SCOPED_TRACE(dialog->objectName().toStdString() + " at " + std::to_string(pointSize) +
                         " points");
            ExpectNothingClipped(*dialog);
            const double ratio = dialog->width() / double(dialog->height());
            EXPECT_NEAR(ratio / (c.width / c.height), 1.0, 0.2)
                << dialog->width() << "x" << dialog->height();
            // Equal limits mean that the user cannot resize the dialog, so what fits now goes on
            // fitting.
            EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
        }
    }
    QApplication::setFont(original);
    // The application is needed for its existence alone; the cast marks the variable as used.
    static_cast<void>(app);
}

TEST(ClientDialogsLayoutTest, SearchDialogOpensInTheMiddleOfTheScreen) {
    TestApp();
    CQuendoDoc document;
    CClientSearchDialog dialog(nullptr, document);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QPoint middle = dialog.screen()->availableGeometry().center();
    // Compares the centre of the whole window, title bar included, with that of the screen area
    // left free by panels. Two pixels in all, across and down together, allow for halves lost when
    // sizes are odd.
    EXPECT_LE((dialog.frameGeometry().center() - middle).manhattanLength(), 2);
}

} // namespace
