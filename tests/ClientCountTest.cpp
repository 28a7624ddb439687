// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientCount.h"

#include <gtest/gtest.h>

namespace {

// Checks the Russian wording of a client count, standing alone and in the genitive, where the
// noun's ending depends on the number.
TEST(ClientCount, BothFormsFollowTheLastDigitsOfTheNumber) {
    struct Case {
        long long count;
        const char* alone;
        const char* genitive;
    };
    // The last digit decides except after 11 to 14: 21 and 101 go with 1, but 11 and 111 take the
    // form of 5. In the genitive only the numbers that go with 1 differ from the rest.
    const Case cases[] = {
        {0, "0 клиентов", "0 клиентов"},
        {1, "1 клиент", "1 клиента"},
        {2, "2 клиента", "2 клиентов"},
        {3, "3 клиента", "3 клиентов"},
        {4, "4 клиента", "4 клиентов"},
        {5, "5 клиентов", "5 клиентов"},
        {11, "11 клиентов", "11 клиентов"},
        {12, "12 клиентов", "12 клиентов"},
        {14, "14 клиентов", "14 клиентов"},
        {21, "21 клиент", "21 клиента"},
        {22, "22 клиента", "22 клиентов"},
        {101, "101 клиент", "101 клиента"},
        {111, "111 клиентов", "111 клиентов"},
        {112, "112 клиентов", "112 клиентов"},
        {1000000, "1000000 клиентов", "1000000 клиентов"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClientCount(c.count), c.alone) << c.count;
        EXPECT_EQ(ClientCountGenitive(c.count), c.genitive) << c.count;
    }
}

} // namespace
