// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientSort.h"
#include "ClientTable.h"
#include "RecordsTestSupport.h"
#include "RussianCollation.h"
#include "StoredRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// The exchange procedure, written plainly: n passes of neighbour comparisons, and an exchange
// through a scratch row that keeps its texts whole and re-renders its numbers. Texts compare
// in the built-in Russian order, which has tests of its own against the locale.
int ReferenceNumber(const std::string& text) {
    // strtoll skips leading white space, takes a sign and digits and stops at the first other
    // character, so " 12x" gives 12, while "abc" and "" give 0. The value is held wider than an
    // int, and the clamp then pins it: "2147483648" becomes 2147483647 instead of wrapping to a
    // negative number.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Each pass carries the greatest key left towards the end, so n passes are enough for n rows. The
// outcome is more than an order: a row that moves down has its numbers rewritten, while a row that
// moves up keeps its bytes, so the way the rows travel decides the final texts.
void ReferenceSort(std::vector<Cells>& rows, int column) {
    const bool numeric = column == 0 || column == 3 || column == 4;
    // A column outside 0 to 4 reads as an empty text in each row. Empty texts tie, so no exchange
    // takes place and the rows come back as they were, which is the expected result for columns -1
    // and 5.
    const auto cell = [&](int row) {
        return column >= 0 && column < 5 ? rows[row][column] : std::string();
    };
    const int n = static_cast<int>(rows.size());
    for (int pass = 0; pass < n; ++pass) {
        // With no rows or a single one, j + 1 < n fails at once and nothing is compared or
        // rewritten.
        for (int j = 0; j + 1 < n; ++j) {
            const bool greater = numeric ? ReferenceNumber(cell(j)) > ReferenceNumber(cell(j + 1))
                                         : CompareRussian(cell(j), cell(j + 1)) > 0;
            // A tie must not exchange. "007" above "7" in a numeric column are both 7: they keep
            // their order, and "007" keeps its zeros because its row did not move down for that
            // pair.
            if (!greater) {
                continue;
            }
            // The copy has to be taken before rows[j] is overwritten. Numbers "007", " 12x" and ""
            // in cells 0, 3 and 4 land one row lower as "7", "12" and "0".
            Cells scratch = rows[j];
            for (const int c : {0, 3, 4}) {
                scratch[c] = std::to_string(ReferenceNumber(scratch[c]));
            }
            rows[j] = rows[j + 1];
            rows[j + 1] = scratch;
        }
    }
}

// Cells drawn from a few values, so that keys tie often.
const std::vector<std::string> kPool = {
    "007",
    "7",
    " 12x",
    "12",
    "",
    "-5",
    "5",
    "99999999999",
    "-99999999999",
    "2147483647",
    "-2147483648",
    "2147483648",
    "-2147483649",
    "4294967295",
    "0",
    "+3",
    "\t-0",
    "9",
    "10",
    "abc",
    "a",
    "A",
    "ab",
    "AB",
    "b",
    "ivanov",
    "IVANOV",
    "Zeta",
    "alpha",
    "_x",
    "\xE0\xF0\xE1\xF3\xE7", // арбуз
    "\xDF\xF5\xF2\xE0",     // Яхта
    "\xA8\xEB\xEA\xE0",     // Ёлка
    "\xC0\xEB\xFC\xF4\xE0", // Альфа
    "\xB8",
    std::string(120, 'N'),
    std::string(120, 'n') + "x",
    std::string(40, 'P'),
    std::string(45, '\xC0'),
};

// Mostly 'a' and 'A', which fold alike: texts share long prefixes, differ late, begin one
// another, and sometimes differ only by a zero byte at the end.
std::string PrefixText(std::mt19937& random) {
    static const char kRare[] = {'b', '_', '\xE0', '\xC0', '\0'};
    std::string text(std::uniform_int_distribution<int>(0, 40)(random), 'a');
    for (char& c : text) {
        const int pick = std::uniform_int_distribution<int>(0, 31)(random);
        c = pick < 15 ? 'a' : pick < 30 ? 'A' : kRare[pick % 5];
    }
    return text;
}

// Rows are built in two steps: a small set of values is drawn first, then cells are filled mostly
// from that set, which makes equal keys frequent. Everything comes from the caller's generator, so
// adding or reordering a draw here changes all the tables that follow it.
std::vector<Cells> RandomRows(std::mt19937& random, int count, bool prefixes) {
    // At least one value is drawn, because pick needs a list that is not empty: with size 0,
    // from.size() - 1 would wrap round to a huge index.
    std::vector<std::string> values(
        std::uniform_int_distribution<int>(1, prefixes ? 12 : 6)(random));
    const auto pick = [&random](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    for (std::string& value : values) {
        value = prefixes ? PrefixText(random) : pick(kPool);
    }
    std::vector<Cells> rows(count);
    for (Cells& cells : rows) {
        for (std::string& cell : cells) {
            // About 85 cells in 100 repeat one of the few values and the rest come straight from
            // kPool, so tables of prefix texts hold odd numbers and Cyrillic texts too.
            cell = std::bernoulli_distribution(0.85)(random) ? pick(values) : pick(kPool);
        }
    }
    return rows;
}

// The same rows go through SortByColumn and through ReferenceSort, and texts are compared byte for
// byte, so a wrongly rewritten number fails as surely as a wrong order. A failed ASSERT leaves
// this helper but not the test that called it, so label has to tell which table failed.
void ExpectSortedLikeTheReference(const std::vector<Cells>& rows, const std::vector<bool>& marks,
                                  int column, const std::string& label) {
    ClientTable table;
    AppendRows(table, rows);
    for (std::size_t row = 0; row < marks.size(); ++row) {
        if (marks[row]) {
            table.SelectRow(static_cast<int>(row));
        }
    }
    SortByColumn(table, column);
    std::vector<Cells> expected = rows;
    ReferenceSort(expected, column);
    const std::vector<Cells> actual = CellsOf(table);
    // The sizes are compared first because the loops below index actual by the positions of
    // expected.
    ASSERT_EQ(actual.size(), expected.size()) << label;
    for (std::size_t row = 0; row < expected.size(); ++row) {
        for (int c = 0; c < 5; ++c) {
            ASSERT_EQ(actual[row][c], expected[row][c])
                << label << " column " << column << " row " << row << " cell " << c;
        }
    }
    // Marks are compared with those set before the sort: they belong to positions, and the rows
    // move beneath them. A mark on row 2 is still on row 2, whatever row now lies there.
    ASSERT_EQ(MarksOf(table), marks) << label << " column " << column;
}

TEST(ClientSort, MatchesTheExchangeProcedureOnRandomTables) {
    // The fixed seed gives the same engine output on each run, so a failing round can be repeated.
    std::mt19937 random(20240611);
    for (int round = 0; round < 400; ++round) {
        // Counts of 0 and 1 are within the range, so tables with nothing to exchange are covered
        // as well.
        const int count = std::uniform_int_distribution<int>(0, 24)(random);
        const std::vector<Cells> rows =
            RandomRows(random, count, std::bernoulli_distribution(0.4)(random));
        std::vector<bool> marks(count);
        for (std::size_t i = 0; i < marks.size(); ++i) {
            marks[i] = std::bernoulli_distribution(0.3)(random);
        }
        // Columns -1 and 5 lie just outside the sortable cells and must leave the table untouched.
        // The table is built anew for each column, so one sort does not feed the next.
        for (int column = -1; column <= 5; ++column) {
            ExpectSortedLikeTheReference(rows, marks, column, "round " + std::to_string(round));
        }
    }
}

TEST(ClientSort, MatchesTheExchangeProcedureOnALargerTable) {
    std::mt19937 random(7);
    // At 300 rows the reference makes 300 passes of 299 comparisons, 89700 for each column, which
    // is why this table is much smaller than those of the thread test.
    const std::vector<bool> marks(300, false);
    for (const bool prefixes : {false, true}) {
        const std::vector<Cells> rows = RandomRows(random, 300, prefixes);
        for (int column = 0; column < 5; ++column) {
            ExpectSortedLikeTheReference(rows, marks, column, "300 rows");
        }
    }
}

// Big enough tables that every thread gets parts to count and buckets to sort; each must
// come out cell for cell as the one-thread sort leaves it.
TEST(ClientSort, AnyNumberOfThreadsGivesTheOneThreadResult) {
    std::mt19937 random(31);
    // Two rows are fewer than the 3 or 8 threads asked for, so some threads can be left without a
    // row.
    for (const int count : {2, 50, 9000, 30000}) {
        for (const bool prefixes : {false, true}) {
            const std::vector<Cells> rows = RandomRows(random, count, prefixes);
            // A numeric column and a text column; the other three share their code.
            for (const int column : {0, 1}) {
                ClientTable single;
                AppendRows(single, rows);
                // The marked row is in range for each count: 2 rows mark row 1, and 30000 rows
                // mark row 15000.
                single.SelectRow(count / 2);
                SortByColumn(single, column, 1);
                // The one-thread result stands in for the exchange procedure here, since the
                // quadratic reference would need about 900 million comparisons for 30000 rows.
                const std::vector<Cells> expected = CellsOf(single);
                for (const int threads : {2, 3, 8}) {
                    ClientTable table;
                    AppendRows(table, rows);
                    table.SelectRow(count / 2);
                    SortByColumn(table, column, threads);
                    ASSERT_EQ(CellsOf(table), expected)
                        << count << " rows, column " << column << ", " << threads << " threads";
                    ASSERT_EQ(MarksOf(table), MarksOf(single));
                }
            }
        }
    }
}

TEST(ClientSort, KnownOrders) {
    struct Case {
        int column;
        std::vector<std::string> keys;
        std::vector<std::string> sorted;
    };
    // Numeric columns put 9 before 10, text columns put "10" before "9". Small letters come before
    // capitals only when the letters are otherwise the same: "a", "A", "alpha". Neither a space
    // nor a hyphen puts a name ahead of a longer word: "Иванова" precedes "Иванов Петров". The
    // numeric keys are already in plain form, so rewriting them on the way down does not change
    // the expected texts.
    const Case cases[] = {
        {0, {"10", "9"}, {"9", "10"}},
        {1, {"9", "10"}, {"10", "9"}},
        {3, {"3", "-5"}, {"-5", "3"}},
        {1, {"IVANOV", "ivanov", "IVANOV"}, {"ivanov", "IVANOV", "IVANOV"}},
        {1, {"Zeta", "alpha", "A", "a", "_x", "x"}, {"a", "A", "alpha", "_x", "x", "Zeta"}},
        {2, {Cp("Яхта"), Cp("арбуз")}, {Cp("арбуз"), Cp("Яхта")}},
        {2, {Cp("Ёлка"), Cp("Альфа")}, {Cp("Альфа"), Cp("Ёлка")}},
        {1,
         {Cp("Ёлкин"), Cp("Яковлев"), Cp("абрамов"), Cp("Абрамов"), Cp("Елкин")},
         {Cp("абрамов"), Cp("Абрамов"), Cp("Елкин"), Cp("Ёлкин"), Cp("Яковлев")}},
        {1,
         {Cp("Иванов Петров"), Cp("Иванова"), Cp("Иванов-Петров"), Cp("Иванов")},
         {Cp("Иванов"), Cp("Иванова"), Cp("Иванов Петров"), Cp("Иванов-Петров")}},
    };
    for (const Case& c : cases) {
        ClientTable table;
        for (const std::string& key : c.keys) {
            // The cells other than the key start empty, so nothing but the key can tell the rows
            // apart.
            ClientTable::Cells cells{};
            cells[c.column] = key;
            table.AppendRow(cells);
        }
        SortByColumn(table, c.column);
        std::vector<std::string> sorted;
        for (int row = 0; row < table.GetRowCount(); ++row) {
            sorted.push_back(table.GetCellText(row, c.column));
        }
        EXPECT_EQ(sorted, c.sorted) << "column " << c.column << " first " << c.keys[0];
    }
}

TEST(ClientSort, OnlyARowThatTravelsDownIsRenormalisedAndLongTextsStayWhole) {
    const std::string longName(150, 'z');
    const std::string longPostal(50, 'w');
    ClientTable table;
    AppendRows(table, {{"007", longName, longPostal, " 12x", ""},
                       {"3", "a", "b", "08", "+4"},
                       {"9", "c", "d", "", "abc"}});
    // Keys are 7, 3 and 9. The first row goes down once, past 3, and so has "007", " 12x" and ""
    // rewritten as "7", "12" and "0". The row with 3 moves up and keeps "08" and "+4"; the row
    // with 9 stays and keeps "abc".
    SortByColumn(table, 0);
    EXPECT_EQ(CellsOf(table), (std::vector<Cells>{{"3", "a", "b", "08", "+4"},
                                                  {"7", longName, longPostal, "12", "0"},
                                                  {"9", "c", "d", "", "abc"}}));
}

// A table whose numbers are all "%d" texts, as a loaded file's are, is sorted without looking
// for numbers to rewrite; every other way a row comes in leaves that to be looked at again.
TEST(ClientSort, ARowThatComesInWithAnUnrenderedNumberIsStillRewritten) {
    const std::vector<Cells> loaded = {{"5", "b", "", "1", "2"}, {"2", "a", "", "3", "4"}};
    // The final true vouches that the number cells are already in rendered form. That is so for
    // loaded, whose cells 0, 3 and 4 are plain numbers.
    const auto vouched = [&](ClientTable& table) {
        table.AppendRows(
            loaded.size(), 1,
            [&](std::size_t i, ClientTable::CellScratch&) {
                const Cells& c = loaded[i];
                return ClientTable::Cells{c[0], c[1], c[2], c[3], c[4], ""};
            },
            true);
    };
    // Each puts "007" first in the table with name "c", so that it travels down in a sort by
    // name.
    const struct {
        const char* way;
        std::function<void(ClientTable&)> bring;
    } ways[] = {{"appended",
                 [](ClientTable& t) {
                     AppendRows(t, {{"007", "c", "", "1", "1"}});
                 }},
                {"cell changed",
                 [](ClientTable& t) {
                     t.SetCellText(0, 0, "007");
                     t.SetCellText(0, 1, "c");
                 }},
                {"row replaced",
                 [](ClientTable& t) {
                     t.ReplaceRow(0, {"007", "c", "", "1", "1", ""});
                 }},
                {"put back by an undo",
                 [](ClientTable& t) {
                     StoredRows rows;
                     rows.Add(0, {"007", "c", "", "1", "1", ""}, false);
                     t.InsertRows(rows);
                 }},
                {"copied from another table",
                 [](ClientTable& t) {
                     ClientTable other;
                     AppendRows(other, {{"007", "c", "", "1", "1"}});
                     t.AppendTable(other);
                 }},
                {"appended unvouched", [](ClientTable& t) {
                     t.AppendRows(1, 1, [](std::size_t, ClientTable::CellScratch&) {
                         return ClientTable::Cells{"007", "c", "", "1", "1", ""};
                     });
                 }}};
    for (const auto& way : ways) {
        ClientTable table;
        vouched(table);
        // This is checked before the new row comes in. If the table did not start out as vouched
        // for, the last check would pass without showing that the state is dropped.
        EXPECT_TRUE(table.NumbersRendered()) << way.way;
        way.bring(table);
        // An appended row lies last: move it first, where it travels.
        if (table.GetCellText(0, 1) != "c") {
            // Each entry names the old row that goes to that place, so names b, a, c become c, b,
            // a.
            table.ReorderRows({2, 0, 1});
        }
        SortByColumn(table, 1);
        std::vector<std::string> numbers;
        for (int row = 0; row < table.GetRowCount(); ++row) {
            numbers.push_back(table.GetCellText(row, 0));
        }
        // Names are in order a, b, c after the sort, so the row brought in lies last, and its
        // "007" must have become "7" on the way.
        EXPECT_EQ(numbers.back(), "7") << way.way;
    }
}

} // namespace
