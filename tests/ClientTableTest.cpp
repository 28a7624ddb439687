// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientTable.h"
#include "ClientCompare.h"
#include "ClientSort.h"
#include "RecordsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Kind = ClientTable::ChangeKind;

// Turns a change into text such as "RowsInserted 1..2", with both ends included. The names are
// looked up by the numeric value of the kind, so their order here must follow that of ChangeKind.
std::string Describe(const ClientTable::Change& change) {
    static const char* const kNames[] = {"RowsInserted", "RowsRemoved", "CellsChanged",
                                         "SelectionChanged", "Reset"};
    return std::string(kNames[static_cast<int>(change.kind)]) + " " + std::to_string(change.first) +
           ".." + std::to_string(change.last);
}

// Every notification the table sends, in order.
struct Recorder {
    // The observer holds this recorder's address, so the recorder must stay where it is and live
    // as long as the table goes on changing. Changes made before it is built are not recorded,
    // which is why tests fill their tables first.
    explicit Recorder(ClientTable& table) {
        table.SetObserver(
            [this](const ClientTable::Change& change) { changes.push_back(Describe(change)); });
    }
    std::vector<std::string> changes;
};

// Reads column 0 from top to bottom, which is enough to check the order of rows where the numbers
// differ.
std::vector<std::string> Numbers(const ClientTable& table) {
    std::vector<std::string> numbers;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        numbers.push_back(table.GetCellText(row, 0));
    }
    return numbers;
}

TEST(ClientTable, EmptyTableReadsEmptyAndRefusesRowOperations) {
    ClientTable table;
    EXPECT_EQ(table.GetRowCount(), 0);
    EXPECT_EQ(table.GetCellText(0, 0), "");
    // The condition accepts any number, so the 0 comes from there being no rows and not from the
    // condition.
    EXPECT_EQ(table.DeleteRowsWhere([](std::string_view) { return true; }), 0);
    EXPECT_FALSE(table.SelectRow(0));
    EXPECT_FALSE(table.SetCellText(0, 0, "x"));
    EXPECT_EQ(table.GetRowCount(), 0);
}

TEST(ClientTable, CellsOutsideTheTableReadEmpty) {
    ClientTable table;
    AppendRows(table, {{"1", "a", "b", "c", "d"}});
    // Each pair is just or well outside a table of one row and five columns: past the last row,
    // before the first, and on either side of the columns. Reading gives an empty text and writing
    // returns false.
    for (const auto& [row, column] : {std::pair{1, 0}, {-1, 0}, {0, -1}, {0, 5}, {7, 2}}) {
        EXPECT_EQ(table.GetCellText(row, column), "") << row << "," << column;
        EXPECT_FALSE(table.SetCellText(row, column, "x")) << row << "," << column;
    }
    // The refused writes must not have landed in some other cell, so the whole table is compared.
    EXPECT_EQ(CellsOf(table), (std::vector<Cells>{{"1", "a", "b", "c", "d"}}));
}

TEST(ClientTable, AppendRowLandsAtTheEndUnmarked) {
    ClientTable table;
    AppendRows(table, {{"a", "", "", "", ""}});
    table.SelectRow(0);
    table.AppendRow({"b", "", "", "", ""});
    table.AppendRow({"c", "n", "p", "1", "2"});
    EXPECT_EQ(CellsOf(table),
              (std::vector<Cells>{
                  {"a", "", "", "", ""}, {"b", "", "", "", ""}, {"c", "n", "p", "1", "2"}}));
    EXPECT_EQ(MarksOf(table), (std::vector<bool>{true, false, false}));
}

// The rows taken keep their texts after the table they came from is gone, and both tables go on
// taking rows of their own.
TEST(ClientTable, TakenRowsFollowInOrderAndOutliveTheirTable) {
    ClientTable table;
    AppendRows(table, {{"a", "n", "", "", ""}});
    Recorder recorder(table);
    {
        // The inner scope destroys other before the cells are checked, so the rows taken must not
        // depend on storage that went with it.
        ClientTable other;
        AppendRows(other, {{"b", "x", "p", "1", "2"}, {"c", "", "", "", ""}});
        // The mark travels with the row: row 1 of other becomes row 2 of table, after the row
        // already there.
        other.SelectRow(1);
        table.TakeRowsOf(other);
        EXPECT_EQ(other.GetRowCount(), 0);
        other.AppendRow({"d", "", "", "", ""});
        EXPECT_EQ(Numbers(other), (std::vector<std::string>{"d"}));
    }
    table.AppendRow({"e", "", "", "", ""});
    // A taken row is then rewritten, which shows that it can be edited like the table's own rows.
    table.SetCellText(1, 1, "y");
    EXPECT_EQ(CellsOf(table), (std::vector<Cells>{{"a", "n", "", "", ""},
                                                  {"b", "y", "p", "1", "2"},
                                                  {"c", "", "", "", ""},
                                                  {"e", "", "", "", ""}}));
    EXPECT_EQ(MarksOf(table), (std::vector<bool>{false, false, true, false}));
    // The two rows arrive in one notification, and the mark that came with them causes none of its
    // own.
    EXPECT_EQ(recorder.changes, (std::vector<std::string>{"RowsInserted 1..2", "RowsInserted 3..3",
                                                          "CellsChanged 1..1"}));
}

TEST(ClientTable, RowsPutBackInsideMoveLaterRowsDownWithTheirMarks) {
    ClientTable table;
    AppendRows(table, {{"a", "", "", "", ""}, {"b", "", "", "", ""}});
    table.SelectRow(1);
    // Positions are those in the finished table: "y" at 0 and "x" at 2 leave 1 and 3 for "a" and
    // "b". The mark on "b" thus goes from row 1 to row 3, while the rows put back, stored with
    // false, arrive unmarked.
    StoredRows back;
    back.Add(0, {"y", "", "", "", ""}, false);
    back.Add(2, {"x", "", "", "", ""}, false);
    table.InsertRows(back);
    EXPECT_EQ(Numbers(table), (std::vector<std::string>{"y", "a", "x", "b"}));
    EXPECT_EQ(MarksOf(table), (std::vector<bool>{false, false, false, true}));
}

TEST(ClientTable, DeleteRowsMovesLaterRowsUpWithTheirMarks) {
    ClientTable table;
    AppendRows(table, {{"0", "", "", "", ""}, {"1", "", "", "", ""}, {"2", "x", "", "", ""}});
    table.SelectRow(2);
    // The result is the number of rows removed. Old row 2 becomes row 1 and brings its text and
    // its mark along.
    EXPECT_EQ(table.DeleteRows({1}), 1);
    EXPECT_EQ(Numbers(table), (std::vector<std::string>{"0", "2"}));
    EXPECT_EQ(table.GetCellText(1, 1), "x");
    EXPECT_EQ(MarksOf(table), (std::vector<bool>{false, true}));
    table.DeleteAllRows();
    EXPECT_EQ(table.GetRowCount(), 0);
}

TEST(ClientTable, SelectRowOnlyAddsOneMark) {
    ClientTable table;
    AppendRows(table, {{"0", "", "", "", ""}, {"1", "", "", "", ""}, {"2", "", "", "", ""}});
    EXPECT_TRUE(table.SelectRow(0));
    EXPECT_TRUE(table.SelectRow(2));
    // Marking a marked row again still returns true: the result tells whether the row exists, not
    // whether the mark changed.
    EXPECT_TRUE(table.SelectRow(2));
    EXPECT_FALSE(table.SelectRow(3));
    EXPECT_FALSE(table.SelectRow(-1));
    EXPECT_EQ(MarksOf(table), (std::vector<bool>{true, false, true}));
}

TEST(ClientTable, NextSelectedRowFindsEachMarkInTurn) {
    ClientTable table;
    AppendRows(table, std::vector<Cells>(5, {"", "", "", "", ""}));
    EXPECT_EQ(table.NextSelectedRow(0), -1);
    table.SelectRow(1);
    table.SelectRow(4);
    // The search includes the row it starts from, so 1 finds 1 and 4 finds 4. Starting past the
    // last row or at a negative one gives -1, so a caller can loop with the last find plus one.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {2, 4}, {4, 4}, {5, -1}, {-1, -1}};
    for (const auto& [from, next] : cases) {
        EXPECT_EQ(table.NextSelectedRow(from), next) << from;
    }
    table.SetRowSelected(4, false);
    EXPECT_EQ(table.NextSelectedRow(2), -1);
}

TEST(ClientTable, SetCellTextKeepsTheMarkAndReadsAreCopies) {
    ClientTable table;
    table.AppendRow({"5", "", "", "", ""});
    table.SelectRow(0);
    // The text is held as a string of its own, and must still read "5" after the cell has been
    // rewritten.
    const std::string before = table.GetCellText(0, 0);
    EXPECT_TRUE(table.SetCellText(0, 0, "6"));
    EXPECT_TRUE(table.SetCellText(0, 4, std::string(500, 'z')));
    EXPECT_EQ(before, "5");
    EXPECT_EQ(CellsOf(table), (std::vector<Cells>{{"6", "", "", "", std::string(500, 'z')}}));
    EXPECT_TRUE(table.IsRowSelected(0));
}

TEST(ClientTable, EachChangeNotifiesAfterwards) {
    ClientTable table;
    AppendRows(table, {{"0", "", "", "", ""}, {"1", "", "", "", ""}});
    int rowsSeen = -1;
    std::vector<std::string> changes;
    // The observer reads the table while it is being told, so rowsSeen shows whether the change
    // was already made: 3 after the append, and 2 after one of the three rows is deleted.
    table.SetObserver([&](const ClientTable::Change& change) {
        rowsSeen = table.GetRowCount();
        changes.push_back(Describe(change));
    });
    table.AppendRow({"2", "", "", "", ""});
    EXPECT_EQ(rowsSeen, 3);
    table.SetCellText(1, 3, "x");
    table.SelectRow(2);
    table.SelectRow(2); // already on: no change
    table.DeleteRows({0});
    EXPECT_EQ(rowsSeen, 2);
    table.DeleteAllRows();
    table.DeleteAllRows(); // already empty: no change
    // The repeated SelectRow and the second DeleteAllRows add nothing to the list. The last entry
    // is 0..1 because two rows were left by then.
    EXPECT_EQ(changes, (std::vector<std::string>{"RowsInserted 2..2", "CellsChanged 1..1",
                                                 "SelectionChanged 2..2", "RowsRemoved 0..0",
                                                 "RowsRemoved 0..1"}));
}

TEST(ClientTable, DeleteRowsWhereNotifiesEachRunLastFirstAtItsOldPositions) {
    ClientTable table;
    // The fives form three runs, at rows 0..1, 3..3 and 5..6, around the "7" at row 2 and the "8"
    // at row 4.
    for (const char* number : {"5", "5", "7", "5", "8", "5", "5"}) {
        table.AppendRow({number, "", "", "", ""});
    }
    table.SelectRow(2);
    table.SelectRow(3);
    table.SelectRow(4);
    Recorder recorder(table);
    EXPECT_EQ(table.DeleteRowsWhere([](std::string_view number) { return number == "5"; }), 5);
    EXPECT_EQ(Numbers(table), (std::vector<std::string>{"7", "8"}));
    EXPECT_EQ(MarksOf(table), (std::vector<bool>{true, true}));
    // The marks of rows about to go are dropped first, in one notification.
    EXPECT_EQ(recorder.changes,
              (std::vector<std::string>{"SelectionChanged 3..3", "RowsRemoved 5..6",
                                        "RowsRemoved 3..3", "RowsRemoved 0..1"}));

    recorder.changes.clear();
    // A condition that matches no row returns 0 and sends no notification.
    EXPECT_EQ(table.DeleteRowsWhere([](std::string_view) { return false; }), 0);
    EXPECT_TRUE(recorder.changes.empty());
}

// A table big enough to be looked through by several threads: the rows found and the rows kept
// come out in table order, whichever thread saw them, and a run of removed rows across the parts
// goes as one.
TEST(ClientTable, BigTableFindsAndDeletesInTableOrder) {
    const int count = 300000;
    ClientTable table;
    std::vector<std::string> numbers;
    for (int i = 0; i < count; ++i) {
        // Two kinds of rows go: each multiple of 997, mostly single rows, and the unbroken band
        // from 145000 to 154999 in the middle of the table.
        const bool gone = i % 997 == 0 || (i >= count / 2 - 5000 && i < count / 2 + 5000);
        numbers.push_back(gone ? "x" : std::to_string(i));
    }
    table.AppendRows(numbers.size(), 1, [&](std::size_t i, ClientTable::CellScratch&) {
        return ClientTable::Cells{numbers[i], "", "", "", ""};
    });
    for (int i = 1; i < count; i += 1000) {
        table.SelectRow(i);
    }
    std::vector<int> expectedFound;
    std::vector<std::string> expectedKept;
    std::vector<bool> expectedMarks;
    for (int i = 0; i < count; ++i) {
        if (numbers[i] == "x") {
            expectedFound.push_back(i);
        } else {
            expectedKept.push_back(numbers[i]);
            // Marks were set on rows 1, 1001, 2001 and so on. The kept rows must still have theirs
            // although their positions have changed, so the expected marks go by the old position.
            expectedMarks.push_back(i % 1000 == 1);
        }
    }
    const auto isGone = [](std::string_view number) { return number == "x"; };
    EXPECT_EQ(table.FindRows(isGone), expectedFound);
    // Giving the key must not change the answer, here in a table where the same number "x" is
    // repeated thousands of times.
    EXPECT_EQ(table.FindRows(isGone, "x"), expectedFound);

    Recorder recorder(table);
    EXPECT_EQ(table.DeleteRowsWhere(isGone), static_cast<int>(expectedFound.size()));
    EXPECT_EQ(Numbers(table), expectedKept);
    EXPECT_EQ(MarksOf(table), expectedMarks);
    // The first entry may tell of dropped marks, as marked rows such as 145001 are among those
    // deleted, so the search skips to the first removal.
    const auto firstRemoval =
        std::find_if(recorder.changes.begin(), recorder.changes.end(),
                     [](const std::string& change) { return change.starts_with("RowsRemoved"); });
    ASSERT_NE(firstRemoval, recorder.changes.end());
    // The greatest multiple of 997 below 300000 is 997 * 300 = 299100. Its neighbours stay, so it
    // is a run of one row, and the last one.
    EXPECT_EQ(*firstRemoval, "RowsRemoved 299100..299100") << "the last run first";
    // The band must be reported as a single range. No multiple of 997 touches either end of it:
    // the nearest outside are 144565 and 155532.
    EXPECT_NE(
        std::find(recorder.changes.begin(), recorder.changes.end(), "RowsRemoved 145000..154999"),
        recorder.changes.end());
}

// A key only spares reading rows that cannot match: the rows found are those the test alone
// finds, whatever the case of ASCII letters, the length of the number or a changed number.
TEST(ClientTable, FindingWithAKeyFindsWhatTheTestAloneFinds) {
    ClientTable table;
    // The numbers include the empty one, some that begin others, and some that differ in the case
    // of their letters or in the last character. The literals with hex escapes are split because a
    // following "1" would otherwise be read as part of the escape.
    for (const char* number :
         {"", "1", "12", "1234", "12345", "AbC", "abc", "ABCD5", "abcd5", "abcd6",
          "\xC6\xE1"
          "1",
          "\xE6\xE1"
          "1",
          "old"}) {
        table.AppendRow({number, "", "", "", ""});
    }
    // The last row is given a new number after it was appended. A search by key has to go by the
    // new text: "abc" must find row 12, and "old" must find nothing.
    ASSERT_TRUE(table.SetCellText(table.GetRowCount() - 1, 0, "abc"));
    for (const char* key : {"", "1", "12", "123", "1234", "12345", "abc", "ABC", "abcd5",
                            "\xC6\xE1"
                            "1",
                            "old", "\xC6"}) {
        const auto caseless = [&](std::string_view number) {
            return CompareCaseless(number, key) == 0;
        };
        // The search without a key reads the rows by the test alone and so serves as the expected
        // answer. Keys such as "123", which no row holds, must give the same empty result both
        // ways.
        EXPECT_EQ(table.FindRows(caseless, key), table.FindRows(caseless)) << key;
    }
    const auto isAbc = [](std::string_view number) { return CompareCaseless(number, "abc") == 0; };
    // The case of the key does not matter: "ABC" finds "AbC" at 5, "abc" at 6 and the renamed row
    // at 12. The longer "ABCD5" is left out by the test.
    EXPECT_EQ(table.FindRows(isAbc, "ABC"), (std::vector<int>{5, 6, 12}));
}

TEST(ClientTable, RowsACaptureTookOutGoBackWithTheirBytesAndMarks) {
    ClientTable table;
    AppendRows(table, {{"1", "a", "p", "10", "0"},
                       {"2", "bb", "", "", ""},
                       {"3", "c", "q", "30", "3"},
                       {"4", "", "", "", ""},
                       {"5", "e", "r", "007", "5"}});
    table.SelectRow(1);
    table.SelectRow(4);
    // The cells and marks are taken down before the delete, so the table after the rows go back
    // can be compared with them in full.
    const std::vector<Cells> cells = CellsOf(table);
    const std::vector<bool> marks = MarksOf(table);

    ClientTable::Capture capture;
    {
        // Rows deleted while this object lives are stored in capture, and its scope ends before
        // they are put back. capture is declared outside, as it is needed afterwards.
        ClientTable::Capturing capturing(table, capture);
        EXPECT_EQ(table.DeleteRows({0, 1, 4}), 3);
    }
    EXPECT_EQ(Numbers(table), (std::vector<std::string>{"3", "4"}));
    // The stored positions are those before the delete, which are also the places the rows take
    // when InsertRows puts them back.
    ASSERT_EQ(capture.removed.Positions(), (std::vector<int>{0, 1, 4}));
    // This is the third stored row, old row 4, at column 3. Its text is held as it was, zeros
    // included, and not as a rendered number.
    EXPECT_EQ(capture.removed.Cell(2, 3), "007");

    Recorder recorder(table);
    table.InsertRows(capture.removed);
    EXPECT_EQ(CellsOf(table), cells);
    EXPECT_EQ(MarksOf(table), marks);
    // The view hears of each run, then once of the rows whose marks came back.
    EXPECT_EQ(recorder.changes, (std::vector<std::string>{"RowsInserted 0..1", "RowsInserted 4..4",
                                                          "SelectionChanged 1..4"}));
}

TEST(ClientTable, ACaptureHoldsEachRowBeforeItsFirstChangeAndTheOrder) {
    ClientTable table;
    AppendRows(table, {{"9", "b", "", "007", "1"}, {"1", "a", "", "2", "2"}});
    ClientTable::Capture capture;
    {
        ClientTable::Capturing capturing(table, capture);
        SortByColumn(table, 0); // row 0 travels down: its numbers are rewritten one by one
    }
    // order tells for each new row which old row it was: row 0 was row 1, and row 1 was row 0.
    EXPECT_EQ(capture.order, (std::vector<int>{1, 0}));
    // Only the row whose texts changed is stored. The row with "1" moves up with its bytes intact,
    // so order is enough to bring it back, while the row with "007" needs its old text.
    ASSERT_EQ(capture.replaced.Count(), 1);
    EXPECT_EQ(capture.replaced.Position(0), 0);
    EXPECT_EQ(capture.replaced.Cell(0, 3), "007");
    // The row that was first is now at row 1 with its number rewritten, whereas the capture still
    // has "007" under its old position 0.
    EXPECT_EQ(table.GetCellText(1, 3), "7");

    table.ReplaceRow(0, {"8", "x", "y", "1", "2"});
    EXPECT_EQ(capture.replaced.Count(), 1); // no capture any more
    EXPECT_EQ(table.GetCellText(0, 2), "y");
}

TEST(ClientTable, ReplaceWithTakesEverythingInOneReset) {
    ClientTable source;
    AppendRows(source, {{"1", "a", "", "", ""}, {"2", "b", "", "", ""}, {"3", "c", "", "", ""}});
    source.SelectRow(1);
    ClientTable table;
    AppendRows(table, {{"old", "", "", "", ""}});
    Recorder recorder(table);
    table.ReplaceWith(source);
    // The old row's removal and the new rows' arrival are told as one Reset over the new rows,
    // 0..2, with no entries for rows removed, inserted or marked.
    EXPECT_EQ(recorder.changes, (std::vector<std::string>{"Reset 0..2"}));
    EXPECT_EQ(Numbers(table), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(MarksOf(table), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(source.GetRowCount(), 0);
}

TEST(ClientTable, SortNotifiesOnceAndOnlyWhenRowsMove) {
    ClientTable table;
    AppendRows(table, {{"9", "", "", "007", ""}, {"3", "", "", "", ""}, {"5", "", "", "", ""}});
    Recorder recorder(table);
    SortByColumn(table, 0);
    // Moving the rows and rewriting "007" in the row that travels down are reported together, as
    // one change over the whole range.
    EXPECT_EQ(recorder.changes, (std::vector<std::string>{"CellsChanged 0..2"}));
    EXPECT_EQ(Numbers(table), (std::vector<std::string>{"3", "5", "9"}));

    recorder.changes.clear();
    // Two sorts that move nothing: the rows are already in order, and then column 7 lies outside
    // the table. Neither may notify.
    SortByColumn(table, 0);
    SortByColumn(table, 7);
    EXPECT_TRUE(recorder.changes.empty());
}

TEST(ClientTable, BatchFoldsItsChangesIntoOneNotification) {
    ClientTable table;
    AppendRows(table, {{"3", "", "", "", ""},
                       {"1", "", "", "", ""},
                       {"2", "", "", "", ""},
                       {"0", "", "", "", ""}});
    Recorder recorder(table);
    {
        ClientTable::Batch outer(table);
        table.SetCellText(2, 1, "x");
        {
            // Batches can be nested. The end of the inner one must send nothing, since the outer
            // one is still open; the list is checked between the two ends.
            ClientTable::Batch inner(table);
            SortByColumn(table, 1);
            table.SetCellText(1, 1, "y");
        }
        EXPECT_TRUE(recorder.changes.empty());
    }
    // Two cell edits and a sort, all of them changes to cells, are folded into one range that
    // covers them: 0..3.
    EXPECT_EQ(recorder.changes, (std::vector<std::string>{"CellsChanged 0..3"}));

    recorder.changes.clear();
    {
        // An append, a sort and a mark are changes of different kinds that no single range of one
        // kind can describe, so they are reported as a Reset over all five rows.
        ClientTable::Batch batch(table);
        table.AppendRow({"9", "", "", "", ""});
        SortByColumn(table, 0);
        table.SelectRow(0);
    }
    EXPECT_EQ(recorder.changes, (std::vector<std::string>{"Reset 0..4"}));
    EXPECT_EQ(Numbers(table), (std::vector<std::string>{"0", "1", "2", "3", "9"}));

    // A batch in which nothing changes must end without a notification.
    recorder.changes.clear();
    { ClientTable::Batch batch(table); }
    EXPECT_TRUE(recorder.changes.empty());
}

TEST(ClientTable, AFormat2RowHoldsSixCellsAndTheSixthAtMost255Bytes) {
    ClientTable table;
    table.SetFormat(ClientFormat::Two);
    table.AppendRow({"12", "name", "postal", "40602810700000000025", "05.06.2016", "049805746"});
    ASSERT_EQ(table.CellCount(), 6);
    const std::vector<std::string> cells = {
        "12", "name", "postal", "40602810700000000025", "05.06.2016", "049805746"};
    for (int column = 0; column < 6; ++column) {
        EXPECT_EQ(table.CellView(0, column), cells[column]) << column;
    }
    // The text of a row is its cells joined with nothing between them, so the cells are told apart
    // by where they end. The lengths 2, 4, 6, 20, 10 and 9 add up to 51, which is also the end of
    // the sixth cell.
    EXPECT_EQ(table.RowText(0), "12namepostal4060281070000000002505.06.2016049805746");
    EXPECT_EQ(table.CellEnd(0, 5), table.RowText(0).size());
    // A sixth cell of 300 bytes is cut to its first 255 and the call still returns true, so
    // success does not mean the whole text was kept. The fifth cell beside it must be unharmed.
    ASSERT_TRUE(table.SetCellText(0, 5, std::string(300, '7')));
    EXPECT_EQ(table.CellView(0, 5), std::string(255, '7'));
    EXPECT_EQ(table.CellView(0, 4), "05.06.2016");
    // In format 1 the sixth cell is not there.
    table.SetFormat(ClientFormat::One);
    EXPECT_EQ(table.CellCount(), 5);
    EXPECT_EQ(table.CellView(0, 5), "");
    EXPECT_FALSE(table.SetCellText(0, 5, "1"));
}

// Rows written in place by parts: each row where its part placed it, the numbers found by key as
// appended rows are; a part that fails, or leaves rows or bytes of its run unplaced, takes every
// new row away again and notifies nothing.
TEST(ClientTable, RowsWrittenInPlaceByPartsOrTakenAwayWhole) {
    // Row i is its number i and a text of i letters, for 3 parts and an empty fourth.
    const std::vector<std::size_t> bounds = {0, 2, 5, 6, 6};
    // A row takes one byte for its digit and i for its letters, so the runs are 1 + 2 = 3, 3 + 4 +
    // 5 = 12, 6 and 0 bytes long.
    const auto rowBytes = [](std::size_t i) { return 1 + i; };
    std::vector<std::size_t> runBytes;
    for (std::size_t part = 0; part + 1 < bounds.size(); ++part) {
        std::size_t bytes = 0;
        for (std::size_t i = bounds[part]; i < bounds[part + 1]; ++i) {
            bytes += rowBytes(i);
        }
        runBytes.push_back(bytes);
    }
    enum class Fault { None, Refused, RowLeftOut, Overflow };
    const auto append = [&](ClientTable& table, Fault fault) {
        return table.AppendRowsInPlace(
            bounds, runBytes,
            [&](int part, std::size_t begin, std::size_t end, std::span<char>,
                ClientTable::RunRows& rows) {
                for (std::size_t i = begin; i < end; ++i) {
                    // Part 1 stops before row 4 and still returns true, having placed 2 of its 3
                    // rows and 7 of its 12 bytes. The table has to notice the gap by itself.
                    if (part == 1 && i == end - 1 && fault == Fault::RowLeftOut) {
                        break;
                    }
                    // With Overflow, row 2 asks for 1 + 99 = 100 bytes in a run of 12, so Place
                    // has no room to give.
                    const std::uint32_t text = part == 1 && fault == Fault::Overflow ? 99 : i;
                    // Place takes the lengths of the six cells and returns where the row's bytes
                    // go. The caller then writes exactly that many, with the cells one after
                    // another; a null result ends the part with failure.
                    char* at = rows.Place({1, text, 0, 0, 0, 0});
                    if (at == nullptr) {
                        return false;
                    }
                    // One character is enough for the number because i goes no higher than 5.
                    at[0] = static_cast<char>('0' + i);
                    std::fill(at + 1, at + 1 + text, static_cast<char>('a' + i));
                }
                // With Refused, part 2 places its row completely and then reports failure, so rows
                // that are already written must be withdrawn too.
                return !(part == 2 && fault == Fault::Refused);
            });
    };
    for (const Fault fault : {Fault::Refused, Fault::RowLeftOut, Fault::Overflow}) {
        ClientTable table;
        table.SetFormat(ClientFormat::Two);
        // A row from before the failed call shows that the withdrawal takes only the new rows: the
        // count goes back to 1 and the text "9kept" stays.
        table.AppendRow({"9", "kept", "", "", "", ""});
        Recorder recorder(table);
        EXPECT_FALSE(append(table, fault)) << static_cast<int>(fault);
        EXPECT_EQ(table.GetRowCount(), 1);
        EXPECT_EQ(table.RowText(0), "9kept");
        EXPECT_TRUE(recorder.changes.empty());
    }
    ClientTable table;
    table.SetFormat(ClientFormat::Two);
    table.AppendRow({"9", "kept", "", "", "", ""});
    Recorder recorder(table);
    ASSERT_TRUE(append(table, Fault::None));
    // All parts together make one notification. Six new rows after row 0 are 1..6.
    EXPECT_EQ(recorder.changes, (std::vector<std::string>{"RowsInserted 1..6"}));
    ASSERT_EQ(table.GetRowCount(), 7);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(table.CellView(i + 1, 0), std::to_string(i));
        EXPECT_EQ(table.CellView(i + 1, 1), std::string(i, static_cast<char>('a' + i)));
        EXPECT_EQ(table.CellView(i + 1, 5), "");
    }
    // The test accepts every number, so it is the key "4" that narrows the result to one row.
    // Number 4 lies at row 5, behind the row that was there first.
    EXPECT_EQ(table.FindRows([](std::string_view) { return true; }, "4"), (std::vector<int>{5}));
}

} // namespace
