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
// A whole file is escaped and converted a block of records per thread.
constexpr std::size_t kRowsPerBlock = 8192;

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

bool WriteRecordList(const ClientRecords& records, std::FILE* out) {
    ClientListWriter writer(out);
    // A file's list shows the headings it is loaded with.
    const std::array<std::string, 5> cp1251 = Cp1251Headings(kLoadHeadings);
    const ClientListWriter::Cells headings = {cp1251[0], cp1251[1], cp1251[2], cp1251[3],
                                              cp1251[4]};
    if (!writer.AddLine(headings) || !writer.Finish()) {
        return false;
    }
    // Rounds of blocks of records, each block turned into lines by a thread of its own, into
    // memory kept for the whole listing, then written in order.
    const std::size_t count = records.Count();
    const int threads = static_cast<int>(
        std::clamp<std::size_t>(count / kRowsPerBlock, 1, static_cast<std::size_t>(WorkerCount())));
    const std::size_t roundRecords = kRowsPerBlock * static_cast<std::size_t>(threads);
    std::vector<std::unique_ptr<char[]>> blocks(static_cast<std::size_t>(threads));
    std::vector<std::size_t> sizes(blocks.size(), 0);
    for (std::size_t first = 0; first < count; first += roundRecords) {
        const std::size_t round = std::min(roundRecords, count - first);
        const int parts = static_cast<int>((round + kRowsPerBlock - 1) / kRowsPerBlock);
        RunInParallel(parts, [&](int part) {
            auto& block = blocks[static_cast<std::size_t>(part)];
            if (!block) {
                block = std::make_unique_for_overwrite<char[]>(kRowsPerBlock * kMaxLine);
            }
            const std::size_t begin = first + static_cast<std::size_t>(part) * kRowsPerBlock;
            const std::size_t end = std::min(begin + kRowsPerBlock, first + round);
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
