// SPDX-License-Identifier: GPL-3.0-or-later
#include "RussianPlural.h"

#include <gtest/gtest.h>

// Checks which noun form follows a count: the last digit chooses it, except that 11, 12 and 14
// take the third form, so 21 goes with 1 but 111 goes with 11.
TEST(RussianPlural, FormFollowsTheLastTwoDigits) {
    // Order matters: the forms for 1, for 2 and for 5.
    const PluralForms forms = {"клиент", "клиента", "клиентов"};
    const struct {
        std::uint64_t count;
        const char* text;
    } cases[] = {{0, "0 клиентов"},
                 {1, "1 клиент"},
                 {2, "2 клиента"},
                 {4, "4 клиента"},
                 {5, "5 клиентов"},
                 {11, "11 клиентов"},
                 {12, "12 клиентов"},
                 {14, "14 клиентов"},
                 {21, "21 клиент"},
                 {22, "22 клиента"},
                 {101, "101 клиент"},
                 {111, "111 клиентов"},
                 {1000000, "1000000 клиентов"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CountOf(c.count, forms), c.text);
    }
}
