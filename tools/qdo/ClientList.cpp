// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientList.h"

#include "ClientColumns.h"
#include "ClientRecord.h"
#include "ClientRecords.h"
#include "ClientTable.h"
#include "ClientWorkers.h"
#include "Cp1251.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kBlockBytes = 1 << 20;
// A whole table is escaped and converted a block of rows per thread, a whole file a block of
// records.
constexpr int kRowsPerBlock = 8192;
constexpr std::size_t kRecordsPerBlock = 8192;
// How many rows ahead the writer asks for the texts it is about to read.
constexpr std::size_t kReadAhead = 16;

// The letter after the backslash that stands for c in a cell, or 0 when c stands for itself.
char EscapeLetter(char c) {
    switch (c) {
    case '\\':
        return '\\';
    case '\t':
        return 't';
    case '\n':
        return 'n';
    case '\r':
        return 'r';
    default:
        return 0;
    }
}

// Where the next character that needs a backslash is, or the end.
std::string_view::iterator NextEscaped(std::string_view text) {
    // A plain scan: find_first_of looks each byte up in the set with a call of its own.
    return std::find_if(text.begin(), text.end(), [](char c) { return EscapeLetter(c) != 0; });
}

// The escapes are ASCII, so escaping before the conversion gives the same text as after it.
void AppendEscaped(std::string& out, std::string_view cell) {
    for (;;) {
        const auto at = NextEscaped(cell);
        out.append(cell.begin(), at);
        if (at == cell.end()) {
            return;
        }
        out += '\\';
        out += EscapeLetter(*at);
        cell.remove_prefix(static_cast<std::size_t>(at - cell.begin()) + 1);
    }
}

// The same straight to UTF-8, into memory with room for three bytes a byte.
char* PutEscapedUtf8(char* out, std::string_view cell) {
    for (;;) {
        const auto at = NextEscaped(cell);
        const auto plain = static_cast<std::size_t>(at - cell.begin());
        out = Cp1251ToUtf8(cell.substr(0, plain), out);
        if (at == cell.end()) {
            return out;
        }
        *out++ = '\\';
        *out++ = EscapeLetter(*at);
        cell.remove_prefix(plain + 1);
    }
}

char* PutNumber(char* out, const unsigned char* field) {
    return std::to_chars(out, out + sizeof(NumberBuffer), GetInt32(field)).ptr;
}

// A record's line as a load and a listing of the table give it: three numbers of at most 11
// characters, two texts of at most 100 and 32 bytes, three bytes a byte, five separators.
constexpr std::size_t kMaxLine =
    3 * sizeof(NumberBuffer) + 3 * ClientRecord::kNameSize + 3 * ClientRecord::kPostalSize + 5;

char* PutRecordLine(char* out, const unsigned char* record) {
    const auto* text = reinterpret_cast<const char*>(record);
    out = PutNumber(out, record);
    *out++ = '\t';
    out = PutEscapedUtf8(out, FieldText(text + ClientRecord::kNameOffset, ClientRecord::kNameSize));
    *out++ = '\t';
    out = PutEscapedUtf8(out,
                         FieldText(text + ClientRecord::kPostalOffset, ClientRecord::kPostalSize));
    *out++ = '\t';
    out = PutNumber(out, record + ClientRecord::kAccountOffset);
    *out++ = '\t';
    out = PutNumber(out, record + ClientRecord::kDateOffset);
    *out++ = '\n';
    return out;
}

void AppendLine(std::string& out, const ClientListWriter::Cells& cells) {
    for (int column = 0; column < ClientTable::kCellCount; ++column) {
        if (column > 0) {
            out += '\t';
        }
        AppendEscaped(out, cells[column]);
    }
    out += '\n';
}

} // namespace

ClientListWriter::ClientListWriter(std::FILE* out) : m_out(out) {
    m_block.reserve(kBlockBytes + 4096);
}

bool ClientListWriter::AddLine(const Cells& cells) {
    AppendLine(m_block, cells);
    return m_block.size() < kBlockBytes || Flush();
}

bool ClientListWriter::Flush() {
    const std::string utf8 = Cp1251ToUtf8(m_block);
    m_block.clear();
    return std::fwrite(utf8.data(), 1, utf8.size(), m_out) == utf8.size();
}

bool ClientListWriter::Finish() {
    return Flush() && std::fflush(m_out) == 0;
}

namespace {

bool WriteHeadings(std::FILE* out) {
    ClientListWriter writer(out);
    // A file's list shows the headings it is loaded with.
    const std::array<std::string, 5> cp1251 = Cp1251Headings(kClientHeadings);
    const ClientListWriter::Cells headings = {cp1251[0], cp1251[1], cp1251[2], cp1251[3],
                                              cp1251[4]};
    return writer.AddLine(headings) && writer.Finish();
}

// Lines for count rows, rowAt(i) the position of the i-th (negative: an empty line), in rounds
// of blocks of rows, each block escaped and converted by a thread of its own, then written in
// order.
template <typename RowAt>
bool WriteRows(const ClientTable& table, int count, RowAt rowAt, std::FILE* out) {
    const int threads = std::clamp(count / kRowsPerBlock, 1, WorkerCount());
    const int roundRows = kRowsPerBlock * threads;
    std::vector<std::string> utf8(static_cast<std::size_t>(threads));
    for (int first = 0; first < count; first += roundRows) {
        const int rows = std::min(roundRows, count - first);
        const int parts = std::min(threads, (rows + kRowsPerBlock - 1) / kRowsPerBlock);
        ForEachPart(static_cast<std::size_t>(rows), parts,
                    [&](int part, std::size_t begin, std::size_t end) {
                        std::string lines;
                        for (std::size_t i = begin; i < end; ++i) {
                            // Rows in another order than the table's lie anywhere in memory.
                            if (i + 2 * kReadAhead < end) {
                                table.PrefetchRowEntry(
                                    rowAt(first + static_cast<int>(i + 2 * kReadAhead)));
                            }
                            if (i + kReadAhead < end) {
                                table.PrefetchRow(rowAt(first + static_cast<int>(i + kReadAhead)));
                            }
                            const int row = rowAt(first + static_cast<int>(i));
                            if (row < 0) {
                                lines += '\n';
                            } else {
                                AppendLine(lines, table.RowCells(row));
                            }
                        }
                        utf8[static_cast<std::size_t>(part)] = Cp1251ToUtf8(lines);
                    });
        for (int part = 0; part < parts; ++part) {
            const std::string& text = utf8[static_cast<std::size_t>(part)];
            if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) {
                return false;
            }
        }
    }
    return std::fflush(out) == 0;
}

} // namespace

bool WriteClientRows(const ClientTable& table, const std::vector<int>& rows, std::FILE* out) {
    return WriteHeadings(out) &&
           WriteRows(
               table, static_cast<int>(rows.size()),
               [&rows](int i) { return rows[static_cast<std::size_t>(i)]; }, out);
}

bool WriteRecordList(const ClientRecords& records, std::FILE* out) {
    if (!WriteHeadings(out)) {
        return false;
    }
    // Rounds of blocks of records, each block turned into lines by a thread of its own, into
    // memory kept for the whole listing, then written in order.
    const std::size_t count = records.Count();
    const int threads = static_cast<int>(std::clamp<std::size_t>(
        count / kRecordsPerBlock, 1, static_cast<std::size_t>(WorkerCount())));
    const std::size_t roundRecords = kRecordsPerBlock * static_cast<std::size_t>(threads);
    std::vector<std::unique_ptr<char[]>> blocks(static_cast<std::size_t>(threads));
    std::vector<std::size_t> sizes(blocks.size(), 0);
    for (std::size_t first = 0; first < count; first += roundRecords) {
        const std::size_t round = std::min(roundRecords, count - first);
        const int parts = static_cast<int>((round + kRecordsPerBlock - 1) / kRecordsPerBlock);
        RunInParallel(parts, [&](int part) {
            auto& block = blocks[static_cast<std::size_t>(part)];
            if (!block) {
                block = std::make_unique_for_overwrite<char[]>(kRecordsPerBlock * kMaxLine);
            }
            const std::size_t begin = first + static_cast<std::size_t>(part) * kRecordsPerBlock;
            const std::size_t end = std::min(begin + kRecordsPerBlock, first + round);
            char* at = block.get();
            for (std::size_t i = begin; i < end; ++i) {
                at = PutRecordLine(at, records.Record(i));
            }
            sizes[static_cast<std::size_t>(part)] = static_cast<std::size_t>(at - block.get());
        });
        for (std::size_t part = 0; part < static_cast<std::size_t>(parts); ++part) {
            if (std::fwrite(blocks[part].get(), 1, sizes[part], out) != sizes[part]) {
                return false;
            }
        }
    }
    return std::fflush(out) == 0;
}
