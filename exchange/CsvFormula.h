// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// A text cell that a spreadsheet would take for a formula (or a text cell that already starts
// with the apostrophe that marks one as text): export and copy put an apostrophe before it,
// and import and paste take that one apostrophe off again.
inline bool StartsLikeFormula(std::string_view text) {
    return !text.empty() && std::string_view("=+-@\t\r'").find(text[0]) != std::string_view::npos;
}

inline bool IsProtectedFormula(std::string_view text) {
    return text.size() >= 2 && text[0] == '\'' && StartsLikeFormula(text.substr(1));
}
