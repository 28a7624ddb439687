// SPDX-License-Identifier: GPL-3.0-or-later
// The duplicates window on the running program: the lanes, the preset values, a merge as one
// step of the history, and "Объединить все одинаковые" leaving every other group alone.
#include "dialogs/DuplicatesDialog.h"
#include "Resource.h"
#include "ShellTestSupport.h"
#include "app/MainFrm.h"
#include "document/QuendoDoc.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

namespace {

class DuplicatesDialogTest : public ShellTest {
protected:
    QPushButton* Button(CDuplicatesDialog& dialog, const QString& text) const {
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text() == text) {
                return button;
            }
        }
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
    // The lane box and the five value boxes, in that order.
    std::vector<QComboBox*> Boxes(CDuplicatesDialog& dialog) const {
        const QList<QComboBox*> boxes = dialog.findChildren<QComboBox*>();
        return {boxes.begin(), boxes.end()};
    }
    QString Count(CDuplicatesDialog& dialog) const {
        return dialog.findChildren<QLabel*>().front()->text();
    }
    // The window up and taking the keys, as a person finds it.
    static bool ShowActive(CDuplicatesDialog& dialog) {
        dialog.show();
        dialog.activateWindow();
        return QTest::qWaitFor([&] {
            return QApplication::activeWindow() == &dialog &&
                   dialog.isAncestorOf(QApplication::focusWidget());
        });
    }
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    // Tab until target has the focus; false when a round of every control did not reach it.
    static bool TabTo(const QWidget* target) {
        for (int i = 0; i < 30 && QApplication::focusWidget() != target; ++i) {
            Press(Qt::Key_Tab);
        }
        return QApplication::focusWidget() == target;
    }

    void SetUp() override {
        ShellTest::SetUp();
        // Two 5s, two 9s, three Орлов Юрий in either word order, three accounts 3.
        AddClients(Table(), {{"5", "Борисов", "Уфа", "7", "1999"},
                             {"9", "Орлов Юрий", "Омск", "3", "2001"},
                             {"5", "Васильев", "Уфа", "8", "1999"},
                             {"4", "Орлов Юрий", "Омск", "3", "2001"},
                             {"9", "юрий орлов", "Тверь", "3", "2001"}});
        Table().SelectRow(2); // a mark goes with its row and comes back with the undo
        Doc().SetModifiedFlag(false);
    }
};

TEST_F(DuplicatesDialogTest, TheCommandIsInTheEditMenuWithItsTexts) {
    QAction* action = Frame().Action(ID_EDIT_FIND_DUPLICATES);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), "&Найти двойников...");
    EXPECT_EQ(action->toolTip(), "Двойники");
    EXPECT_EQ(action->statusTip(), "Найти клиентов, которые могут быть записаны дважды");
}

TEST_F(DuplicatesDialogTest, AMergeKeepsTheChosenValuesAsOneStep) {
    const ClientRows before = RowsOf(Table());
    CDuplicatesDialog dialog(&Frame(), Doc());
    // By name first: the three Орлов Юрий rows, whatever the word order.
    EXPECT_EQ(Count(dialog), "Найдено групп: 1, клиентов в них: 3");
    Boxes(dialog)[0]->setCurrentIndex(0); // by number: 5 and 5, then 9 and 9
    EXPECT_EQ(Count(dialog), "Найдено групп: 2, клиентов в них: 4");
    auto* rows = dialog.findChild<QTableWidget*>();
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(rows->item(1, 1)->text(), "Васильев");
    // Each name once: the longer one; the accounts as long: the earlier row's.
    const std::vector<QComboBox*> boxes = Boxes(dialog);
    EXPECT_EQ(boxes[2]->currentText(), "Васильев");
    EXPECT_EQ(boxes[4]->currentText(), "7");
    boxes[4]->setCurrentIndex(boxes[4]->findText("8"));
    Button(dialog, "Объединить")->click();
    EXPECT_EQ(RowsOf(Table()), (ClientRows{{"5", "Васильев", "Уфа", "8", "1999"},
                                           {"9", "Орлов Юрий", "Омск", "3", "2001"},
                                           {"4", "Орлов Юрий", "Омск", "3", "2001"},
                                           {"9", "юрий орлов", "Тверь", "3", "2001"}}));
    // The next group now: the two 9s.
    EXPECT_EQ(Count(dialog), "Найдено групп: 1, клиентов в них: 2");
    EXPECT_EQ(rows->item(0, 0)->text(), "9");
    EXPECT_EQ(Frame().Action(ID_EDIT_UNDO)->text(), "&Отменить объединение 2 клиентов");
    Button(dialog, "Пропустить")->click();
    EXPECT_FALSE(Button(dialog, "Объединить")->isEnabled());
    dialog.reject();
    Doc().UndoStack().undo();
    EXPECT_EQ(RowsOf(Table()), before);
    EXPECT_TRUE(Table().IsRowSelected(2));
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(DuplicatesDialogTest, MergeAllIdenticalTouchesOnlyIdenticalGroups) {
    const ClientRows before = RowsOf(Table());
    AddClients(Table(), {before[0]});
    CDuplicatesDialog dialog(&Frame(), Doc());
    Boxes(dialog)[0]->setCurrentIndex(2); // by account: two 7s alike, and three 3s that are not
    EXPECT_EQ(Count(dialog), "Найдено групп: 2, клиентов в них: 5");
    Button(dialog, "Объединить все одинаковые")->click();
    EXPECT_EQ(RowsOf(Table()), before);
    EXPECT_EQ(Count(dialog), "Найдено групп: 1, клиентов в них: 3");
    EXPECT_EQ(Frame().Action(ID_EDIT_UNDO)->text(), "&Отменить объединение одинаковых клиентов");
    Button(dialog, "Объединить все одинаковые")->click();
    EXPECT_EQ(Doc().UndoStack().count(), 1);
    Doc().UndoStack().undo();
    EXPECT_EQ(RowsOf(Table()), Joined(before, {before[0]}));
}

// A search held up until its progress box is cancelled runs beside the window's thread, and the
// cancel leaves the clients and their history as they were.
TEST_F(DuplicatesDialogTest, CancelStopsTheSearchOnItsOwnThread) {
    const ClientRows before = RowsOf(Table());
    std::atomic<bool> holdUp{false};
    std::thread::id searcher;
    const auto find = [&](const ClientTable& table, DuplicateLane lane,
                          const DuplicateProgress& progress) -> std::optional<DuplicateGroups> {
        searcher = std::this_thread::get_id();
        for (int i = 0; holdUp && i < 60000; ++i) {
            if (!progress(0.5)) {
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return FindDuplicates(table, lane, progress);
    };
    CDuplicatesDialog dialog(&Frame(), Doc(), find);
    EXPECT_EQ(Count(dialog), "Найдено групп: 1, клиентов в них: 3");
    EXPECT_NE(searcher, std::this_thread::get_id());
    holdUp = true;
    {
        BoxCanceller person;
        Boxes(dialog)[0]->setCurrentIndex(0);
        EXPECT_EQ(person.label, "Поиск двойников...");
        EXPECT_EQ(person.owner, &dialog);
    }
    EXPECT_EQ(Count(dialog), "Поиск прерван");
    EXPECT_EQ(dialog.findChild<QTableWidget*>()->rowCount(), 0);
    EXPECT_FALSE(Button(dialog, "Объединить")->isEnabled());
    EXPECT_FALSE(Button(dialog, "Объединить все одинаковые")->isEnabled());
    EXPECT_EQ(RowsOf(Table()), before);
    EXPECT_TRUE(Table().IsRowSelected(2));
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Doc().UndoStack().count(), 0);
    holdUp = false; // the next lane chosen is searched in full
    Boxes(dialog)[0]->setCurrentIndex(2);
    EXPECT_EQ(Count(dialog), "Найдено групп: 1, клиентов в них: 3");
}

TEST_F(DuplicatesDialogTest, TabReachesEveryControl) {
    CDuplicatesDialog dialog(&Frame(), Doc());
    ASSERT_TRUE(ShowActive(dialog));
    std::set<QWidget*> reached;
    for (int i = 0; i < 30; ++i) {
        reached.insert(QApplication::focusWidget());
        Press(Qt::Key_Tab);
    }
    std::vector<QWidget*> controls{dialog.findChild<QTableWidget*>()};
    for (QComboBox* box : Boxes(dialog)) {
        controls.push_back(box);
    }
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        controls.push_back(button);
    }
    ASSERT_EQ(controls.size(), 11U); // the rows, the lane and five values, four buttons
    for (QWidget* control : controls) {
        EXPECT_TRUE(reached.count(control) == 1)
            << control->metaObject()->className() << " "
            << control->property("text").toString().toStdString();
    }
}

// A person at the keyboard: a lane by arrow keys, a value by arrow keys, Enter merges, the
// buttons by Tab and Space, Esc closes; each merge is one step that undo takes back alone.
TEST_F(DuplicatesDialogTest, TheWindowWorksFromTheKeyboard) {
    const ClientRows before = RowsOf(Table());
    AddClients(Table(), {before[0]});
    CDuplicatesDialog dialog(&Frame(), Doc());
    ASSERT_TRUE(ShowActive(dialog));
    const std::vector<QComboBox*> boxes = Boxes(dialog);
    ASSERT_TRUE(TabTo(boxes[0]));
    Press(Qt::Key_Up); // the same number: 5, 5 and 5; then 9 and 9
    EXPECT_EQ(Count(dialog), "Найдено групп: 2, клиентов в них: 5");
    ASSERT_TRUE(TabTo(boxes[4]));
    EXPECT_EQ(boxes[4]->currentText(), "7"); // two of three rows hold 7
    Press(Qt::Key_Down);
    EXPECT_EQ(boxes[4]->currentText(), "8");
    Press(Qt::Key_Return);
    EXPECT_EQ(Table().GetRowCount(), 4);
    EXPECT_EQ(RowsOf(Table())[0], (std::vector<std::string>{"5", "Борисов", "Уфа", "8", "1999"}));
    EXPECT_EQ(Count(dialog), "Найдено групп: 1, клиентов в них: 2");
    ASSERT_TRUE(TabTo(Button(dialog, "Пропустить")));
    Press(Qt::Key_Space);
    EXPECT_FALSE(Button(dialog, "Объединить")->isEnabled());
    // Back to the same account: the three 3s, none alike, so nothing is identical to merge.
    ASSERT_TRUE(TabTo(boxes[0]));
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    EXPECT_EQ(Count(dialog), "Найдено групп: 1, клиентов в них: 3");
    ASSERT_TRUE(TabTo(Button(dialog, "Объединить все одинаковые")));
    Press(Qt::Key_Space);
    EXPECT_EQ(Table().GetRowCount(), 4);
    Press(Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Table().GetRowCount(), 4); // closing keeps the merge
    Frame().Action(ID_EDIT_UNDO)->trigger();
    RunTriggeredCommands();
    EXPECT_EQ(RowsOf(Table()), Joined(before, {before[0]}));
    EXPECT_FALSE(Frame().Action(ID_EDIT_UNDO)->isEnabled());
}

} // namespace
