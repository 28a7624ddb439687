// SPDX-License-Identifier: GPL-3.0-or-later
#include "CsvWriter.h"

#include "ClientTable.h"
#include "Cp1251.h"
#include "CsvFormula.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Lines are gathered, already in the output encoding, and handed on a block at a time.
constexpr std::size_t kBlockBytes = 1 << 20;
constexpr std::size_t kProgressRows = 1 << 14;
// The most bytes one Windows-1251 byte can become: a doubled quote, or three bytes of UTF-8.
constexpr std::size_t kMostPerByte = 3;

// Converts and quotes in one pass over each cell: an export writes a hundred million bytes.
class LineWriter {
public:
    LineWriter(const CsvWriteOptions& options, const CsvSink& sink)
        : m_separator(options.separator), m_protectFormulas(options.protectFormulas), m_sink(sink) {
        for (int byte = 0; byte < 256; ++byte) {
            const std::string one(1, static_cast<char>(byte));
            const std::string text =
                options.encoding == CsvOutEncoding::Cp1251 ? one : Cp1251ToUtf8(one);
            std::copy(text.begin(), text.end(), m_forms[byte].bytes.begin());
            m_forms[byte].size = static_cast<unsigned char>(text.size());
        }
        for (const char c : {';', ',', '\t', '"', '\r', '\n'}) {
            m_quoted[static_cast<unsigned char>(c)] = true;
        }
    }

    // The first cellCount cells: five, or six for a format-2 list. texts: whether the full name
    // and postal details are cells of the table, which may need protecting, rather than headings.
    template <typename CellOf> void Line(CellOf cellOf, int cellCount, bool texts) {
        ClientTable::Cells cells;
        std::size_t most = static_cast<std::size_t>(cellCount) + 2;
        for (int column = 0; column < cellCount; ++column) {
            cells[column] = cellOf(column);
            most += cells[column].size() * kMostPerByte * 2 + 3;
        }
        if (m_block.size() - m_used < most) {
            // Grows by doubling, so that a few rows for the clipboard take a few bytes.
            m_block.resize(std::max(m_used + most, m_block.size() * 2));
        }
        char* at = m_block.data() + m_used;
        for (int column = 0; column < cellCount; ++column) {
            if (column > 0) {
                *at++ = m_separator;
            }
            const bool protect = texts && m_protectFormulas && (column == 1 || column == 2) &&
                                 StartsLikeFormula(cells[column]);
            at = Field(cells[column], protect, at);
        }
        *at++ = '\r';
        *at++ = '\n';
        m_used = static_cast<std::size_t>(at - m_block.data());
    }

    bool FlushIfFull() { return m_used < kBlockBytes || Flush(); }

    bool Flush() {
        const bool written = m_sink(std::string_view(m_block.data(), m_used));
        m_used = 0;
        return written;
    }

private:
    struct Form {
        std::array<char, 4> bytes; // three at most; four make one fixed-size copy
        unsigned char size;
    };

    // Most cells need no quotes: they are written straight, and again quoted when one did.
    char* Field(std::string_view cell, bool protect, char* out) const {
        char* const start = out;
        if (protect) {
            *out++ = '\'';
        }
        bool quoted = false;
        for (const char c : cell) {
            const auto byte = static_cast<unsigned char>(c);
            std::memcpy(out, m_forms[byte].bytes.data(), 4);
            out += m_forms[byte].size;
            quoted |= m_quoted[byte];
        }
        if (!quoted) {
            return out;
        }
        // Most quoted cells are addresses with commas and hold no quote: moved one place on.
        if (std::memchr(cell.data(), '"', cell.size()) == nullptr) {
            std::memmove(start + 1, start, static_cast<std::size_t>(out - start));
            *start = '"';
            out[1] = '"';
            return out + 2;
        }
        out = start;
        *out++ = '"';
        if (protect) {
            *out++ = '\'';
        }
        for (const char c : cell) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"') {
                *out++ = '"';
            }
            std::memcpy(out, m_forms[byte].bytes.data(), 4);
            out += m_forms[byte].size;
        }
        *out++ = '"';
        return out;
    }

    char m_separator;
    bool m_protectFormulas;
    const CsvSink& m_sink;
    std::array<Form, 256> m_forms{};
    std::array<bool, 256> m_quoted{};
    std::string m_block;
    std::size_t m_used = 0;
};

} // namespace

CsvWriteResult WriteCsv(const ClientTable& table, const ClientHeadings* headings,
                        const CsvWriteOptions& options, const CsvSink& sink,
                        const std::vector<int>* rows) {
    if (options.encoding == CsvOutEncoding::Utf8WithMark && !sink("\xEF\xBB\xBF")) {
        return CsvWriteResult::Refused;
    }
    LineWriter writer(options, sink);
    const int cellCount = table.CellCount();
    if (options.header) {
        const std::array<std::string, 5> cp1251 =
            headings != nullptr ? Cp1251Headings(*headings) : std::array<std::string, 5>{};
        // A format-2 list's sixth column is the БИК, after the five.
        static const std::string bik = Utf8ToCp1251(kBikHeading).value_or("");
        writer.Line(
            [&](int column) -> std::string_view {
                if (column < ClientTable::kCellCount) {
                    return cp1251[column];
                }
                return headings != nullptr ? std::string_view(bik) : std::string_view();
            },
            cellCount, false);
    }
    const std::size_t count = rows ? rows->size() : static_cast<std::size_t>(table.GetRowCount());
    for (std::size_t i = 0; i < count; ++i) {
        const int row = rows ? (*rows)[i] : static_cast<int>(i);
        writer.Line([&](int column) { return table.CellView(row, column); }, cellCount, true);
        if (!writer.FlushIfFull()) {
            return CsvWriteResult::Refused;
        }
        if ((i + 1) % kProgressRows == 0 && options.progress && !options.progress(i + 1, count)) {
            return CsvWriteResult::Cancelled;
        }
    }
    return writer.Flush() ? CsvWriteResult::Written : CsvWriteResult::Refused;
}

Message SaveFailureDetail(const Message& saveError) {
    for (const std::string_view said : {kClientFileNotSaved, kFileNotSaved, kCsvFileNotWritten}) {
        if (saveError.Context() && saveError.Text() == said && !saveError.Arguments().empty()) {
            return saveError.Arguments().back();
        }
    }
    return saveError;
}

Message CsvFileNotWritten(const std::string& path, Message detail) {
    return Message("exchange", kCsvFileNotWritten, path, std::move(detail));
}

std::string CsvText(const ClientTable& table, const ClientHeadings* headings,
                    const std::vector<int>& rows, const CsvWriteOptions& options) {
    std::string text;
    WriteCsv(
        table, headings, options,
        [&](std::string_view bytes) {
            text += bytes;
            return true;
        },
        &rows);
    return text;
}
