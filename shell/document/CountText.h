// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RussianPlural.h"

#include <QLocale>
#include <QString>

// A count as the window shows it: digits grouped in threes from 1 000 up, with a no-break space,
// as QLocale's Russian format writes them. qdo prints plain digits.
inline QString GroupedNumber(qint64 number) {
    return QLocale(QLocale::Russian, QLocale::Russia).toString(number);
}

// "1 000 000 клиентов", "21 клиент"; in the genitive "21 клиента", "3 клиентов".
inline QString ClientsText(qint64 count, bool genitive = false) {
    const std::string_view form = PluralForm(
        static_cast<std::uint64_t>(count), genitive ? PluralForms{"клиента", "клиентов", "клиентов"}
                                                    : PluralForms{"клиент", "клиента", "клиентов"});
    return GroupedNumber(count) + ' ' +
           QString::fromUtf8(form.data(), static_cast<qsizetype>(form.size()));
}

// "У 3 клиентов номера, которые уже есть в списке или повторяются в файле", the words agreeing
// with count.
inline QString RepeatedNumbersText(qint64 count) {
    const auto forms = [count](const PluralForms& words) {
        const std::string_view form = PluralForm(static_cast<std::uint64_t>(count), words);
        return QString::fromUtf8(form.data(), static_cast<qsizetype>(form.size()));
    };
    return QString("У %1 %2 %3")
        .arg(GroupedNumber(count), forms({"клиента", "клиентов", "клиентов"}),
             forms({"номер, который уже есть в списке или повторяется в файле",
                    "номера, которые уже есть в списке или повторяются в файле",
                    "номера, которые уже есть в списке или повторяются в файле"}));
}
