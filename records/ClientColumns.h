// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>

using ClientHeadings = std::array<std::string_view, 5>;

// Headings as a loaded file shows them, and as a new document does: column 2 differs by one
// letter between the two, and people have come to tell them apart by it. UTF-8.
inline constexpr ClientHeadings kLoadHeadings = {"№ Клиента", "ФИО Клиента", "Почтовые реквизиты",
                                                 "Расчётный счёт", "Дата заключения договора"};
inline constexpr ClientHeadings kViewHeadings = {"№ Клиента", "ФИО Клиента", "Постовые реквизиты",
                                                 "Расчётный счёт", "Дата заключения договора"};
// The width of each column in a new list and after every open, in pixels.
inline constexpr std::array<int, 5> kColumnWidths = {50, 150, 70, 70, 70};

// The headings in Windows-1251, as table cells are.
std::array<std::string, 5> Cp1251Headings(const ClientHeadings& headings);
