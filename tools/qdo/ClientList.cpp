#include "ClientList.h"

#include "ClientTable.h"
#include "Cp1251.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

// Lines are gathered in Windows-1251 and converted a block at a time: a million clients make
// five million cells, too many for a conversion and a write each.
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

template <typename CellOf> void AppendLine(std::string& out, CellOf cellOf) {
    for (int column = 0; column < ClientTable::kCellCount; ++column) {
        if (column > 0) {
            out += '\t';
        }
        AppendEscaped(out, cellOf(column));
    }
    out += '\n';
}

bool Flush(std::string& block, std::FILE* out) {
    const std::string utf8 = Cp1251ToUtf8(block);
    block.clear();
    return std::fwrite(utf8.data(), 1, utf8.size(), out) == utf8.size();
}

} // namespace

bool WriteClientList(const ClientTable& table, std::FILE* out) {
    std::string block;
    block.reserve(kBlockBytes + 4096);
    AppendLine(block, [&](int column) -> std::string_view {
        if (column >= table.GetColumnCount()) {
            return {};
        }
        return table.GetColumn(column).heading;
    });
    const int count = table.GetRowCount();
    for (int row = 0; row < count; ++row) {
        AppendLine(block, [&](int column) { return table.CellView(row, column); });
        if (block.size() >= kBlockBytes && !Flush(block, out)) {
            return false;
        }
    }
    return Flush(block, out) && std::fflush(out) == 0;
}
