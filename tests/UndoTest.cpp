// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientTable.h"
#include "Cp1251.h"
#include "Resource.h"
#include "ShellTestSupport.h"
#include "app/MainFrm.h"
#include "app/Quendo.h"
#include "document/QuendoDoc.h"
#include "view/QuendoView.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QStatusBar>
#include <QUndoStack>

#include <functional>
#include <string>
#include <vector>

namespace {

// Every cell's bytes and every row's mark, in order: what an undo must give back exactly.
std::vector<std::string> Snapshot(const ClientTable& table) {
    // A marked row's line starts with a star and every cell ends with a bar, so a moved mark, a
    // cell such as 007 rewritten as 7, or a changed row order each make two snapshots differ.
    std::vector<std::string> rows;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        std::string line = table.IsRowSelected(row) ? "*" : " ";
        for (int column = 0; column < ClientTable::kCellCount; ++column) {
            line += table.GetCellText(row, column);
            line += '|';
        }
        rows.push_back(line);
    }
    return rows;
}

// Starts each test with four clients, the second and fourth marked, an empty undo stack and a
// clean document. Two clients share number 5 and one name begins with a small letter, which the
// delete, merge, sort and duplicate tests rely on.
class UndoTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // "007" is no number a file gives back; only the seed's own table commands make one.
        AddClients(Table(), {{"5", "Борисов", "Уфа", "007", "1999"},
                             {"9", "алексеев", "Омск", "3", "2001"},
                             {"5", "Васильев", "Тверь", "1", "0"},
                             {"007", "Абрамов", "Сочи", "12", "2024"}});
        Table().SelectRow(1);
        Table().SelectRow(3);
        // The rows and marks went straight into the table and left no undo step, so with the flag
        // cleared here a test can expect its first change to be step 1.
        Doc().SetModifiedFlag(false);
    }

    QUndoStack& Stack() const { return Doc().UndoStack(); }
    QString StatusText() const { return Frame().statusBar()->currentMessage(); }
};

// Runs each change on the same seed rows: do, undo, redo, and then put everything back for the
// next case. The step texts also fix how the Undo and Redo items read.
TEST_F(UndoTest, EveryKindOfStepUndoesExactlyAndRedoes) {
    struct Case {
        const char* step; // as the Undo item names it
        std::function<void()> change;
    };
    const Case cases[] = {
        {"ввод клиента 17",
         [&] {
             Doc().AddClient({"17", "Новиков", "Сочи", "900", "2009"});
         }},
        {"удаление 2 клиентов", [&] { Doc().DeleteClient("5"); }},
        {"удаление 2 клиентов", [&] { Doc().DeleteSelectedClients(); }},
        {"изменение клиента 8",
         [&] {
             // The step is named by the new number 8, not by the 9 the row had.
             Doc().EditClient(1, {"8", "Алексеев", "Омск", "3", "2001"});
         }},
        {"сортировку по «№ Клиента»", [&] { Doc().SortClients(0); }},
        {"сортировку по «ФИО Клиента»", [&] { Doc().SortClients(1); }},
        {"сортировку по «Расчётный счёт»", [&] { Doc().SortClients(3); }},
        {"объединение 2 клиентов",
         [&] {
             // Rows 0 and 2 are the two clients numbered 5; the given cells are those of the one
             // client they become.
             Doc().MergeClients(std::vector<int>{0, 2}, {"5", "x", "y", "1", "1999"});
         }},
        {"импорт 2 клиентов", [&] {
             Doc().AppendClients({{"1", "a", "", "", ""}, {"2", "b", "", "", ""}},
                                 "импорт 2 клиентов");
         }}};
    for (const Case& c : cases) {
        const std::vector<std::string> before = Snapshot(Table());
        c.change();
        const std::vector<std::string> after = Snapshot(Table());
        // A change that left the table alone would make the undo checks below pass without proving
        // anything.
        ASSERT_NE(after, before) << c.step;
        ASSERT_EQ(Stack().count(), 1) << c.step;
        EXPECT_EQ(Frame().Action(ID_EDIT_UNDO)->text(), QString("&Отменить ") + c.step);
        EXPECT_TRUE(Doc().IsModified()) << c.step;

        Trigger(ID_EDIT_UNDO);
        // Undo has to bring back bytes and not just values: a sort can turn the account 007 into
        // 7, and 007 must return.
        EXPECT_EQ(Snapshot(Table()), before) << c.step;
        EXPECT_FALSE(Doc().IsModified()) << c.step;
        EXPECT_EQ(Frame().Action(ID_EDIT_REDO)->text(), QString("Пов&торить ") + c.step);
        EXPECT_FALSE(Frame().Action(ID_EDIT_UNDO)->isEnabled()) << c.step;

        Trigger(ID_EDIT_REDO);
        EXPECT_EQ(Snapshot(Table()), after) << c.step;
        // The undo restores the seed rows for the next case; clear alone would drop the command
        // and leave the changed table behind.
        Stack().undo();
        Stack().clear();
    }
}

// The window follows the format both ways, and undo gives back the very file that was opened.
TEST_F(UndoTest, AConversionIsOneStepThatUndoesToTheOpenedFile) {
    const QString file = MakeFile("f1.qdo", {{"5", "Борисов", "Уфа", "-1", "0"},
                                             {"9", "алексеев", "Омск", "3", "2001"},
                                             {"7", "Абрамов", "", "0", "1999"}});
    ASSERT_TRUE(App().OpenDocumentFile(file));
    // Two cells change: account -1 becomes 4294967295, its value as an unsigned 32-bit number, and
    // date 0 becomes empty. The account 0 stays as it is.
    const ClientRows converted = {{"5", "Борисов", "Уфа", "4294967295", ""},
                                  {"9", "алексеев", "Омск", "3", "2001"},
                                  {"7", "Абрамов", "", "0", "1999"}};
    const auto expectFormat = [&](ClientFormat format, const char* pane, int columns) {
        EXPECT_EQ(Table().Format(), format);
        EXPECT_EQ(Frame().FormatPane()->text(), pane);
        EXPECT_EQ(View().model()->columnCount(), columns);
    };
    ASSERT_EQ(Doc().ConvertFormat(ClientFormat::Two), std::nullopt);
    EXPECT_EQ(Doc().ConvertFormat(ClientFormat::Two), std::nullopt); // already: no second step
    EXPECT_EQ(Stack().count(), 1);
    EXPECT_EQ(Frame().Action(ID_EDIT_UNDO)->text(), "&Отменить перевод в формат 2");
    EXPECT_EQ(RowsOf(Table()), converted);
    expectFormat(ClientFormat::Two, "Формат 2", 6);
    EXPECT_TRUE(Doc().IsModified());

    Trigger(ID_EDIT_UNDO);
    expectFormat(ClientFormat::One, "Формат 1", 5);
    EXPECT_FALSE(Doc().IsModified());
    m_prompts.saveNames.push_back(m_home.Path("back.qdo"));
    ASSERT_TRUE(Doc().OnFileSaveAs());
    // Equal bytes mean the -1 and the date 0 came back from the undo, not 4294967295 and an empty
    // date.
    EXPECT_EQ(ReadBytes(m_home.Path("back.qdo")), ReadBytes(file));

    Trigger(ID_EDIT_REDO);
    EXPECT_EQ(RowsOf(Table()), converted);
    expectFormat(ClientFormat::Two, "Формат 2", 6);
    // The account that came of -1 no longer fits format 1.
    const auto refusal = Doc().ConvertFormat(ClientFormat::One);
    ASSERT_TRUE(refusal.has_value());
    // 4294967295 is above 2147483647, so converting back is refused, though undoing the first
    // conversion worked.
    EXPECT_EQ(ConversionRefusalText(*refusal, ClientFormat::One),
              "Список нельзя перевести в формат 1: клиент в строке 1: расчётный счёт больше "
              "2147483647.");
    EXPECT_EQ(Stack().count(), 1);
}

TEST_F(UndoTest, ARefusedConversionChangesNothing) {
    AddClients(Table(), {{"1", "Ершов", "", "0", "12345"},
                         {"2", "Жуков", "", "0", "20000"},
                         {"3", "Зотов", "", "0", "99999"}});
    const std::vector<std::string> before = Snapshot(Table());
    const auto refusal = Doc().ConvertFormat(ClientFormat::Two);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(ConversionRefusalText(*refusal, ClientFormat::Two),
              "Список нельзя перевести в формат 2: клиент в строке 5: дата заключения договора "
              "12345 не год от 1 до 9999. Ещё 2 клиента не помещаются.");
    EXPECT_EQ(Snapshot(Table()), before);
    EXPECT_EQ(Table().Format(), ClientFormat::One);
    EXPECT_FALSE(Stack().canUndo());
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(UndoTest, TheViewShowsTheRestoredSelection) {
    Doc().DeleteSelectedClients();
    EXPECT_FALSE(View().selectionModel()->hasSelection());
    Stack().undo();
    const QModelIndexList rows = View().selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 2);
    // The order of selectedRows does not matter to the sum: among four rows only 1 and 3 are two
    // different rows adding up to 4.
    EXPECT_EQ(rows[0].row() + rows[1].row(), 1 + 3);

    // A delete that takes one of two selected rows leaves the other one selected.
    Doc().DeleteClient("9");
    const QModelIndexList left = View().selectionModel()->selectedRows();
    ASSERT_EQ(left.size(), 1);
    // Row 3 moved up to 2 when row 1 went.
    EXPECT_EQ(left[0].row(), 2);
    EXPECT_TRUE(Table().IsRowSelected(2));
}

TEST_F(UndoTest, ChangesThatChangeNothingAreNoStep) {
    Doc().DeleteClient("404");
    Doc().EditClient(1, {"9", "алексеев", "Омск", "3", "2001"});
    Doc().SortClients(4);
    Doc().SortClients(4); // sorted already
    // The one step is the first sort by date; the unknown number, the edit to equal cells and the
    // second sort added none.
    ASSERT_EQ(Stack().count(), 1);
    Stack().undo();
    Table().SelectRow(0); // a mark alone is no change to undo
    // The undone sort is still held for redo, so the count stays 1.
    EXPECT_EQ(Stack().count(), 1);
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(UndoTest, DeleteSelectedAfterASortTakesTheRowsShown) {
    Doc().SortClients(1); // marks stay with positions: rows 1 and 3 are now алексеев, Васильев
    // The order is now Абрамов, алексеев, Борисов, Васильев, letter case ignored, so Абрамов,
    // marked before the sort, stays.
    EXPECT_EQ(Doc().DeleteSelectedClients(), 2);
    // Борисов travelled down, so its account comes back rewritten.
    EXPECT_EQ(RowsOf(Table()), (ClientRows{{"007", "Абрамов", "Сочи", "12", "2024"},
                                           {"5", "Борисов", "Уфа", "7", "1999"}}));
    EXPECT_EQ(StatusText(), "Удалено клиентов: 2");
    EXPECT_EQ(Frame().Action(ID_EDIT_UNDO)->text(), "&Отменить удаление 2 клиентов");
}

TEST_F(UndoTest, TheCleanPointIsTheStateLastSaved) {
    Doc().AddClient({"17"});
    m_prompts.saveNames.push_back(m_home.Path("a.qdo"));
    ASSERT_TRUE(Doc().OnFileSaveAs());
    EXPECT_FALSE(Frame().isWindowModified());
    // Saving moved the clean point to after the added client, so going back to the list as it was
    // before counts as a change.
    Stack().undo();
    EXPECT_TRUE(Frame().isWindowModified());
    Stack().redo();
    EXPECT_FALSE(Frame().isWindowModified());
    EXPECT_TRUE(Frame().close()); // nothing to ask
    EXPECT_TRUE(m_prompts.questions.isEmpty());
}

TEST_F(UndoTest, NewAndOpenStartWithNoHistory) {
    const QString file = MakeFile("b.qdo", {{"1", "Абрамов", "", "0", "0"}});
    Doc().SortClients(1);
    // The sort left unsaved changes, so opening asks whether to save; without this answer the
    // dialog would fail the test.
    m_prompts.answers.push_back(DocumentUser::Answer::No);
    ASSERT_TRUE(App().OpenDocumentFile(file));
    EXPECT_FALSE(Stack().canUndo());
    Doc().SortClients(1); // one row: nothing to sort
    Doc().AddClient({"2"});
    m_prompts.answers.push_back(DocumentUser::Answer::No);
    App().OnFileNew();
    EXPECT_FALSE(Stack().canUndo());
    EXPECT_FALSE(Frame().Action(ID_EDIT_UNDO)->isEnabled());
    EXPECT_EQ(Frame().Action(ID_EDIT_UNDO)->text(), "&Отменить");
}

TEST_F(UndoTest, ADuplicateNumberIsNoticedAndStillAdded) {
    ASSERT_TRUE(Doc().AddClient({"9", "Новиков"}).changed);
    EXPECT_EQ(Table().GetRowCount(), 5);
    EXPECT_EQ(StatusText(), "Внимание: номер 9 уже есть у клиента в строке 2");
    Doc().EditClient(3, {"5", "Абрамов"});
    // Rows 0 and 2 both hold 5; the notice names the first.
    EXPECT_EQ(StatusText(), "Внимание: номер 5 уже есть у клиента в строке 1");
    // A merge keeps a number as an edit does; Васильев's 5 moves up to line 2.
    Doc().MergeClients(std::vector<int>{0, 1}, {"5", "Борисов", "Уфа", "007", "1999"});
    EXPECT_EQ(StatusText(), "Внимание: номер 5 уже есть у клиента в строке 2");
}

TEST_F(UndoTest, AStepAsBigAsTheTableClearsTheHistory) {
    // Gives the history a step, so that clearing it below can be seen.
    Doc().AddClient({"17"});
    {
        ClientTable::Batch batch(Table());
        for (int i = 0; i < 40000; ++i) {
            Table().AppendRow({std::to_string(i), "Иванов Иван Иванович", "Москва", "1", "2"});
            Table().SelectRow(Table().GetRowCount() - 1);
        }
    }
    Doc().DeleteSelectedClients();
    // Of 40005 rows the two seed marks and the 40000 new ones go.
    EXPECT_EQ(Table().GetRowCount(), 3);
    EXPECT_FALSE(Stack().canUndo());
    EXPECT_EQ(StatusText(), "История отмены очищена: не хватает памяти");
    // Having no step left to undo must not count as clean: the deletion is not saved.
    EXPECT_TRUE(Doc().IsModified());

    // A small step afterwards is kept again.
    Table().SelectRow(0);
    Doc().DeleteSelectedClients();
    EXPECT_TRUE(Stack().canUndo());
}

TEST_F(UndoTest, EditAndDeleteSelectedFollowTheSelection) {
    EXPECT_TRUE(Frame().Action(ID_CLIENT_EDIT)->isEnabled());
    // The selection is cleared through the view and set again through the table; the menu items
    // must follow both.
    View().clearSelection();
    EXPECT_FALSE(Frame().Action(ID_CLIENT_EDIT)->isEnabled());
    EXPECT_FALSE(Frame().Action(ID_CLIENT_DELETE_SELECTED)->isEnabled());
    Table().SelectRow(2);
    EXPECT_TRUE(Frame().Action(ID_CLIENT_DELETE_SELECTED)->isEnabled());
    EXPECT_EQ(View().EditRow(), 2);
}

} // namespace
