// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClientTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// One row as the client file holds it: 144 bytes, little-endian, no gaps.
struct ClientRecord {
    static constexpr std::size_t kSize = 144;
    static constexpr std::size_t kNameSize = 100;
    static constexpr std::size_t kPostalSize = 32;
    static constexpr std::size_t kNameOffset = 4;
    static constexpr std::size_t kPostalOffset = 104;
    static constexpr std::size_t kAccountOffset = 136;
    static constexpr std::size_t kDateOffset = 140;

    std::int32_t number = 0;
    std::array<char, kNameSize> fullName{};
    std::array<char, kPostalSize> postalDetails{};
    std::int32_t account = 0;
    std::int32_t contractDate = 0;

    void Encode(unsigned char* out) const;
    static ClientRecord Decode(const unsigned char* in);
};

// Little-endian, whatever the host's byte order.
void PutInt32(unsigned char* out, std::int32_t value);
std::int32_t GetInt32(const unsigned char* in);

// atoi: leading white space, an optional sign, then digits up to the first non-digit; out of
// range saturates at the nearest 32-bit limit.
std::int32_t TextToNumber(std::string_view text);
// "%d" into buffer, without allocating; the text lives in buffer.
using NumberBuffer = std::array<char, 12>;
std::string_view FormatNumber(std::int32_t value, NumberBuffer& buffer);
// Whether FormatNumber of the text's value gives the text back; far cheaper than rendering it.
bool IsRenderedNumber(std::string_view text);

// A text field's content: up to its first zero byte, or its whole width when it has none.
std::string_view FieldText(const char* field, std::size_t width);
// The text into a field of width bytes as a save writes it: cut to leave room for a zero byte,
// the rest of the field zero.
void PutText(unsigned char* field, std::size_t width, std::string_view text);

// A row to and from the 144-byte image: texts longer than their field are cut at its limit, and
// the rest of the field is zero.
void EncodeRow(const ClientTable& table, int row, unsigned char* image);
void AppendImageRow(ClientTable& table, const unsigned char* image);
// The five cells of a 144-byte image; the numbers are rendered into scratch.
ClientTable::Cells ImageCells(const unsigned char* image, ClientTable::CellScratch& scratch);
