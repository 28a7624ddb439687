// SPDX-License-Identifier: GPL-3.0-or-later
#include "RepeatedNumbers.h"

#include "ClientTable.h"
#include "RecordsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ClientTable& WithNumbers(ClientTable& table, const std::vector<std::string>& numbers) {
    for (const std::string& number : numbers) {
        AppendRows(table, {{number, "a", "b", "1", "2"}});
    }
    return table;
}

// Each arriving row counts once when its number is in the list or comes again among the rows;
// numbers are compared as written ("07" is not "7").
TEST(RepeatedNumbers, CountsTheArrivingRowsWhoseNumberRepeats) {
    struct Case {
        std::vector<std::string> list;
        std::vector<std::string> rows;
        std::size_t repeated;
    };
    const Case cases[] = {
        {{}, {}, 0},
        {{"1", "2"}, {"3", "4"}, 0},
        {{"1", "2"}, {"2"}, 1},
        {{}, {"5", "5", "5"}, 3},
        {{"7", "300"}, {"7", "900", "901", "900", "300"}, 4},
        {{"1", "1"}, {"1"}, 1},
        {{"7"}, {"07", "7"}, 1},
    };
    for (const Case& c : cases) {
        ClientTable list;
        ClientTable rows;
        EXPECT_EQ(CountRepeatedNumbers(WithNumbers(list, c.list), WithNumbers(rows, c.rows)),
                  c.repeated)
            << c.rows.size() << " rows";
    }
}

} // namespace
