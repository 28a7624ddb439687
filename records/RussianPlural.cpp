// SPDX-License-Identifier: GPL-3.0-or-later
#include "RussianPlural.h"

// Chooses a noun's form from the count's last two digits; CountOf puts that form after the number.
std::string_view PluralForm(std::uint64_t count, const PluralForms& forms) {
    const std::uint64_t tens = count % 100;
    const std::uint64_t ones = count % 10;
    // Tested first, since 11 ends in 1 yet takes the third form.
    if (tens >= 11 && tens <= 14) {
        return forms[2];
    }
    if (ones == 1) {
        return forms[0];
    }
    return ones >= 2 && ones <= 4 ? forms[1] : forms[2];
}

std::string CountOf(std::uint64_t count, const PluralForms& forms) {
    return std::to_string(count) + ' ' + std::string(PluralForm(count, forms));
}
