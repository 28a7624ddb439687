// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>

using ClientHeadings = std::array<std::string_view, 5>;

// The list's headings, for a new list and a loaded file alike. UTF-8.
inline constexpr ClientHeadings kClientHeadings = {"№ Клиента", "ФИО Клиента", "Почтовые реквизиты",
                                                   "Расчётный счёт", "Дата заключения договора"};
// The same headings as the English interface shows them; a CSV file with them imports in every
// language.
inline constexpr ClientHeadings kEnglishHeadings = {"Client No.", "Full name", "Postal details",
                                                    "Settlement account", "Contract date"};
// The width of each column in a new list and after every open, in pixels.
inline constexpr std::array<int, 5> kColumnWidths = {50, 150, 70, 70, 70};

// The headings in Windows-1251, as table cells are.
std::array<std::string, 5> Cp1251Headings(const ClientHeadings& headings);
