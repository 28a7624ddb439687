// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Windows-1251 texts in the order in which Debian 12's glibc 2.36 collates them in
// ru_RU.UTF-8, built in so that it does not depend on the machine's locales. Four levels, each
// deciding only where the ones before it tie: (1) letters, digits and currency signs alone,
// case and Ё/ё folded, spaces and punctuation passed over; (2) marks such as the diaeresis of ё;
// (3) small letters before capitals; (4) every character, punctuation included, in the locale's
// order of characters. Texts that differ in any byte never compare equal.

// The weights of each element of a text: the 256 bytes, then "l" and "L" each followed by a
// middle dot, which the locale takes as one character. Levels 1 to 3 hold up to two byte-sized
// weights, the first in the low byte, 0 for none; level 4 holds one, never 0. Backward
// elements belong to the runs that the locale reads backward at level 2.
struct RussianWeights {
    std::uint16_t primary;
    std::uint16_t secondary;
    std::uint16_t tertiary;
    std::uint16_t quaternary;
    bool backward;
};
constexpr std::size_t kRussianElementCount = 258;
extern const std::array<RussianWeights, kRussianElementCount> kRussianWeights;

// Negative, zero or positive as a sorts before, with or after b.
int CompareRussian(std::string_view a, std::string_view b);
// The same for texts whose level-1 weights are known to be equal: levels 2 to 4 only.
int CompareRussianBeyondPrimary(std::string_view a, std::string_view b);

// A sort key: the text's level-1 weights, one byte each and never 0, compare as the texts do
// at level 1 (a text that ends first sorts first). A cursor says where the reading stands: at
// which byte, and whether that byte's first weight has been taken already.
struct PrimaryCursor {
    std::uint32_t offset = 0;
    bool second = false;
};

// Writes up to room weights from the cursor on into out and moves the cursor past them;
// returns how many it wrote. The bytes of out past them may come back 0.
inline std::size_t TakePrimaryWeights(std::string_view text, PrimaryCursor& cursor,
                                      unsigned char* out, std::size_t room) {
    std::size_t i = cursor.offset;
    std::size_t n = 0;
    if (cursor.second && room > 0) {
        out[n++] = static_cast<unsigned char>(
            kRussianWeights[static_cast<unsigned char>(text[i])].primary >> 8);
        ++i;
    }
    // Without a branch on the spaces and punctuation passed over: every weight is written, and
    // only one that is not 0 counts.
    for (; n < room && i < text.size(); ++i) {
        const std::uint16_t weights = kRussianWeights[static_cast<unsigned char>(text[i])].primary;
        out[n] = static_cast<unsigned char>(weights);
        n += weights != 0;
        if (weights > 0xFF) {
            if (n == room) {
                cursor = {static_cast<std::uint32_t>(i), true};
                return n;
            }
            out[n++] = static_cast<unsigned char>(weights >> 8);
        }
    }
    cursor = {static_cast<std::uint32_t>(i), cursor.second && room == 0};
    return n;
}

// Whether any weight is left from the cursor on.
inline bool HasPrimaryWeights(std::string_view text, PrimaryCursor cursor) {
    if (cursor.second) {
        return true;
    }
    for (std::size_t i = cursor.offset; i < text.size(); ++i) {
        if (kRussianWeights[static_cast<unsigned char>(text[i])].primary != 0) {
            return true;
        }
    }
    return false;
}
