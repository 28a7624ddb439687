// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cp1251.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Converts text between Windows-1251 bytes and UTF-8, with code points as the step between.
// Cp1251Char and Cp1251Byte map one character each way, and the string conversions fill their
// lookup tables from them on first use. NextChar is the strict decoder behind both IsUtf8 and
// Utf8ToCp1251, so the two reject the same malformed text. Entry i of this array belongs to byte
// 0x80 + i; ASCII and the bytes from 0xC0 up are computed instead.
constexpr std::array<char16_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// Decodes one UTF-8 sequence at text[pos], advancing pos; empty on malformed input.
std::optional<char32_t> NextChar(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    int extra = 0;
    char32_t c = 0;
    // The smallest code point that needs this length. A smaller one is an overlong form: C0 80
    // decodes to 0, below 0x80.
    char32_t min = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, min = 0x10000;
    } else {
        // A continuation byte with no lead before it, or F8 and above, which start nothing.
        return std::nullopt;
    }
    // The lead counts among the bytes left, so a three-byte sequence with two left (2 <= 2) is cut
    // short.
    if (text.size() - pos <= static_cast<std::size_t>(extra)) {
        return std::nullopt;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        // Six bits from each continuation byte: D0 9F gives 0x10, then 0x10 << 6 | 0x1F = 0x41F.
        c = (c << 6) | (next & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return std::nullopt;
    }
    pos += extra + 1;
    return c;
}

// Has no four-byte form: c comes from Cp1251Char, whose highest value is U+2122.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

char32_t Cp1251Char(unsigned char byte) {
    if (byte < 0x80) {
        return byte;
    }
    if (byte < 0xC0) {
        return kHigh[byte - 0x80];
    }
    // The 64 letters from U+0410 to U+044F lie in the same order as bytes 0xC0 to 0xFF, so an
    // offset is enough.
    return 0x0410 + (byte - 0xC0);
}

std::optional<unsigned char> Cp1251Byte(char32_t c) {
    if (c < 0x80) {
        return static_cast<unsigned char>(c);
    }
    if (c >= 0x0410 && c <= 0x044F) {
        return static_cast<unsigned char>(0xC0 + (c - 0x0410));
    }
    // The inverse of the array by search: U+0401 stands at index 40, so its byte is 0xA8.
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == c) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return std::nullopt;
}

bool IsUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        // Most of a Russian CSV file is ASCII: eight bytes at a time.
        if (text.size() - pos >= 8) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + pos, 8);
            // No byte has its top bit set, so all eight are ASCII. The test does not depend on
            // byte order. Otherwise one character is decoded below and the next eight bytes are
            // tried from there.
            if ((word & 0x8080808080808080ull) == 0) {
                pos += 8;
                continue;
            }
        }
        if (!NextChar(text, pos)) {
            return false;
        }
    }
    return true;
}

char* Cp1251ToUtf8(std::string_view cp1251, char* out) {
    // Every byte's UTF-8 form, made once: a listing converts a hundred million bytes.
    struct Utf8Bytes {
        std::array<char, 4> bytes; // three at most; four make one fixed-size copy
        std::size_t size;
    };
    static const std::array<Utf8Bytes, 256> kTable = [] {
        std::array<Utf8Bytes, 256> table{};
        for (int byte = 0; byte < 256; ++byte) {
            std::string utf8;
            AppendUtf8(utf8, Cp1251Char(static_cast<unsigned char>(byte)));
            std::copy(utf8.begin(), utf8.end(), table[byte].bytes.begin());
            table[byte].size = utf8.size();
        }
        return table;
    }();
    for (const char byte : cp1251) {
        const Utf8Bytes& utf8 = kTable[static_cast<unsigned char>(byte)];
        // Copies four bytes whatever the length, then moves on by the real one, and the next
        // character overwrites the surplus. After the last character a three-byte form still
        // spills one byte, hence the extra byte of room the caller must give.
        std::memcpy(out, utf8.bytes.data(), utf8.bytes.size());
        out += utf8.size;
    }
    return out;
}

std::string Cp1251ToUtf8(std::string_view cp1251) {
    std::string out(cp1251.size() * 3 + 1, '\0');
    out.resize(static_cast<std::size_t>(Cp1251ToUtf8(cp1251, out.data()) - out.data()));
    return out;
}

std::optional<std::string> Utf8ToCp1251(std::string_view utf8) {
    std::string out;
    if (!Utf8ToCp1251(utf8, out)) {
        return std::nullopt;
    }
    return out;
}

bool Utf8ToCp1251(std::string_view utf8, std::string& out) {
    // The byte of every code point below U+0800 (-1: none), made once: an import converts
    // millions of cells, nearly all ASCII and two-byte Cyrillic.
    static const std::array<std::int16_t, 0x800> kTwoByte = [] {
        // Sixteen bits wide, so that -1 stays apart from the byte values 0 to 255.
        std::array<std::int16_t, 0x800> table{};
        for (char32_t c = 0; c < 0x800; ++c) {
            const auto byte = Cp1251Byte(c);
            table[c] = byte ? static_cast<std::int16_t>(*byte) : std::int16_t{-1};
        }
        return table;
    }();
    // Never longer than the UTF-8 text.
    out.resize(utf8.size());
    char* at = out.data();
    const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t size = utf8.size();
    for (std::size_t pos = 0; pos < size;) {
        const unsigned char lead = in[pos];
        if (lead < 0x80) {
            *at++ = static_cast<char>(lead);
            ++pos;
            continue;
        }
        // Leads C0 and C1 could only begin overlong forms, so they are left to NextChar to reject,
        // as is a pair cut short or badly continued. D0 9F takes this path: index 0x41F, byte
        // 0xCF.
        if (lead >= 0xC2 && lead <= 0xDF && pos + 1 < size && (in[pos + 1] & 0xC0) == 0x80) {
            const std::int16_t byte = kTwoByte[((lead & 0x1F) << 6) | (in[pos + 1] & 0x3F)];
            if (byte < 0) {
                return false;
            }
            *at++ = static_cast<char>(byte);
            pos += 2;
            continue;
        }
        // Longer sequences and malformed ones come here. E2 82 AC decodes to U+20AC and becomes
        // 0x88; a four-byte character is always refused below, as no byte maps above U+FFFF.
        const auto c = NextChar(utf8, pos);
        if (!c) {
            return false;
        }
        const auto byte = Cp1251Byte(*c);
        if (!byte) {
            return false;
        }
        *at++ = static_cast<char>(*byte);
    }
    // Drops the room that multi-byte characters did not need. The failing returns skip this, so
    // out then keeps its full size and a partial result.
    out.resize(static_cast<std::size_t>(at - out.data()));
    return true;
}
