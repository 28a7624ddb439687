// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The three forms a Russian noun takes after a number: for 1 ("клиент"), for 2 to 4 ("клиента")
// and for 5 to 20 and 0 ("клиентов"). UTF-8.
using PluralForms = std::array<std::string_view, 3>;

// The form that goes with count: 21 takes the first, 12 the third, 23 the second.
std::string_view PluralForm(std::uint64_t count, const PluralForms& forms);
// "count form", as in "5 клиентов".
std::string CountOf(std::uint64_t count, const PluralForms& forms);
