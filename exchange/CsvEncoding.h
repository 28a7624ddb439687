// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The encodings a CSV file may come in; the table itself always holds Windows-1251.
enum class CsvEncoding { Auto, Utf8, Cp1251, Koi8r, Cp866 };

// "utf-8", "cp1251", "koi8-r", "cp866" (and "auto"), as the options and reports name them.
std::string_view EncodingName(CsvEncoding encoding);
std::optional<CsvEncoding> EncodingByName(std::string_view name);

bool StartsWithUtf8Mark(std::string_view bytes);
// A UTF-8 mark means UTF-8, then valid UTF-8 means UTF-8; otherwise the detector's guess among
// the three single-byte Cyrillic encodings, Windows-1251 for anything else.
CsvEncoding DetectEncoding(std::string_view bytes);

// Appends the text, in a single-byte encoding or UTF-8, as UTF-8.
void AppendAsUtf8(std::string& out, std::string_view text, CsvEncoding encoding);
