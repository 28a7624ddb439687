// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The client file and the table hold Windows-1251 bytes; everything a person reads or types is
// UTF-8. These two functions are the only crossing between the two.

// Every byte has a character (0x98 is U+0098, as browsers map it), so this cannot fail.
std::string Cp1251ToUtf8(std::string_view cp1251);
// The same into memory with room for three bytes a byte and one more; returns where it ended.
char* Cp1251ToUtf8(std::string_view cp1251, char* out);

// Empty when the text is not valid UTF-8 or holds a character Windows-1251 has no byte for.
std::optional<std::string> Utf8ToCp1251(std::string_view utf8);
// The same into out, whose storage is reused; false (out unspecified) where the above is empty.
bool Utf8ToCp1251(std::string_view utf8, std::string& out);

// The same one character at a time: the character a byte stands for, and the byte of a
// character, empty where Windows-1251 has none.
char32_t Cp1251Char(unsigned char byte);
std::optional<unsigned char> Cp1251Byte(char32_t c);

// True when the text is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(std::string_view text);
