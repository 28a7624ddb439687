// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientRecord.h"
#include "ClientTable.h"
#include "RecordsTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

// The record image of the table's row, written over a buffer full of junk.
std::string Image(const ClientTable& table, int row) {
    unsigned char image[ClientRecord::kSize];
    // A byte that EncodeRow left unwritten would stay 0xAA and show up in every comparison with a
    // zero-filled image.
    std::memset(image, 0xAA, sizeof image);
    EncodeRow(table, row, image);
    // The length is passed because the image holds zero bytes, at which a string built from the
    // pointer alone would end.
    return std::string(reinterpret_cast<const char*>(image), sizeof image);
}

// Goes the other way from Image: one image becomes row 0 of a fresh table, returned as its cells.
// Only a pointer is handed on, so the string must hold a whole record.
Cells RowOfImage(const std::string& image) {
    ClientTable table;
    AppendImageRow(table, reinterpret_cast<const unsigned char*>(image.data()));
    return CellsOf(table).at(0);
}

TEST(ClientRecord, EncodesLittleEndianFieldsBackToBack) {
    ClientTable table;
    // "Иванов" and "ул. 5" in Windows-1251.
    AppendRows(table, {{"-2", "\xC8\xE2\xE0\xED\xEE\xE2", "\xF3\xEB. 5", "305419896", "-1"}});
    // 144 is 4 + 100 + 32 + 4 + 4: the number at 0, the name at 4, the postal details at 104, the
    // account at 136 and the date at 140.
    std::string expected(144, '\0');
    // Pairs of offset and value; an offset not listed must hold zero. The account 305419896 is
    // 0x12345678, so its lowest byte, 0x78, comes first at 136.
    const unsigned char bytes[][2] = {
        {0, 0xFE},   {1, 0xFF},   {2, 0xFF},   {3, 0xFF},   {4, 0xC8},   {5, 0xE2},
        {6, 0xE0},   {7, 0xED},   {8, 0xEE},   {9, 0xE2},   {104, 0xF3}, {105, 0xEB},
        {106, '.'},  {107, ' '},  {108, '5'},  {136, 0x78}, {137, 0x56}, {138, 0x34},
        {139, 0x12}, {140, 0xFF}, {141, 0xFF}, {142, 0xFF}, {143, 0xFF}};
    for (const auto& [offset, value] : bytes) {
        expected[offset] = static_cast<char>(value);
    }
    EXPECT_EQ(Image(table, 0), expected);

    // The record read back from the image and written again gives the same bytes.
    unsigned char image[ClientRecord::kSize];
    EncodeRow(table, 0, image);
    unsigned char viaRecord[ClientRecord::kSize];
    ClientRecord::Decode(image).Encode(viaRecord);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(viaRecord), sizeof viaRecord), expected);
}

TEST(ClientRecord, DecodesFieldsAndIgnoresBytesAfterTheirZero) {
    std::string image(144, '\0');
    image.replace(0, 4, "\x39\x30\x00\x00", 4); // 12345
    // The explicit length carries the zero and the two letters after it into the image; without it
    // the literal would end at its zero.
    image.replace(4, 8, "N. N.\0zz", 8);
    image.replace(104, 12, "Street 5\0\xFF\xFF\xFF", 12);
    image.replace(136, 4, "\x00\x00\x00\x80", 4); // INT_MIN
    image.replace(140, 4, "\xFF\xFF\xFF\x7F", 4); // INT_MAX
    EXPECT_EQ(RowOfImage(image),
              (Cells{"12345", "N. N.", "Street 5", "-2147483648", "2147483647"}));

    const ClientRecord record =
        ClientRecord::Decode(reinterpret_cast<const unsigned char*>(image.data()));
    EXPECT_EQ(record.number, 12345);
    EXPECT_EQ(record.account, INT_MIN);
    EXPECT_EQ(record.contractDate, INT_MAX);
    // A record decoded from a field with bytes after its zero must still give the same text once
    // encoded and loaded again.
    unsigned char again[ClientRecord::kSize];
    record.Encode(again);
    ClientTable table;
    AppendImageRow(table, again);
    EXPECT_EQ(CellsOf(table).at(0)[2], "Street 5");
}

TEST(ClientRecord, FieldWithoutZeroUsesItsWholeWidthAndNoMore) {
    // No zero separates the fields, so a read one byte too long would pick up a letter of the next
    // one. Four 'C' bytes are 0x43434343, which is 1128481603.
    const std::string image = std::string(4, '\0') + std::string(100, 'A') + std::string(32, 'B') +
                              std::string(4, 'C') + std::string(4, '\0');
    EXPECT_EQ(RowOfImage(image),
              (Cells{"0", std::string(100, 'A'), std::string(32, 'B'), "1128481603", "0"}));
}

TEST(ClientRecord, EmptyRowIsAllZeroBytes) {
    ClientTable table;
    // Empty number cells are written as 0, so they can't be told from a typed "0" in the image.
    table.AppendRow({"", "", "", "", ""});
    EXPECT_EQ(Image(table, 0), std::string(144, '\0'));
}

TEST(ClientRecord, OverLongTextsAreCutAtTheirLimitWithZeroFill) {
    ClientTable table;
    std::string name(150, 'n');
    // Index 98 is the last of the 99 bytes that fit before the closing zero, and index 30 the last
    // of 31 below. The distinct letters reveal a cut that is one byte off.
    name[98] = 'L';
    std::string postal(40, 'p');
    postal[30] = 'M';
    AppendRows(table, {{"1", name, postal, "2", "3"}});
    const std::string image = Image(table, 0);
    ASSERT_EQ(image.size(), 144u);
    EXPECT_EQ(image.substr(4, 100), name.substr(0, 99) + '\0');
    EXPECT_EQ(image.substr(104, 32), postal.substr(0, 31) + '\0');
    EXPECT_EQ(image.substr(136), Le32(2) + Le32(3));
    EXPECT_EQ(RowOfImage(image), (Cells{"1", name.substr(0, 99), postal.substr(0, 31), "2", "3"}));

    // A short text after a long one: the rest of each field is zero, not leftovers.
    table.SetCellText(0, 1, "ab");
    table.SetCellText(0, 2, "c");
    EXPECT_EQ(Image(table, 0).substr(4, 132), Field("ab", 100) + Field("c", 32));
}

TEST(ClientRecord, LongestFittingTextsRoundTripAndNumbersNormalise) {
    // 99 and 31 bytes are the most that leave room for the zero in fields of 100 and 32.
    const std::string name(99, '\xFF');
    const std::string postal(31, '\xC0');
    ClientTable table;
    AppendRows(table,
               {{"-2147483648", name, postal, "2147483647", "0"}, {"007", "", "", " 12x", ""}});
    EXPECT_EQ(RowOfImage(Image(table, 0)), (Cells{"-2147483648", name, postal, "2147483647", "0"}));
    EXPECT_EQ(RowOfImage(Image(table, 1)), (Cells{"7", "", "", "12", "0"}));
}

TEST(ClientRecord, TextToNumberFollowsAtoiAndSaturates) {
    // 4294967296 is 2 to the power 32 and would wrap to 0 in 32 bits, so it tells saturation from
    // wrapping. The last case has more digits than any 32-bit number but is still 42, so the digit
    // count alone can't decide overflow.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"007", 7},
        {"12abc", 12},
        {" -012x", -12},
        {"", 0},
        {"abc", 0},
        {"\t\n\v\f\r 5", 5},
        {"+5", 5},
        {"-", 0},
        {"+-5", 0},
        {"- 5", 0},
        {"5 6", 5},
        {"\xA0"
         "5",
         0}, // a no-break space is not white space in the C locale
        {"-0", 0},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", INT_MAX},
        {"-2147483649", INT_MIN},
        {"4294967296", INT_MAX},
        {"99999999999", INT_MAX},
        {"-99999999999999999999999999", INT_MIN},
        {"000000000000000000000042", 42},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(TextToNumber(text), value) << '"' << text << '"';
    }
}

TEST(ClientRecord, FormatNumberIsPercentD) {
    // INT_MIN has no positive counterpart in 32 bits, so negating it before printing would
    // overflow; its eleven characters are also the longest text a number can need.
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "0"}, {7, "7"}, {-1, "-1"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const auto& [value, text] : cases) {
        NumberBuffer buffer;
        EXPECT_EQ(FormatNumber(value, buffer), text) << value;
    }
}

} // namespace
