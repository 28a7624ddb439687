// SPDX-License-Identifier: GPL-3.0-or-later
// The duplicates window on the running program: the lanes, the preset values, a merge as one
// step of the history, and "Объединить все одинаковые" leaving every other group alone.
#include "dialogs/DuplicatesDialog.h"
#include "Resource.h"
#include "ShellTestSupport.h"
#include "app/MainFrm.h"
#include "document/QuendoDoc.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QUndoStack>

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

} // namespace
