// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientRecord.h"

#include "ClientTable.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>

// Converts client rows between table cells and the 144-byte image. Going out, EncodeRow parses the
// number cells with TextToNumber and cuts the texts with PutText; coming back, ImageCells renders
// the numbers and takes the texts as views, which AppendImageRow hands to the table.
// ClientRecord's Encode and Decode instead copy both text fields whole, bytes after a zero
// included. Nothing is kept between calls: a returned view points into the field, image or buffer
// the caller passed.
void PutInt32(unsigned char* out, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    out[0] = static_cast<unsigned char>(u);
    out[1] = static_cast<unsigned char>(u >> 8);
    out[2] = static_cast<unsigned char>(u >> 16);
    out[3] = static_cast<unsigned char>(u >> 24);
}

std::int32_t GetInt32(const unsigned char* in) {
    // Each byte is widened to unsigned first: as an int, a top byte of 0x80 or more shifted by 24
    // would reach the sign bit.
    const std::uint32_t u =
        static_cast<std::uint32_t>(in[0]) | (static_cast<std::uint32_t>(in[1]) << 8) |
        (static_cast<std::uint32_t>(in[2]) << 16) | (static_cast<std::uint32_t>(in[3]) << 24);
    return static_cast<std::int32_t>(u);
}

void PutText(unsigned char* field, std::size_t width, std::string_view text) {
    // width must be at least 1, or width - 1 wraps around. A 40-byte text in a 32-byte field keeps
    // 31 bytes.
    const std::size_t length = std::min(text.size(), width - 1);
    std::memcpy(field, text.data(), length);
    // Clears at least one byte, so the field ends in a zero and nothing from the buffer's earlier
    // use stays behind the text.
    std::memset(field + length, 0, width - length);
}

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

void ClientRecord::Encode(unsigned char* out) const {
    PutInt32(out, number);
    std::memcpy(out + kNameOffset, fullName.data(), kNameSize);
    std::memcpy(out + kPostalOffset, postalDetails.data(), kPostalSize);
    PutInt32(out + kAccountOffset, account);
    PutInt32(out + kDateOffset, contractDate);
}

ClientRecord ClientRecord::Decode(const unsigned char* in) {
    ClientRecord record;
    record.number = GetInt32(in);
    std::memcpy(record.fullName.data(), in + kNameOffset, kNameSize);
    std::memcpy(record.postalDetails.data(), in + kPostalOffset, kPostalSize);
    record.account = GetInt32(in + kAccountOffset);
    record.contractDate = GetInt32(in + kDateOffset);
    return record;
}

std::int32_t TextToNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate the magnitude in 64 bits and stop growing once past every 32-bit value; the
    // test stays out of the chain of multiplications, which is what a long number waits on.
    constexpr std::int64_t kCap = static_cast<std::int64_t>(INT_MAX) + 1;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // A value at the cap still takes one more digit, at most 21474836489, well within 64 bits;
        // later digits are passed over.
        if (value <= kCap) {
            value = value * 10 + (text[i] - '0');
        }
    }
    value = std::min(value, kCap);
    if (negative) {
        value = -value;
    }
    // The cap is one above INT_MAX, so "-2147483648" comes out exact while "2147483648" becomes
    // 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

std::string_view FormatNumber(std::int32_t value, NumberBuffer& buffer) {
    // The longest text, "-2147483648", has 11 characters. to_chars adds no zero byte, so only the
    // view's length marks the end.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())};
}

std::string_view FieldText(const char* field, std::size_t width) {
    const void* zero = std::memchr(field, 0, width);
    return {field, zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - field) : width};
}

void EncodeRow(const ClientTable& table, int row, unsigned char* image) {
    // An empty cell, or one that doesn't start with a number, is stored as 0.
    PutInt32(image, TextToNumber(table.CellView(row, 0)));
    PutText(image + ClientRecord::kNameOffset, ClientRecord::kNameSize, table.CellView(row, 1));
    PutText(image + ClientRecord::kPostalOffset, ClientRecord::kPostalSize, table.CellView(row, 2));
    PutInt32(image + ClientRecord::kAccountOffset, TextToNumber(table.CellView(row, 3)));
    PutInt32(image + ClientRecord::kDateOffset, TextToNumber(table.CellView(row, 4)));
}

bool IsRenderedNumber(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view digits = text.substr(negative ? 1 : 0);
    if (digits.empty() || digits.size() > 10) {
        return false;
    }
    // "0" passes; "-0" and "007" fail, since they would be rendered as "0" and "7".
    if (digits[0] == '0') {
        return text.size() == 1;
    }
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    // Ten digits against ten compare as text just as they do as numbers.
    return digits.size() < 10 || digits <= (negative ? "2147483648" : "2147483647");
}

ClientTable::Cells ImageCells(const unsigned char* image, ClientTable::CellScratch& scratch) {
    // The third number starts at most 22 bytes in, so its 12-byte limit ends by byte 34 of at
    // least 36.
    static_assert(sizeof(ClientTable::CellScratch) >= 3 * sizeof(NumberBuffer));
    char* free = scratch.data();
    // A braced list is evaluated left to right, so the three numbers land one after another.
    const auto number = [&](const unsigned char* field) {
        char* begin = free;
        free = std::to_chars(begin, begin + sizeof(NumberBuffer), GetInt32(field)).ptr;
        return std::string_view(begin, static_cast<std::size_t>(free - begin));
    };
    const auto* text = reinterpret_cast<const char*>(image);
    return {number(image), FieldText(text + ClientRecord::kNameOffset, ClientRecord::kNameSize),
            FieldText(text + ClientRecord::kPostalOffset, ClientRecord::kPostalSize),
            number(image + ClientRecord::kAccountOffset),
            number(image + ClientRecord::kDateOffset)};
}

void AppendImageRow(ClientTable& table, const unsigned char* image) {
    // The number cells point into this local buffer and the text cells into image.
    ClientTable::CellScratch scratch;
    table.AppendRow(ImageCells(image, scratch));
}
