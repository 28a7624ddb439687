// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

// A count as the window shows it: digits grouped in threes from 1 000 up, with a no-break space,
// as QLocale's Russian format writes them. qdo prints plain digits.
inline QString GroupedNumber(qint64 number) {
    return QLocale(QLocale::Russian, QLocale::Russia).toString(number);
}
