// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientList.h"

#include "ClientColumns.h"
#include "ClientTable.h"
#include "ClientWorkers.h"
#include "Cp1251.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kBlockBytes = 1 << 20;
// A whole table is escaped and converted a block of rows per thread.
constexpr int kRowsPerBlock = 8192;
// How many rows ahead the writer asks for the texts it is about to read.
constexpr std::size_t kReadAhead = 16;

// The escapes are ASCII, so escaping before the conversion gives the same text as after it.
void AppendEscaped(std::string& out, std::string_view cell) {
    for (;;) {
        // A plain scan: find_first_of looks each byte up in the set with a call of its own.
        const auto at = std::find_if(cell.begin(), cell.end(), [](char c) {
            return c == '\\' || c == '\t' || c == '\n' || c == '\r';
        });
        const auto special =
            at == cell.end() ? std::string_view::npos : static_cast<std::size_t>(at - cell.begin());
        out.append(cell.substr(0, special));
        if (special == std::string_view::npos) {
            return;
        }
        switch (cell[special]) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += "\\r";
            break;
        }
        cell.remove_prefix(special + 1);
    }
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
    const std::array<std::string, 5> cp1251 = Cp1251Headings(kLoadHeadings);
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

bool WriteClientList(const ClientTable& table, std::FILE* out) {
    return WriteHeadings(out) && WriteRows(
                                     table, table.GetRowCount(), [](int i) { return i; }, out);
}

bool WriteClientRows(const ClientTable& table, const std::vector<int>& rows, std::FILE* out) {
    return WriteHeadings(out) &&
           WriteRows(
               table, static_cast<int>(rows.size()),
               [&rows](int i) { return rows[static_cast<std::size_t>(i)]; }, out);
}
