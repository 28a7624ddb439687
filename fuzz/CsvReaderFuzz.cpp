// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes at all, read as CSV under options taken from the first byte: the reader gives rows
// that the client file can hold and bad rows in line order, and the rows it gives write back to
// CSV that reads to the same rows.
#include "ClientTable.h"
#include "CsvReader.h"
#include "CsvWriter.h"
#include "SameRows.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

CsvReadOptions OptionsOf(unsigned char byte) {
    constexpr CsvEncoding kEncodings[] = {CsvEncoding::Auto,   CsvEncoding::Utf8,
                                          CsvEncoding::Cp1251, CsvEncoding::Koi8r,
                                          CsvEncoding::Cp866,  CsvEncoding::Utf16};
    constexpr char kSeparators[] = {0, ';', ',', '\t'};
    constexpr CsvHeader kHeaders[] = {CsvHeader::Auto, CsvHeader::Yes, CsvHeader::No};
    CsvReadOptions options;
    options.encoding = kEncodings[byte % 6];
    options.separator = kSeparators[(byte / 6) % 4];
    options.header = kHeaders[(byte / 24) % 3];
    return options;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    ClientTable rows;
    const CsvReport report = ReadCsv(bytes, OptionsOf(data[0]), rows);
    Require(report.badRows.size() <= report.badRowCount, "bad rows kept");
    for (std::size_t i = 1; i < report.badRows.size(); ++i) {
        Require(report.badRows[i - 1].line < report.badRows[i].line, "bad rows in line order");
    }
    if (report.error) {
        Require(rows.GetRowCount() == 0, "rows after a whole-file error");
        return 0;
    }
    for (int row = 0; row < rows.GetRowCount(); ++row) {
        Require(rows.CellView(row, 1).size() <= 99 && rows.CellView(row, 2).size() <= 31,
                "texts fit their fields");
    }
    CsvWriteOptions write;
    write.encoding = CsvOutEncoding::Cp1251;
    write.header = false;
    std::string text;
    WriteCsv(rows, nullptr, write, [&](std::string_view block) {
        text += block;
        return true;
    });
    CsvReadOptions read;
    read.encoding = CsvEncoding::Cp1251;
    read.separator = ';';
    read.header = CsvHeader::No;
    ClientTable again;
    const CsvReport second = ReadCsv(text, read, again);
    Require(second.badRowCount == 0 && SameRows(rows, again), "written rows read back the same");
    return 0;
}
