// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QLocale>
#include <QString>

// A count as the window shows it: digits grouped in threes from 1 000 up, with a no-break space,
// as QLocale's Russian format writes them. qdo prints plain digits.
inline QString GroupedNumber(qint64 number) {
    return QLocale(QLocale::Russian, QLocale::Russia).toString(number);
}

// text, marked QT_TRANSLATE_N_NOOP("Counts", ...), in the form that agrees with count ("импорт
// %1 клиента" for 21, "импорт %1 клиентов" for 3 in Russian), with the grouped count for %1.
// Each language's forms, Russian's too, are in the program's translations.
inline QString CountedText(const char* text, qint64 count) {
    return QCoreApplication::translate("Counts", text, nullptr, static_cast<int>(count))
        .arg(GroupedNumber(count));
}

// "У 3 клиентов номера, которые уже есть в списке или повторяются в файле", the words agreeing
// with count.
inline QString RepeatedNumbersText(qint64 count) {
    return CountedText(QT_TRANSLATE_N_NOOP("Counts", "У %1 клиентов номера, которые уже есть в "
                                                     "списке или повторяются в файле"),
                       count);
}
