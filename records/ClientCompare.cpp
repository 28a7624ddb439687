// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientCompare.h"

#include <algorithm>

// Compares folded bytes up to the shorter length and returns their first difference; if there is
// none, the shorter text comes first, so "ab" precedes "ABC".
int CompareCaseless(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const int x = FoldAscii(static_cast<unsigned char>(a[i]));
        const int y = FoldAscii(static_cast<unsigned char>(b[i]));
        if (x != y) {
            return x - y;
        }
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}
