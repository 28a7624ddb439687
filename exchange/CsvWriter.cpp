// SPDX-License-Identifier: GPL-3.0-or-later
#include "CsvWriter.h"

#include "ClientTable.h"
#include "ClientWorkers.h"
#include "Cp1251.h"
#include "CsvFormula.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Lines are gathered, already in the output encoding, and handed on a block of rows at a time.
constexpr std::size_t kRowsPerBlock = 2048;
constexpr std::size_t kBlocksPerThread = 4;
// The most bytes one Windows-1251 byte can become: a doubled quote, or three bytes of UTF-8.
constexpr std::size_t kMostPerByte = 3;

// How each Windows-1251 byte is written, worked out once for every writer of an export.
struct Forms {
    struct Form {
        std::array<char, 4> bytes; // three at most; four make one fixed-size copy
        unsigned char size;
    };

    explicit Forms(const CsvWriteOptions& options)
        : separator(options.separator), protectFormulas(options.protectFormulas) {
        for (int byte = 0; byte < 256; ++byte) {
            const std::string one(1, static_cast<char>(byte));
            const std::string text =
                options.encoding == CsvOutEncoding::Cp1251 ? one : Cp1251ToUtf8(one);
            std::copy(text.begin(), text.end(), forms[byte].bytes.begin());
            forms[byte].size = static_cast<unsigned char>(text.size());
        }
        for (const char c : {';', ',', '\t', '"', '\r', '\n'}) {
            quoted[static_cast<unsigned char>(c)] = true;
        }
    }

    char separator;
    bool protectFormulas;
    std::array<Form, 256> forms{};
    std::array<bool, 256> quoted{};
};

// Converts and quotes in one pass over each cell, into a block of its own: an export writes a
// hundred million bytes, a block of rows on each thread.
class LineWriter {
public:
    explicit LineWriter(const Forms& forms) : m_forms(forms) {}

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
                *at++ = m_forms.separator;
            }
            const bool protect = texts && m_forms.protectFormulas && (column == 1 || column == 2) &&
                                 StartsLikeFormula(cells[column]);
            at = Field(cells[column], protect, at);
        }
        *at++ = '\r';
        *at++ = '\n';
        m_used = static_cast<std::size_t>(at - m_block.data());
    }

    std::string_view Lines() const { return {m_block.data(), m_used}; }
    void Clear() { m_used = 0; }

private:
    // Most cells need no quotes: they are written straight, and again quoted when one did.
    char* Field(std::string_view cell, bool protect, char* out) const {
        char* const start = out;
        if (protect) {
            *out++ = '\'';
        }
        bool quoted = false;
        for (const char c : cell) {
            const auto byte = static_cast<unsigned char>(c);
            std::memcpy(out, m_forms.forms[byte].bytes.data(), 4);
            out += m_forms.forms[byte].size;
            quoted |= m_forms.quoted[byte];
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
            std::memcpy(out, m_forms.forms[byte].bytes.data(), 4);
            out += m_forms.forms[byte].size;
        }
        *out++ = '"';
        return out;
    }

    const Forms& m_forms;
    std::string m_block;
    std::size_t m_used = 0;
};

} // namespace

CsvWriteResult WriteCsv(const ClientTable& table, const ClientHeadings* headings,
                        const CsvWriteOptions& options, const CsvSink& sink,
                        const std::vector<int>* rows) {
    const std::size_t count = rows ? rows->size() : static_cast<std::size_t>(table.GetRowCount());
    return WriteCsvRows(
        count, table.CellCount(),
        [&](std::size_t i, ClientTable::CellScratch&) {
            return table.RowCells(rows ? (*rows)[i] : static_cast<int>(i));
        },
        headings, options, sink);
}

CsvWriteResult WriteCsvRows(std::size_t count, int cellCount, const CsvRowSource& rowCells,
                            const ClientHeadings* headings, const CsvWriteOptions& options,
                            const CsvSink& sink) {
    if (options.encoding == CsvOutEncoding::Utf8WithMark && !sink("\xEF\xBB\xBF")) {
        return CsvWriteResult::Refused;
    }
    const Forms forms(options);
    if (options.header) {
        const std::array<std::string, 5> cp1251 =
            headings != nullptr ? Cp1251Headings(*headings) : std::array<std::string, 5>{};
        // A format-2 list's sixth column is the БИК, after the five.
        static const std::string bik = Utf8ToCp1251(kBikHeading).value_or("");
        LineWriter writer(forms);
        writer.Line(
            [&](int column) -> std::string_view {
                if (column < ClientTable::kCellCount) {
                    return cp1251[column];
                }
                return headings != nullptr ? std::string_view(bik) : std::string_view();
            },
            cellCount, false);
        if (!sink(writer.Lines())) {
            return CsvWriteResult::Refused;
        }
    }
    // Rounds of blocks of rows, a few blocks for each thread, so that a thread held up by other
    // work on the machine is made up for by the rest. While a round is written, one task hands
    // the round before on in order; progress is asked for between rounds.
    const int threads = static_cast<int>(
        std::clamp<std::size_t>(count / kRowsPerBlock, 1, static_cast<std::size_t>(WorkerCount())));
    const std::size_t roundBlocks = kBlocksPerThread * static_cast<std::size_t>(threads);
    const std::size_t roundRows = kRowsPerBlock * roundBlocks;
    std::vector<LineWriter> writers[2] = {std::vector<LineWriter>(roundBlocks, LineWriter(forms)),
                                          std::vector<LineWriter>(roundBlocks, LineWriter(forms))};
    const auto blocksOf = [&](std::size_t first) {
        return (std::min(roundRows, count - first) + kRowsPerBlock - 1) / kRowsPerBlock;
    };
    const auto writeBlock = [&](std::size_t first, std::size_t block, LineWriter& writer) {
        writer.Clear();
        const std::size_t begin = first + block * kRowsPerBlock;
        const std::size_t end = std::min({begin + kRowsPerBlock, first + roundRows, count});
        ClientTable::CellScratch scratch;
        for (std::size_t i = begin; i < end; ++i) {
            const ClientTable::Cells cells = rowCells(i, scratch);
            writer.Line([&](int column) { return cells[column]; }, cellCount, true);
        }
    };
    bool handedOn = true;
    for (std::size_t first = 0, at = 0; first < count; first += roundRows, at ^= 1) {
        const std::size_t blocks = blocksOf(first);
        const std::size_t next = first + roundRows;
        const std::size_t nextBlocks = next < count ? blocksOf(next) : 0;
        if (first == 0) {
            RunInParallel(static_cast<int>(blocks), [&](int block) {
                writeBlock(0, static_cast<std::size_t>(block), writers[0][block]);
            });
        }
        RunInParallel(static_cast<int>(nextBlocks + 1), [&](int task) {
            if (task > 0) {
                writeBlock(next, static_cast<std::size_t>(task - 1), writers[at ^ 1][task - 1]);
                return;
            }
            for (std::size_t block = 0; block < blocks && handedOn; ++block) {
                handedOn = sink(writers[at][block].Lines());
            }
        });
        if (!handedOn) {
            return CsvWriteResult::Refused;
        }
        if (options.progress && !options.progress(std::min(next, count), count)) {
            return CsvWriteResult::Cancelled;
        }
    }
    return CsvWriteResult::Written;
}

void AppendCsvLines(std::size_t count, int cellCount, const CsvRowSource& rowCells,
                    const CsvWriteOptions& options, std::string& text) {
    const Forms forms(options);
    LineWriter writer(forms);
    ClientTable::CellScratch scratch;
    for (std::size_t i = 0; i < count; ++i) {
        const ClientTable::Cells cells = rowCells(i, scratch);
        writer.Line([&](int column) { return cells[column]; }, cellCount, true);
    }
    text.append(writer.Lines());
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
