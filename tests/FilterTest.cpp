// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientCommands.h"
#include "ClientMatch.h"
#include "ClientTable.h"
#include "ShellTestSupport.h"
#include "app/MainFrm.h"
#include "app/Quendo.h"
#include "document/QuendoDoc.h"
#include "view/ClientListModel.h"
#include "view/FilterLine.h"
#include "view/QuendoView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QTest>

#include <map>

namespace {

// Checks the filter line of the client list: which clients it shows, how the count in the status
// bar follows, and what commands do to hidden rows. Tests type into the line or change the table,
// then read the numbers the list shows. Two row numberings run side by side: the table counts
// every client, the model and its selection only the shown ones, so shown row 1 may be table row
// 3. Marks are kept in the table, so hiding a client does not clear them. Deleting the selection
// acts on shown rows, while sorting and saving take the whole table.
const ClientRows kClients = {{"1", "Иванов Пётр", "Омск, ул. Ленина 1", "40817", "1999"},
                             {"2", "Сидоров Иван", "Тверь", "40702", "2001"},
                             {"3", "Петров Олег", "Уфа, Иванова 3", "40817", "2005"},
                             {"4", "Ёлкин Семён", "Омск", "40500", "1987"},
                             {"5", "Гусев Лев", "Москва", "40817", "2010"}};

class FilterTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The tests check focus and send keys, so the window has to be active before they begin.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
        AddClients(Table(), kClients);
        // The five clients count as the starting state, so a later IsModified tells only what the
        // test itself did.
        Doc().SetModifiedFlag(false);
    }

    FilterLine& Line() const { return *View().GetFilterLine(); }
    ClientListModel& Model() const { return View().Model(); }
    QString Status() const { return Frame().findChild<QLabel*>("CountPane")->text(); }
    // Empties the line before typing, so a second call replaces the text instead of adding to it.
    void Filter(const QString& text) const {
        Trigger(ID_CLIENT_FILTER);
        Line().clear();
        TypeInto(&Line(), text);
    }
    // The numbers of the clients the list shows, top to bottom.
    std::vector<std::string> ShownNumbers() const {
        std::vector<std::string> numbers;
        for (int row = 0; row < Model().rowCount(); ++row) {
            numbers.push_back(Model().index(row, 0).data().toString().toStdString());
        }
        return numbers;
    }
    // What the add dialog does with its five entries.
    void Add(const ClientEntries& entries) const { ASSERT_TRUE(Doc().AddClient(entries).changed); }
    // What the search dialog does with the rows it finds: each selected.
    void SearchAndSelect(std::string_view number) const {
        for (const records::FoundClient& found : records::SearchClient(Table(), number)) {
            Table().SelectRow(found.row);
        }
    }
    // Here row counts the shown rows; for a table row ask Table().IsRowSelected.
    bool ShownSelected(int row) const { return View().selectionModel()->isRowSelected(row, {}); }
};

TEST_F(FilterTest, TypingShowsTheMatchingClientsAndEscShowsAllAgain) {
    EXPECT_FALSE(Line().isVisible());
    Trigger(ID_CLIENT_FILTER);
    EXPECT_TRUE(Line().isVisible());
    EXPECT_TRUE(Line().hasFocus());
    EXPECT_EQ(Line().placeholderText(), "Отбор: часть номера, ФИО, адреса, счёта или года");
    EXPECT_TRUE(Line().isClearButtonEnabled());
    EXPECT_EQ(Status(), "Клиентов: 5");

    TypeInto(&Line(), "и");
    EXPECT_EQ(ShownNumbers(), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(Status(), "Показано 4 из 5");
    // TypeInto adds to what the line holds, so the text is now иван. It is found in the names of
    // clients 1 and 2 and in the address of client 3. With омск added both words must match, each
    // in a field of its own, which leaves client 1.
    TypeInto(&Line(), "ван");
    EXPECT_EQ(ShownNumbers(), (std::vector<std::string>{"1", "2", "3"}));
    TypeInto(&Line(), " омск");
    EXPECT_EQ(ShownNumbers(), (std::vector<std::string>{"1"}));
    EXPECT_EQ(Status(), "Показано 1 из 5");
    // Four backspaces take омск away and leave the blank, which must not count as a word to match.
    QTest::keyClick(&Line(), Qt::Key_Backspace);
    QTest::keyClick(&Line(), Qt::Key_Backspace);
    QTest::keyClick(&Line(), Qt::Key_Backspace);
    QTest::keyClick(&Line(), Qt::Key_Backspace);
    EXPECT_EQ(Line().text(), "иван ");
    EXPECT_EQ(ShownNumbers(), (std::vector<std::string>{"1", "2", "3"}));
    // Case, ё as е, a number as its text.
    Line().setText("ЕЛКИН");
    EXPECT_EQ(ShownNumbers(), (std::vector<std::string>{"4"}));
    // The digits are found inside the year 1987 of client 4.
    Line().setText("98");
    EXPECT_EQ(ShownNumbers(), (std::vector<std::string>{"4"}));
    Line().setText("日本");
    EXPECT_TRUE(ShownNumbers().empty());
    EXPECT_EQ(Status(), "Показано 0 из 5");
    // Blanks alone hold no word, so the whole list comes back, unlike a word that matches nobody.
    Line().setText("   ");
    EXPECT_EQ(Model().rowCount(), 5);

    Line().setText("омск");
    // A message, as a menu prompt is, covers the message pane for a while, not the count.
    Frame().statusBar()->showMessage("Подсказка");
    EXPECT_FALSE(Frame().findChild<QLabel*>("MessagePane")->isVisible());
    EXPECT_TRUE(Frame().findChild<QLabel*>("CountPane")->isVisible());
    EXPECT_EQ(Status(), "Показано 2 из 5");
    Frame().statusBar()->clearMessage();
    EXPECT_EQ(Frame().findChild<QLabel*>("MessagePane")->text(), "Готово");

    QTest::keyClick(&Line(), Qt::Key_Escape);
    EXPECT_FALSE(Line().isVisible());
    EXPECT_EQ(Line().text(), "");
    EXPECT_TRUE(View().hasFocus());
    EXPECT_EQ(Model().rowCount(), 5);
    EXPECT_EQ(Status(), "Клиентов: 5");
    EXPECT_FALSE(Doc().IsModified()) << "filtering is no change to save";
}

// The count stands in its own field whatever the list goes through: rows added, deleted, a
// filter, an undo, an open and a New.
TEST_F(FilterTest, TheCountFollowsEveryChange) {
    EXPECT_EQ(Status(), "Клиентов: 5");
    ClientRows more;
    for (int number = 6; number <= 2000; ++number) {
        more.push_back(
            {std::to_string(number), "Клиент " + std::to_string(number), "Сочи", "1", "2020"});
    }
    // Five clients and the numbers 6 to 2000 make 2000. The count groups thousands with a no-break
    // space; its escape takes exactly four hex digits, so the zeros after 00A0 are plain text.
    AddClients(Doc(), more);
    EXPECT_EQ(Status(), "Клиентов: 2\u00A0000");
    Filter("клиент");
    EXPECT_EQ(Status(), "Показано 1\u00A0995 из 2\u00A0000");
    ASSERT_EQ(Doc().DeleteClient("7"), 1);
    EXPECT_EQ(Status(), "Показано 1\u00A0994 из 1\u00A0999");
    // Client 7 was shown, so both numbers fell. Client 1 is hidden by the filter, so only the
    // total falls.
    ASSERT_EQ(Doc().DeleteClient("1"), 1);
    EXPECT_EQ(Status(), "Показано 1\u00A0994 из 1\u00A0998");
    Trigger(ID_EDIT_UNDO);
    Trigger(ID_EDIT_UNDO);
    EXPECT_EQ(Status(), "Показано 1\u00A0995 из 2\u00A0000");
    QTest::keyClick(&Line(), Qt::Key_Escape);
    EXPECT_EQ(Status(), "Клиентов: 2\u00A0000");

    m_prompts.answers.push_back(DocumentUser::Answer::No);
    ASSERT_TRUE(App().OpenDocumentFile(MakeFile("two.qdo", {kClients[0], kClients[1]})));
    EXPECT_EQ(Status(), "Клиентов: 2");
    // Adding a client makes the document modified again, so New asks and takes the queued No.
    AddClients(Doc(), {kClients[2]});
    m_prompts.answers.push_back(DocumentUser::Answer::No);
    Trigger(ID_FILE_NEW);
    EXPECT_EQ(Status(), "Клиентов: 0");
}

TEST_F(FilterTest, NarrowingShowsWhatAFreshScanFinds) {
    Trigger(ID_CLIENT_FILTER);
    const std::string text = "ив ов 40 1";
    std::string typed;
    // The text grows by one character at a time, through half-typed words and trailing blanks.
    // After each the shown rows must equal a scan of the whole table, so no shortcut for growing
    // text may lose or keep a wrong row.
    for (const QChar c : QString::fromStdString(text)) {
        TypeInto(&Line(), QString(c));
        typed = Line().text().toStdString();
        EXPECT_EQ(Model().ShownRows(), MatchingRows(Table(), ClientMatch(typed))) << typed;
    }
}

TEST_F(FilterTest, DownGoesIntoTheListAndEditingKeysStayInTheLine) {
    // An entry appears when its command first runs, so an empty map means that none ran, and the
    // size tells how many did.
    std::map<int, int> runs;
    for (const int id : {ID_EDIT_UNDO, ID_EDIT_REDO, ID_EDIT_COPY, ID_EDIT_PASTE,
                         ID_EDIT_SELECT_ALL, ID_CLIENT_DELETE_SELECTED}) {
        // Only the count runs: the real paste would read the clipboard into a preview.
        QObject::disconnect(Frame().Action(id), &QAction::triggered, nullptr, nullptr);
        Frame().Serve({id, [&runs, id] { ++runs[id]; }});
    }
    Trigger(ID_CLIENT_FILTER);
    TypeInto(&Line(), "омск");
    QTest::keyClick(&Line(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Line().selectedText(), "омск");
    QTest::keyClick(&Line(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "омск");
    QTest::keyClick(&Line(), Qt::Key_Delete);
    EXPECT_EQ(Line().text(), "");
    // Two pastes give undo a step to take back: Ctrl+Z removes the second one and Ctrl+Y repeats
    // it, both in the text of the line.
    QTest::keyClick(&Line(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&Line(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Line().text(), "омскомск");
    QTest::keyClick(&Line(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Line().text(), "омск");
    QTest::keyClick(&Line(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Line().text(), "омскомск");
    // Triggered commands get their turn before the check, or one still waiting would go unnoticed.
    RunTriggeredCommands();
    EXPECT_TRUE(runs.empty()) << "a table command ran from the filter line";

    QTest::keyClick(&Line(), Qt::Key_Down);
    EXPECT_TRUE(View().hasFocus());
    EXPECT_TRUE(Line().isVisible());
    // With the focus in the list the same keys belong to the table. Five with Ctrl and then Delete
    // make six commands, each run once.
    for (const Qt::Key key : {Qt::Key_Z, Qt::Key_Y, Qt::Key_C, Qt::Key_V, Qt::Key_A}) {
        QTest::keyClick(&View(), key, Qt::ControlModifier);
    }
    QTest::keyClick(&View(), Qt::Key_Delete);
    RunTriggeredCommands();
    for (const auto& [id, count] : runs) {
        EXPECT_EQ(count, 1) << id;
    }
    EXPECT_EQ(runs.size(), 6u);
}

TEST_F(FilterTest, SeedCommandsActOnTheWholeTable) {
    Filter("омск");
    EXPECT_EQ(ShownNumbers(), (std::vector<std::string>{"1", "4"}));
    // Client 6 matches омск and appears at once; client 7 joins the table but stays hidden.
    Add({"6", "Орлов", "Омск", "1", "2"});
    Add({"7", "Зайцев", "Тула", "1", "2"});
    EXPECT_EQ(Table().GetRowCount(), 7);
    EXPECT_EQ(ShownNumbers(), (std::vector<std::string>{"1", "4", "6"}));
    EXPECT_EQ(Status(), "Показано 3 из 7");

    // Delete by number takes a hidden client too.
    ASSERT_TRUE(Doc().DeleteClient("7"));
    EXPECT_EQ(Table().GetRowCount(), 6);
    EXPECT_EQ(ShownNumbers(), (std::vector<std::string>{"1", "4", "6"}));
    ASSERT_TRUE(Doc().DeleteClient("1"));
    EXPECT_EQ(ShownNumbers(), (std::vector<std::string>{"4", "6"}));
    EXPECT_EQ(Status(), "Показано 2 из 5");

    // The search selects what it finds, hidden or not.
    SearchAndSelect("6");
    EXPECT_TRUE(ShownSelected(1));
    SearchAndSelect("2");
    EXPECT_TRUE(Table().IsRowSelected(0)); // Сидоров, hidden
    EXPECT_EQ(ShownNumbers(), (std::vector<std::string>{"4", "6"}));

    // A heading click sorts every client; the shown ones follow the new order.
    View().OnColumnClick(3);
    EXPECT_EQ(ShownNumbers(), (std::vector<std::string>{"6", "4"}));
    EXPECT_EQ(Table().CellView(0, 0), "6"); // the smallest account of all
    View().OnColumnClick(0);
    EXPECT_EQ(ShownNumbers(), (std::vector<std::string>{"4", "6"}));

    // Save writes every client, shown or not.
    const QString path = m_home.Path("all.qdo");
    ASSERT_TRUE(Doc().DoSave(path));
    const ClientRows all = RowsOf(Table());
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(ReadBytes(path), ClientFileBytes(all));
}

TEST_F(FilterTest, AnEditedRowStaysShownAndSelectedUntilTheTextChanges) {
    Filter("40817");
    EXPECT_EQ(ShownNumbers(), (std::vector<std::string>{"1", "3", "5"}));
    // Shown row 1 is client 3, which is row 2 of the table.
    View().selectionModel()->select(Model().index(1, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_TRUE(Table().IsRowSelected(2));
    Table().SetCellText(2, 3, "99999"); // as an edit in place does
    EXPECT_EQ(ShownNumbers(), (std::vector<std::string>{"1", "3", "5"}));
    EXPECT_EQ(Model().index(1, 3).data().toString(), "99999");
    EXPECT_TRUE(ShownSelected(1));
    // The blank adds no word, but it changes the text. That is enough to filter again and drop
    // client 3, whose account no longer matches.
    TypeInto(&Line(), " ");
    EXPECT_EQ(ShownNumbers(), (std::vector<std::string>{"1", "5"}));
    EXPECT_TRUE(Table().IsRowSelected(2)) << "hiding a row keeps its mark";
}

// A merge changes the shown rows and the marks as a delete and an edit do, and its undo puts
// them back.
TEST_F(FilterTest, TheFilterAndTheMarksFollowAMerge) {
    Table().SelectRow(0); // Иванов, shown
    Table().SelectRow(4); // Гусев, hidden
    Filter("омск");
    EXPECT_EQ(ShownNumbers(), (std::vector<std::string>{"1", "4"}));
    // Иванов and Петров as one, with Петров's address: no longer in Омск.
    Doc().MergeClients(std::vector<int>{0, 2}, {"1", "Иванов Пётр", "Уфа", "40817", "1999"});
    EXPECT_EQ(ShownNumbers(), (std::vector<std::string>{"4"}));
    EXPECT_EQ(Table().GetRowCount(), 4);
    EXPECT_TRUE(Table().IsRowSelected(0));
    EXPECT_TRUE(Table().IsRowSelected(3)) << "Гусев's mark moves up with him";
    EXPECT_FALSE(Table().IsRowSelected(1) || Table().IsRowSelected(2));
    Trigger(ID_EDIT_UNDO);
    EXPECT_EQ(ShownNumbers(), (std::vector<std::string>{"1", "4"}));
    EXPECT_TRUE(ShownSelected(0));
    EXPECT_TRUE(Table().IsRowSelected(4));
    EXPECT_EQ(RowsOf(Table()), kClients);
}

TEST_F(FilterTest, HiddenRowsKeepTheirMarksAndSelectAllLeavesThemAlone) {
    Table().SelectRow(1); // Сидоров
    Filter("омск");
    EXPECT_FALSE(ShownSelected(0));
    View().setFocus();
    QTest::keyClick(&View(), Qt::Key_A, Qt::ControlModifier);
    RunTriggeredCommands();
    // Select all marks the shown clients 1 and 4, table rows 0 and 3. Row 1 was marked before the
    // filter hid it and stays marked.
    const std::vector<bool> marks = {true, true, false, true, false};
    for (int row = 0; row < Table().GetRowCount(); ++row) {
        EXPECT_EQ(Table().IsRowSelected(row), marks[row]) << row;
    }
    EXPECT_EQ(View().SelectedShownRows(), (std::vector<int>{0, 3}));
    // A plain click on shown row 1 selects client 4 alone. It clears table row 0, which is shown,
    // but not the hidden row 1.
    QTest::mouseClick(View().viewport(), Qt::LeftButton, {},
                      View().visualRect(Model().index(1, 0)).center());
    EXPECT_EQ(View().SelectedShownRows(), (std::vector<int>{3}));
    EXPECT_TRUE(Table().IsRowSelected(1)) << "a click in the shown rows clears no hidden mark";

    // With no filter the shown rows and the table rows have the same numbers, so one index serves
    // for both.
    Line().clear();
    for (int row = 0; row < Table().GetRowCount(); ++row) {
        EXPECT_EQ(ShownSelected(row), row == 1 || row == 3) << row;
    }
}

TEST_F(FilterTest, EditAndDeleteSelectedActOnTheShownSelectedRows) {
    Table().SelectRow(1); // Сидоров, hidden by the filter below
    Filter("омск");
    // EditRow answers with a table row, not a shown one, and with -1 when no shown row is
    // selected.
    EXPECT_EQ(View().EditRow(), -1) << "only a hidden row is selected";
    View().selectionModel()->select(Model().index(1, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(View().EditRow(), 3); // Ёлкин
    View().selectionModel()->select(Model().index(0, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate moves the current row without touching the selection. Both shown rows stay
    // selected, and table row 3 wins over row 0 because it is current.
    View().selectionModel()->setCurrentIndex(Model().index(1, 0), QItemSelectionModel::NoUpdate);
    EXPECT_EQ(View().EditRow(), 3) << "the current row first";

    // Deletes table rows 0 and 3; the undo further down brings them back with their marks on.
    Trigger(ID_CLIENT_DELETE_SELECTED);
    EXPECT_EQ(Column(RowsOf(Table()), 0), (std::vector<std::string>{"2", "3", "5"}));
    EXPECT_TRUE(Table().IsRowSelected(0)) << "the hidden client stays, and keeps its mark";
    EXPECT_TRUE(ShownNumbers().empty());
    EXPECT_EQ(Status(), "Показано 0 из 3");
    Trigger(ID_EDIT_UNDO);
    EXPECT_EQ(ShownNumbers(), (std::vector<std::string>{"1", "4"}));
    EXPECT_TRUE(ShownSelected(0));
    EXPECT_TRUE(ShownSelected(1));
}

TEST_F(FilterTest, UndoAndRedoApplyTheFilterAgain) {
    Filter("омск");
    ASSERT_TRUE(Doc().EditClient(3, {"4", "Ёлкин Семён", "Тула", "40500", "1987"}).changed);
    EXPECT_EQ(ShownNumbers(), (std::vector<std::string>{"1", "4"})) << "an edited row stays";
    Trigger(ID_EDIT_UNDO);
    EXPECT_EQ(ShownNumbers(), (std::vector<std::string>{"1", "4"}));
    EXPECT_EQ(Model().index(1, 2).data().toString(), "Омск");
    // Undo and redo filter again, which the edit itself does not. The redo puts client 4 back in
    // Тула, so it drops out although the text is the same.
    Trigger(ID_EDIT_REDO);
    EXPECT_EQ(ShownNumbers(), (std::vector<std::string>{"1"}));
    EXPECT_EQ(Status(), "Показано 1 из 5");
}

TEST_F(FilterTest, AnOpenedFileIsFilteredToo) {
    Filter("омск");
    // The filter text outlives the change of document. Client 8 matches омск through its name, and
    // client 9 does not match.
    ASSERT_TRUE(App().OpenDocumentFile(
        MakeFile("b.qdo", {{"8", "Омская", "", "", ""}, {"9", "Курск", "", "", ""}})));
    EXPECT_EQ(ShownNumbers(), (std::vector<std::string>{"8"}));
    EXPECT_EQ(Status(), "Показано 1 из 2");
}

} // namespace
