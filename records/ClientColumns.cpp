// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientColumns.h"

#include "Cp1251.h"

// Converts the five headings in order; one that Windows-1251 cannot hold becomes an empty text.
std::array<std::string, 5> Cp1251Headings(const ClientHeadings& headings) {
    std::array<std::string, 5> converted;
    for (std::size_t i = 0; i < headings.size(); ++i) {
        converted[i] = Utf8ToCp1251(headings[i]).value_or("");
    }
    return converted;
}
