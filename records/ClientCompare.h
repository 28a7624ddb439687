// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// Byte by byte as unsigned values with only A-Z folded to a-z, as _stricmp does in the C
// locale: Cyrillic letters compare by their Windows-1251 codes and are not folded.
int CompareCaseless(std::string_view a, std::string_view b);

inline unsigned char FoldAscii(unsigned char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + 0x20) : byte;
}
