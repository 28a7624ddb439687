// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TranslationMarks.h"

#include <array>
#include <string>
#include <string_view>

using ClientHeadings = std::array<std::string_view, 5>;

// The list's headings, for a new list and a loaded file alike, UTF-8; marked for translation,
// as the English interface shows them (kEnglishHeadings), and as they stay in what other
// programs read (the CSV header row, qdo's lists) in every language.
inline constexpr ClientHeadings kClientHeadings = {
    QT_TRANSLATE_NOOP("records", "№ Клиента"), QT_TRANSLATE_NOOP("records", "ФИО Клиента"),
    QT_TRANSLATE_NOOP("records", "Почтовые реквизиты"),
    QT_TRANSLATE_NOOP("records", "Расчётный счёт"),
    QT_TRANSLATE_NOOP("records", "Дата заключения договора")};
// The same headings as the English interface shows them; a CSV file with them imports in every
// language.
inline constexpr ClientHeadings kEnglishHeadings = {"Client No.", "Full name", "Postal details",
                                                    "Settlement account", "Contract date"};
// The width of each column in a new list and after every open, in pixels.
inline constexpr std::array<int, 5> kColumnWidths = {50, 150, 70, 70, 70};

// The sixth column of a format-2 list. UTF-8.
inline constexpr std::string_view kBikHeading = QT_TRANSLATE_NOOP("records", "БИК");

// The headings in Windows-1251, as table cells are.
std::array<std::string, 5> Cp1251Headings(const ClientHeadings& headings);
