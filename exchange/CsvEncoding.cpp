// SPDX-License-Identifier: GPL-3.0-or-later
#include "CsvEncoding.h"

#include "Cp1251.h"

#include <uchardet.h>

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

namespace {

// The detector needs a sample, not a whole file of millions of rows.
constexpr std::size_t kDetectionSample = 1 << 20;

struct NamedEncoding {
    CsvEncoding encoding;
    std::string_view name;
};
constexpr NamedEncoding kNames[] = {
    {CsvEncoding::Auto, "auto"},    {CsvEncoding::Utf8, "utf-8"},  {CsvEncoding::Cp1251, "cp1251"},
    {CsvEncoding::Koi8r, "koi8-r"}, {CsvEncoding::Cp866, "cp866"}, {CsvEncoding::Utf16, "utf-16"}};
constexpr NamedEncoding kTitles[] = {{CsvEncoding::Utf8, "UTF-8"},
                                     {CsvEncoding::Cp1251, "Windows-1251"},
                                     {CsvEncoding::Koi8r, "KOI8-R"},
                                     {CsvEncoding::Cp866, "CP866"},
                                     {CsvEncoding::Utf16, "UTF-16"}};

// Gives an empty view when the list lacks the encoding, as kTitles lacks Auto. The names are
// string literals, so the view never dangles.
std::string_view NameIn(const auto& names, CsvEncoding encoding) {
    for (const NamedEncoding& named : names) {
        if (named.encoding == encoding) {
            return named.name;
        }
    }
    return {};
}

// Texts of different length are unequal, since both ends are passed. The casts matter because
// std::tolower is undefined for a negative char.
bool SameCaseless(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Every byte's UTF-8 text in a single-byte encoding, made once with iconv.
using ByteTable = std::array<std::string, 256>;

// Each byte is converted on its own. If iconv_open fails, all 256 entries become U+FFFD, ASCII
// included.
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
            // iconv has moved outAt past the last byte it wrote, so the text runs from out to
            // outAt.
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

// Both tables are built on the first call, and the language makes that initialization thread-safe.
// Anything other than Koi8r gets the CP866 table, so callers must pass one of these two.
const ByteTable& TableOf(CsvEncoding encoding) {
    static const ByteTable kKoi8r = MakeByteTable("KOI8-R");
    static const ByteTable kCp866 = MakeByteTable("CP866");
    return encoding == CsvEncoding::Koi8r ? kKoi8r : kCp866;
}

// One detector for all the readings of a thread: making one costs more than reading a small file.
CsvEncoding GuessSingleByte(std::string_view sample) {
    using Detector = std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)>;
    thread_local const Detector detector(uchardet_new(), uchardet_delete);
    if (!detector) {
        return CsvEncoding::Cp1251;
    }
    // The detector outlives the call, so what it gathered from the previous sample has to be
    // cleared first.
    uchardet_reset(detector.get());
    if (uchardet_handle_data(detector.get(), sample.data(), sample.size()) != 0) {
        return CsvEncoding::Cp1251;
    }
    // Tells the detector that the sample is complete; the charset is asked for only after this.
    uchardet_data_end(detector.get());
    const std::string_view guess = uchardet_get_charset(detector.get());
    if (SameCaseless(guess, "KOI8-R")) {
        return CsvEncoding::Koi8r;
    }
    if (SameCaseless(guess, "IBM866") || SameCaseless(guess, "CP866")) {
        return CsvEncoding::Cp866;
    }
    // Any other answer, including none, counts as Windows-1251.
    return CsvEncoding::Cp1251;
}

// Each line without its LF.
void ForEachLine(std::string_view bytes, const auto& visit) {
    while (!bytes.empty()) {
        // Without a further LF, find returns npos and min turns it into the size, which also keeps
        // end + 1 from overflowing. "a\nb" visits "a", then "b"; a final LF adds no empty line.
        const std::size_t end = std::min(bytes.find('\n'), bytes.size());
        visit(bytes.substr(0, end));
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
    }
}

constexpr char32_t kReplacement = 0xFFFD;

// Writes one to four bytes by the size of the code: 0x416 becomes D0 96. A surrogate would be
// written as three invalid bytes, so Utf16ToUtf8 replaces those beforehand.
void AppendCodePoint(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

std::string_view EncodingName(CsvEncoding encoding) {
    return NameIn(kNames, encoding);
}

std::string_view EncodingTitle(CsvEncoding encoding) {
    return NameIn(kTitles, encoding);
}

// The match is exact and the names are lower case: "utf-8" is found, "UTF-8" is not.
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

// Also true for the UTF-32 LE mark, which is why DetectEncoding asks UnreadableMark too.
bool StartsWithUtf16Mark(std::string_view bytes) {
    return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

// The marks hold NUL bytes, so their length is given explicitly; as a plain literal the second
// would be empty and match every text.
std::string_view UnreadableMark(std::string_view bytes) {
    // UTF-32 LE's mark begins with UTF-16 LE's, so it is looked for first.
    if (bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4))) {
        return "UTF-32 LE";
    }
    if (bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4))) {
        return "UTF-32 BE";
    }
    return {};
}

// Goes from the surest sign to the weakest: a mark, then valid UTF-8, then a statistical guess.
// Only the guess is limited to a sample. The result is never Auto.
CsvEncoding DetectEncoding(std::string_view bytes) {
    if (StartsWithUtf16Mark(bytes) && UnreadableMark(bytes).empty()) {
        return CsvEncoding::Utf16;
    }
    if (StartsWithUtf8Mark(bytes) || IsMostlyUtf8(bytes)) {
        return CsvEncoding::Utf8;
    }
    return GuessSingleByte(bytes.substr(0, kDetectionSample));
}

// When the whole is not valid UTF-8, its lines vote, so a few damaged lines do not decide for the
// file. Pure ASCII lines fit either side and are not counted. Three UTF-8 lines against two others
// give true; two against two give false. Cutting at LF never splits a character, as every byte of
// a multi-byte one is 0x80 or above.
bool IsMostlyUtf8(std::string_view bytes) {
    if (IsUtf8(bytes)) {
        return true;
    }
    std::size_t utf8 = 0;
    std::size_t other = 0;
    ForEachLine(bytes, [&](std::string_view line) {
        if (!IsUtf8(line)) {
            ++other;
        } else if (std::any_of(line.begin(), line.end(),
                               [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
            ++utf8;
        }
    });
    return utf8 > other;
}

// Lines that are valid UTF-8 are left out so that they do not sway the detector. The size is
// checked before appending, so the last line taken may carry the sample past its limit.
CsvEncoding GuessOfNonUtf8Lines(std::string_view bytes) {
    std::string sample;
    ForEachLine(bytes, [&](std::string_view line) {
        if (sample.size() < kDetectionSample && !IsUtf8(line)) {
            sample.append(line);
            sample += '\n';
        }
    });
    return GuessSingleByte(sample);
}

// Without a mark the bytes are read as little-endian. A mark is dropped and does not reach the
// output.
std::string Utf16ToUtf8(std::string_view bytes) {
    const bool bigEndian = bytes.starts_with("\xFE\xFF");
    if (StartsWithUtf16Mark(bytes)) {
        bytes.remove_prefix(2);
    }
    const auto unit = [&](std::size_t at) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return bigEndian ? char32_t(first << 8 | second) : char32_t(second << 8 | first);
    };
    std::string out;
    // A two-byte unit gives at most three bytes of UTF-8, and a surrogate pair turns four bytes
    // into four, so whole units never outgrow this.
    out.reserve(bytes.size() / 2 * 3);
    std::size_t at = 0;
    for (; at + 1 < bytes.size(); at += 2) {
        char32_t code = unit(at);
        // A high surrogate counts only with a complete low one after it. D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600, and the extra step skips the second unit.
        if (code >= 0xD800 && code < 0xDC00 && at + 3 < bytes.size() && unit(at + 2) >= 0xDC00 &&
            unit(at + 2) < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (unit(at + 2) - 0xDC00);
            at += 2;
        } else if (code >= 0xD800 && code < 0xE000) {
            // A surrogate without its partner has no UTF-8 form. Only this unit is replaced; the
            // next is read on its own.
            code = kReplacement;
        }
        AppendCodePoint(out, code);
    }
    // An odd byte at the end is half a unit, and it shows as a replacement character instead of
    // vanishing.
    if (at < bytes.size()) {
        AppendCodePoint(out, kReplacement);
    }
    return out;
}

// Only the single-byte encodings are converted here. Everything else is appended as it stands, so
// UTF-16 has to go through Utf16ToUtf8 first.
void AppendAsUtf8(std::string& out, std::string_view text, CsvEncoding encoding) {
    switch (encoding) {
    case CsvEncoding::Cp1251:
        out += Cp1251ToUtf8(text);
        return;
    case CsvEncoding::Koi8r:
    case CsvEncoding::Cp866: {
        const ByteTable& table = TableOf(encoding);
        for (const char byte : text) {
            // Where char is signed, bytes from 0x80 up would be negative indexes without the cast.
            out += table[static_cast<unsigned char>(byte)];
        }
        return;
    }
    default:
        out += text;
        return;
    }
}
