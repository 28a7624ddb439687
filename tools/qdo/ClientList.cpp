#include "ClientList.h"

#include "ClientTable.h"
#include "Cp1251.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kBlockBytes = 1 << 20;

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

} // namespace

ClientListWriter::ClientListWriter(std::FILE* out) : m_out(out) {
    m_block.reserve(kBlockBytes + 4096);
}

bool ClientListWriter::AddLine(const Cells& cells) {
    for (int column = 0; column < ClientTable::kCellCount; ++column) {
        if (column > 0) {
            m_block += '\t';
        }
        AppendEscaped(m_block, cells[column]);
    }
    m_block += '\n';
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

bool WriteClientList(const ClientTable& table, std::FILE* out) {
    ClientListWriter writer(out);
    ClientListWriter::Cells headings;
    for (int column = 0; column < table.GetColumnCount() && column < ClientTable::kCellCount;
         ++column) {
        headings[column] = table.GetColumn(column).heading;
    }
    if (!writer.AddLine(headings)) {
        return false;
    }
    const int count = table.GetRowCount();
    for (int row = 0; row < count; ++row) {
        if (!writer.AddLine({table.CellView(row, 0), table.CellView(row, 1), table.CellView(row, 2),
                             table.CellView(row, 3), table.CellView(row, 4)})) {
            return false;
        }
    }
    return writer.Finish();
}
