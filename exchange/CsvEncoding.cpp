// SPDX-License-Identifier: GPL-3.0-or-later
#include "CsvEncoding.h"

#include "Cp1251.h"

#include <uchardet.h>

#include <iconv.h>

#include <algorithm>
#include <array>
#include <memory>

namespace {

// The detector needs a sample, not a whole file of millions of rows.
constexpr std::size_t kDetectionSample = 1 << 20;

struct NamedEncoding {
    CsvEncoding encoding;
    std::string_view name;
};
constexpr NamedEncoding kNames[] = {{CsvEncoding::Auto, "auto"},
                                    {CsvEncoding::Utf8, "utf-8"},
                                    {CsvEncoding::Cp1251, "cp1251"},
                                    {CsvEncoding::Koi8r, "koi8-r"},
                                    {CsvEncoding::Cp866, "cp866"}};

bool SameCaseless(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Every byte's UTF-8 text in a single-byte encoding, made once with iconv.
using ByteTable = std::array<std::string, 256>;

ByteTable MakeByteTable(const char* from) {
    ByteTable table;
    const iconv_t cd = iconv_open("UTF-8", from);
    for (int byte = 0; byte < 256; ++byte) {
        char in = static_cast<char>(byte);
        char out[8];
        char* inAt = &in;
        char* outAt = out;
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        if (cd != reinterpret_cast<iconv_t>(-1) &&
            iconv(cd, &inAt, &inLeft, &outAt, &outLeft) != static_cast<std::size_t>(-1)) {
            table[byte].assign(out, outAt);
        } else {
            // No character: U+FFFD, which no client field accepts.
            table[byte] = "\xEF\xBF\xBD";
        }
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) {
        iconv_close(cd);
    }
    return table;
}

const ByteTable& TableOf(CsvEncoding encoding) {
    static const ByteTable kKoi8r = MakeByteTable("KOI8-R");
    static const ByteTable kCp866 = MakeByteTable("CP866");
    return encoding == CsvEncoding::Koi8r ? kKoi8r : kCp866;
}

} // namespace

std::string_view EncodingName(CsvEncoding encoding) {
    for (const NamedEncoding& named : kNames) {
        if (named.encoding == encoding) {
            return named.name;
        }
    }
    return {};
}

std::optional<CsvEncoding> EncodingByName(std::string_view name) {
    for (const NamedEncoding& named : kNames) {
        if (named.name == name) {
            return named.encoding;
        }
    }
    return std::nullopt;
}

bool StartsWithUtf8Mark(std::string_view bytes) {
    return bytes.starts_with("\xEF\xBB\xBF");
}

CsvEncoding DetectEncoding(std::string_view bytes) {
    if (StartsWithUtf8Mark(bytes) || IsUtf8(bytes)) {
        return CsvEncoding::Utf8;
    }
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> detector(
        uchardet_new(), uchardet_delete);
    const std::string_view sample = bytes.substr(0, kDetectionSample);
    if (!detector || uchardet_handle_data(detector.get(), sample.data(), sample.size()) != 0) {
        return CsvEncoding::Cp1251;
    }
    uchardet_data_end(detector.get());
    const std::string_view guess = uchardet_get_charset(detector.get());
    if (SameCaseless(guess, "KOI8-R")) {
        return CsvEncoding::Koi8r;
    }
    if (SameCaseless(guess, "IBM866") || SameCaseless(guess, "CP866")) {
        return CsvEncoding::Cp866;
    }
    return CsvEncoding::Cp1251;
}

void AppendAsUtf8(std::string& out, std::string_view text, CsvEncoding encoding) {
    switch (encoding) {
    case CsvEncoding::Cp1251:
        out += Cp1251ToUtf8(text);
        return;
    case CsvEncoding::Koi8r:
    case CsvEncoding::Cp866: {
        const ByteTable& table = TableOf(encoding);
        for (const char byte : text) {
            out += table[static_cast<unsigned char>(byte)];
        }
        return;
    }
    default:
        out += text;
        return;
    }
}
