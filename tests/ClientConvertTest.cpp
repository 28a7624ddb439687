// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientConvert.h"
#include "ClientArchive.h"
#include "ClientFile.h"
#include "ClientSort.h"
#include "ClientTable.h"
#include "RecordsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the conversion of a whole table between the two client formats and the sorting of the
// account, date and БИК columns. Fill sets the format first and then appends six-cell rows, the
// sixth being the БИК. A conversion either rewrites the rows and switches the format, or returns a
// refusal and leaves the table as it was.
void Fill(ClientTable& table, ClientFormat format, const std::vector<Cells6>& rows) {
    table.SetFormat(format);
    AppendRows6(table, rows);
}

// The file's bytes for the table, gathered in a string, so that two states can be compared
// exactly. An empty result from StoreClients means that storing succeeded.
std::string Stored(const ClientTable& table) {
    std::string writer;
    EXPECT_EQ(StoreClients(table, StoreInto(writer)), std::nullopt);
    return writer;
}

// A date of 0 becomes empty and an account of -1 becomes 4294967295, the same 32 bits read without
// a sign. The third row reads the same in both formats.
TEST(ClientConvert, Format1To2KeepsValuesAndUndoesByteForByte) {
    ClientTable table;
    Fill(table, ClientFormat::One,
         {{"1", "a", "b", "0", "0", ""},
          {"2", "c", "d", "-1", "2016", ""},
          {"3", "e", "f", "2147483647", "9999", ""}});
    const std::string before = Stored(table);
    ClientTable::Capture capture;
    {
        // The inner block ends the capturing before the rows are put back below, so that the
        // capture holds the conversion's changes and not those of the undo.
        ClientTable::Capturing capturing(table, capture);
        ASSERT_EQ(ConvertClients(table, ClientFormat::Two), std::nullopt);
    }
    EXPECT_EQ(table.Format(), ClientFormat::Two);
    EXPECT_EQ(table.CellCount(), 6);
    EXPECT_EQ(Cells6Of(table), (std::vector<Cells6>{{"1", "a", "b", "0", "", ""},
                                                    {"2", "c", "d", "4294967295", "2016", ""},
                                                    {"3", "e", "f", "2147483647", "9999", ""}}));
    // Only the rows that changed were captured; putting them back and the format back gives
    // the same file.
    ASSERT_EQ(capture.replaced.Count(), 2);
    for (int i = 0; i < capture.replaced.Count(); ++i) {
        table.ReplaceRow(capture.replaced.Position(i), capture.replaced.Row(i));
    }
    table.SetFormat(ClientFormat::One);
    EXPECT_EQ(Stored(table), before);
}

// The refusal counts rows from 1: row 2 is table row 1, with the date 10000. The other two are the
// rows with -3 and 20160605, while 2016 passes as a year.
TEST(ClientConvert, Format1To2RefusesDatesThatAreNoYearNamingTheFirstRow) {
    ClientTable table;
    Fill(table, ClientFormat::One,
         {{"1", "a", "b", "0", "2016", ""},
          {"2", "c", "d", "0", "10000", ""},
          {"3", "e", "f", "0", "-3", ""},
          {"4", "g", "h", "0", "20160605", ""}});
    const auto refusal = ConvertClients(table, ClientFormat::Two);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->row, 2);
    EXPECT_EQ(refusal->reason.Russian(), "дата заключения договора 10000 не год от 1 до 9999");
    EXPECT_EQ(refusal->others, 2);
    EXPECT_EQ(table.Format(), ClientFormat::One);
    EXPECT_EQ(table.GetCellText(1, 4), "10000");
}

TEST(ClientConvert, Format2To1KeepsWhatFitsAndRefusesTheRest) {
    ClientTable table;
    Fill(table, ClientFormat::Two,
         {{"1", "a", "b", "", "", ""}, {"2", "c", "d", "4294967295", "2016", ""}});
    // CheckConversion gives the refusal without converting. 4294967295 is past the largest signed
    // 32-bit number; once the cell holds 2147483647 the same table converts, and the blank account
    // and date of the first row become "0".
    auto refusal = CheckConversion(table, ClientFormat::One);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->row, 2);
    EXPECT_EQ(refusal->reason.Russian(), "расчётный счёт больше 2147483647");
    EXPECT_EQ(refusal->others, 0);
    table.SetCellText(1, 3, "2147483647");
    ASSERT_EQ(ConvertClients(table, ClientFormat::One), std::nullopt);
    EXPECT_EQ(table.Format(), ClientFormat::One);
    EXPECT_EQ(table.CellCount(), 5);
    EXPECT_EQ(CellsOf(table), (std::vector<Cells>{{"1", "a", "b", "0", "0"},
                                                  {"2", "c", "d", "2147483647", "2016"}}));
}

// The account "012" would lose its zero if it were rewritten as a number, so it shows that the
// rows are not touched.
TEST(ClientConvert, ConvertingToTheSameFormatChangesNothing) {
    ClientTable table;
    Fill(table, ClientFormat::Two, {{"1", "a", "b", "012", "05.06.2016", "049805746"}});
    ASSERT_EQ(ConvertClients(table, ClientFormat::Two), std::nullopt);
    EXPECT_EQ(Cells6Of(table),
              (std::vector<Cells6>{{"1", "a", "b", "012", "05.06.2016", "049805746"}}));
}

// Account and БИК as whole numbers, leading zeros not counting, empty first; the date by the
// calendar, a year before every date of that year, empty first; equal keys keep their order.
TEST(RequisiteSort, ByValueEmptyFirstAndStable) {
    struct Case {
        // The order is written as a string of client numbers: "3752461" means client 3 comes
        // first, with its empty account, then 7 with 0, 5 with 9, then 2 and 4, which both hold
        // ten.
        std::vector<std::pair<int, std::string>> sorts; // column, then the numbers in order
        std::vector<Cells6> rows;
    };
    // The account of client 1 is larger than 64 bits can hold and must still sort last. The БИК
    // sort starts from the rows as the account sort left them, so the two clients with 049805746
    // come as 4, 1.
    const Case cases[] = {
        {{{3, "3752461"}, {5, "2673415"}},
         {{"1", "", "", "99999999999999999999", "", "049805746"},
          {"2", "", "", "10", "", ""},
          {"3", "", "", "", "", "000000001"},
          {"4", "", "", "010", "", "049805746"},
          {"5", "", "", "9", "", "100000000"},
          {"6", "", "", "10000000000000000000", "", ""},
          {"7", "", "", "0", "", "000000000"}}},
        {{{4, "46278531"}},
         {{"1", "", "", "", "01.01.2017", ""},
          {"2", "", "", "", "2016", ""},
          {"3", "", "", "", "31.12.2016", ""},
          {"4", "", "", "", "", ""},
          {"5", "", "", "", "01.02.2016", ""},
          {"6", "", "", "", "999", ""},
          {"7", "", "", "", "2016", ""},
          {"8", "", "", "", "02.01.2016", ""}}},
    };
    for (const Case& c : cases) {
        // One thread and several must give the same order, equal keys included.
        for (const int threads : {1, 3}) {
            // Made once for all sorts of a case, not for each, because the second sort relies on
            // the order the first one left.
            ClientTable table;
            Fill(table, ClientFormat::Two, c.rows);
            for (const auto& [column, order] : c.sorts) {
                SortByColumn(table, column, threads);
                EXPECT_EQ(NumbersInOrder(table), order) << column << " on " << threads;
            }
        }
    }
}

} // namespace
