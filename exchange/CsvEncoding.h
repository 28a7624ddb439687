// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The encodings a CSV file may come in; the table itself always holds Windows-1251.
enum class CsvEncoding { Auto, Utf8, Cp1251, Koi8r, Cp866, Utf16 };

// "utf-8", "cp1251", "koi8-r", "cp866", "utf-16" (and "auto"), as the options and reports name
// them.
std::string_view EncodingName(CsvEncoding encoding);
std::optional<CsvEncoding> EncodingByName(std::string_view name);

// The name people know an encoding by: "UTF-8", "Windows-1251", "KOI8-R", "CP866", "UTF-16".
std::string_view EncodingTitle(CsvEncoding encoding);

bool StartsWithUtf8Mark(std::string_view bytes);
bool StartsWithUtf16Mark(std::string_view bytes);
// The name of an encoding that cannot be read, when the bytes start with its mark (UTF-32 in
// either order); empty otherwise.
std::string_view UnreadableMark(std::string_view bytes);

// A UTF-8 mark means UTF-8, a UTF-16 one UTF-16, then mostly UTF-8 (see below) means UTF-8;
// otherwise the detector's guess among the three single-byte Cyrillic encodings, Windows-1251
// for anything else.
CsvEncoding DetectEncoding(std::string_view bytes);
// True when the bytes are valid UTF-8, or when more lines hold valid UTF-8 beyond ASCII than are
// not UTF-8 at all: a UTF-8 file into which some rows came in another encoding.
bool IsMostlyUtf8(std::string_view bytes);
// The detector's guess for the lines that are not valid UTF-8.
CsvEncoding GuessOfNonUtf8Lines(std::string_view bytes);

// UTF-16 in the order its mark gives (little-endian without one) as UTF-8, the mark left out;
// a unit that makes no character becomes U+FFFD, which no client field accepts.
std::string Utf16ToUtf8(std::string_view bytes);

// Appends the text, in a single-byte encoding or UTF-8, as UTF-8.
void AppendAsUtf8(std::string& out, std::string_view text, CsvEncoding encoding);
