// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Cp1251.h"

#include <QString>

#include <string_view>

// A table cell or heading (Windows-1251) as the program shows it.
inline QString FromCp1251(std::string_view cp1251) {
    return QString::fromStdString(Cp1251ToUtf8(cp1251));
}
