// Written by scripts/russian_collation.py from Debian 12's glibc 2.36 locale
// sources (ru_RU, iso14651_t1_common); do not edit.

#include "RussianCollation.h"

// clang-format off
namespace RussianCollationTable {

// Level 1 of each byte: up to two weights, the first in the low byte; 0 for none.
const std::array<std::uint16_t, 256> kPrimary = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0, 0,
    0, 0, 0, 0, 0, 14, 15, 16, 17, 18, 19, 20,
    21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32,
    33, 34, 35, 36, 37, 38, 39, 0, 0, 0, 0, 0,
    0, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
    25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36,
    37, 38, 39, 0, 0, 0, 0, 0, 46, 44, 0, 44,
    0, 0, 0, 0, 3, 0, 58, 0, 61, 56, 67, 73,
    46, 0, 0, 0, 0, 0, 0, 0, 0, 6689, 58, 0,
    61, 56, 67, 73, 0, 68, 68, 55, 1, 44, 0, 0,
    47, 0, 48, 0, 0, 0, 0, 53, 0, 0, 53, 53,
    44, 40, 0, 0, 47, 7195, 48, 0, 55, 51, 51, 53,
    41, 42, 43, 44, 45, 47, 49, 50, 52, 54, 56, 57,
    59, 60, 62, 63, 64, 65, 66, 68, 69, 70, 71, 72,
    74, 75, 76, 77, 78, 79, 80, 81, 41, 42, 43, 44,
    45, 47, 49, 50, 52, 54, 56, 57, 59, 60, 62, 63,
    64, 65, 66, 68, 69, 70, 71, 72, 74, 75, 76, 77,
    78, 79, 80, 81,
};

// Level 2 of each element (the bytes, then l and L with a middle dot), packed alike.
const std::array<std::uint16_t, kElementCount> kSecondary = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0,
    0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0,
    0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 0, 0, 0, 0, 0, 1, 513, 0, 513,
    0, 0, 0, 0, 1, 0, 1, 0, 1, 513, 1, 1,
    1, 0, 0, 0, 0, 0, 0, 0, 0, 257, 1, 0,
    1, 513, 1, 1, 0, 769, 769, 1, 1, 1537, 0, 0,
    1025, 0, 1, 0, 0, 0, 0, 1025, 0, 0, 1, 1,
    1537, 1, 0, 0, 1025, 257, 1, 0, 1, 1, 1, 1025,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1281, 1281,
};

// Level 3 of each element, packed alike.
const std::array<std::uint16_t, kElementCount> kTertiary = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0,
    0, 0, 0, 0, 0, 3, 3, 3, 3, 3, 3, 3,
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,
    3, 3, 3, 3, 3, 3, 3, 0, 0, 0, 0, 0,
    0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 0, 0, 0, 0, 0, 3, 259, 0, 257,
    0, 0, 0, 0, 1, 0, 3, 0, 3, 259, 3, 3,
    1, 0, 0, 0, 0, 0, 0, 0, 0, 1285, 1, 0,
    1, 257, 1, 1, 0, 259, 257, 3, 1, 516, 0, 0,
    259, 0, 3, 0, 0, 0, 0, 259, 0, 0, 3, 1,
    514, 2, 0, 0, 257, 516, 1, 0, 1, 3, 1, 257,
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,
    3, 3, 3, 3, 3, 3, 3, 3, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 257, 259,
};

// Level 4 of each element: one weight, never 0.
const std::array<std::uint16_t, kElementCount> kQuaternary = {
    1, 2, 3, 4, 5, 6, 7, 8, 9, 31, 32, 33,
    34, 35, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
    20, 21, 22, 23, 24, 25, 26, 27, 36, 37, 38, 39,
    96, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50,
    98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 51, 52,
    53, 54, 55, 56, 57, 137, 138, 139, 140, 141, 142, 143,
    144, 145, 146, 147, 148, 150, 151, 152, 153, 154, 155, 156,
    157, 158, 159, 160, 161, 162, 163, 58, 59, 60, 61, 62,
    63, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118,
    119, 121, 122, 124, 125, 126, 127, 128, 129, 131, 132, 133,
    134, 135, 136, 64, 65, 66, 67, 28, 180, 174, 84, 173,
    87, 91, 88, 89, 97, 92, 210, 93, 216, 206, 228, 242,
    179, 82, 83, 85, 86, 90, 80, 81, 29, 130, 209, 94,
    215, 205, 227, 241, 68, 232, 231, 202, 95, 176, 69, 70,
    184, 71, 186, 72, 73, 30, 74, 198, 75, 76, 196, 195,
    175, 164, 77, 78, 183, 123, 185, 79, 201, 192, 191, 197,
    166, 168, 170, 172, 178, 182, 188, 190, 194, 200, 204, 208,
    212, 214, 218, 220, 222, 224, 226, 230, 234, 236, 238, 240,
    244, 246, 248, 250, 252, 254, 256, 258, 165, 167, 169, 171,
    177, 181, 187, 189, 193, 199, 203, 207, 211, 213, 217, 219,
    221, 223, 225, 229, 233, 235, 237, 239, 243, 245, 247, 249,
    251, 253, 255, 257, 120, 149,
};

// Whether each element belongs to the locale's backward run at level 2.
const std::array<bool, kElementCount> kBackward = {
    true, true, true, true, true, true, true, true, true, true, true, true,
    true, true, true, true, true, true, true, true, true, true, true, true,
    true, true, true, true, true, true, true, true, true, true, true, true,
    true, true, true, true, true, true, true, true, true, true, true, true,
    true, true, true, true, true, true, true, true, true, true, true, true,
    true, true, true, true, true, false, false, false, false, false, false, false,
    false, false, false, false, false, false, false, false, false, false, false, false,
    false, false, false, false, false, false, false, true, true, true, true, true,
    true, false, false, false, false, false, false, false, false, false, false, false,
    false, false, false, false, false, false, false, false, false, false, false, false,
    false, false, false, true, true, true, true, true, false, false, true, false,
    true, true, true, true, true, true, false, true, false, false, false, false,
    false, true, true, true, true, true, true, true, true, false, false, true,
    false, false, false, false, true, false, false, false, true, false, true, true,
    false, true, false, true, true, true, true, false, true, true, false, false,
    false, false, true, true, false, false, false, true, false, false, false, false,
    false, false, false, false, false, false, false, false, false, false, false, false,
    false, false, false, false, false, false, false, false, false, false, false, false,
    false, false, false, false, false, false, false, false, false, false, false, false,
    false, false, false, false, false, false, false, false, false, false, false, false,
    false, false, false, false, false, false, false, false, false, false, false, false,
    false, false, false, false, false, false,
};

} // namespace RussianCollationTable
// clang-format on
