// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cp1251.h"

#include <gtest/gtest.h>

// Takes each of the 256 byte values to UTF-8 and back. The count-and-character constructor keeps
// byte 0 as a one-character string.
TEST(Cp1251, EveryByteRoundTrips) {
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const auto back = Utf8ToCp1251(Cp1251ToUtf8(byte));
        ASSERT_TRUE(back.has_value()) << b;
        EXPECT_EQ(*back, byte) << b;
    }
}

TEST(Cp1251, MapsAsBrowsersDo) {
    struct Case {
        unsigned char byte;
        const char* utf8;
    };
    // 0x98 has no character in Windows-1251, so it becomes the control code U+0098, which is C2 98
    // in UTF-8.
    const Case cases[] = {{0x98, "\xC2\x98"}, {0xB9, "№"}, {0xA8, "Ё"}, {0xB8, "ё"},
                          {0xC0, "А"},        {0xFF, "я"}, {0x88, "€"}, {0x41, "A"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1251ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8) << int(c.byte);
    }
}

TEST(Cp1251, RefusesWhatItCannotHold) {
    // Three are sound UTF-8 whose characters the code page lacks; the rest are malformed, such as
    // "\xD0", a lead byte with nothing after it.
    const char* refused[] = {"日本", "Ä", "\xFF", "\xD0", "\xC0\x80", "\xED\xA0\x80", "😀"};
    for (const char* text : refused) {
        EXPECT_FALSE(Utf8ToCp1251(text).has_value()) << text;
    }
    EXPECT_EQ(
        Utf8ToCp1251("Иванов И.И., ул. Ленина"),
        std::string("\xC8\xE2\xE0\xED\xEE\xE2 \xC8.\xC8., \xF3\xEB. \xCB\xE5\xED\xE8\xED\xE0"));
}

TEST(Cp1251, TellsUtf8FromOtherBytes) {
    for (const char* text : {"", "abc", "Иванов И.И.", "日本", "😀", "\x7F"}) {
        EXPECT_TRUE(IsUtf8(text)) << text;
    }
    // Cut short, overlong, a surrogate, past U+10FFFF, a lone continuation byte, Windows-1251.
    for (const char* text : {"\xD0", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                             "a\x80"
                             "b",
                             "\xC8\xE2\xE0\xED\xEE\xE2"}) {
        // "a\x80" and "b" are separate literals because "\x80b" would read as one hex escape. In
        // the Windows-1251 text, C8 needs a continuation byte next, and E2 is not one.
        EXPECT_FALSE(IsUtf8(text)) << text;
    }
}
