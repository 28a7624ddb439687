#include "CsvWriter.h"

#include "ClientTable.h"
#include "Cp1251.h"

#include <algorithm>

namespace {

// Lines are gathered in Windows-1251 and converted and handed on a block at a time.
constexpr std::size_t kBlockBytes = 1 << 20;
constexpr std::size_t kProgressRows = 1 << 14;

class LineWriter {
public:
    LineWriter(const CsvWriteOptions& options, const CsvSink& sink)
        : m_options(options), m_sink(sink) {
        m_block.reserve(kBlockBytes + 4096);
    }

    template <typename CellOf> void Line(CellOf cellOf) {
        for (int column = 0; column < ClientTable::kCellCount; ++column) {
            if (column > 0) {
                m_block += m_options.separator;
            }
            Field(cellOf(column));
        }
        m_block += "\r\n";
    }

    bool FlushIfFull() { return m_block.size() < kBlockBytes || Flush(); }

    bool Flush() {
        const bool written = m_options.encoding == CsvOutEncoding::Cp1251
                                 ? m_sink(m_block)
                                 : m_sink(Cp1251ToUtf8(m_block));
        m_block.clear();
        return written;
    }

private:
    void Field(std::string_view cell) {
        const char separator = m_options.separator;
        const bool quoted = std::any_of(cell.begin(), cell.end(), [separator](char c) {
            return c == separator || c == '"' || c == '\r' || c == '\n';
        });
        if (!quoted) {
            m_block.append(cell);
            return;
        }
        m_block += '"';
        for (const char c : cell) {
            if (c == '"') {
                m_block += '"';
            }
            m_block += c;
        }
        m_block += '"';
    }

    const CsvWriteOptions& m_options;
    const CsvSink& m_sink;
    std::string m_block;
};

} // namespace

CsvWriteResult WriteCsv(const ClientTable& table, const CsvWriteOptions& options,
                        const CsvSink& sink, const std::vector<int>* rows) {
    if (options.encoding == CsvOutEncoding::Utf8WithMark && !sink("\xEF\xBB\xBF")) {
        return CsvWriteResult::Refused;
    }
    LineWriter writer(options, sink);
    if (options.header) {
        writer.Line([&](int column) -> std::string_view {
            if (column >= table.GetColumnCount()) {
                return {};
            }
            return table.GetColumn(column).heading;
        });
    }
    const std::size_t count = rows ? rows->size() : static_cast<std::size_t>(table.GetRowCount());
    for (std::size_t i = 0; i < count; ++i) {
        const int row = rows ? (*rows)[i] : static_cast<int>(i);
        writer.Line([&](int column) { return table.CellView(row, column); });
        if (!writer.FlushIfFull()) {
            return CsvWriteResult::Refused;
        }
        if ((i + 1) % kProgressRows == 0 && options.progress && !options.progress(i + 1, count)) {
            return CsvWriteResult::Cancelled;
        }
    }
    return writer.Flush() ? CsvWriteResult::Written : CsvWriteResult::Refused;
}

std::string CsvText(const ClientTable& table, const std::vector<int>& rows,
                    const CsvWriteOptions& options) {
    std::string text;
    WriteCsv(
        table, options,
        [&](std::string_view bytes) {
            text += bytes;
            return true;
        },
        &rows);
    return text;
}
