#include "ClientSort.h"

#include "ClientCompare.h"
#include "ClientRecord.h"
#include "ClientTable.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

bool IsNumericColumn(int column) {
    return column == 0 || column == 3 || column == 4;
}

// The first eight folded bytes, big-endian, so that most text comparisons are one integer
// comparison; equal prefixes fall back to the whole texts.
std::uint64_t FoldedPrefix(std::string_view text) {
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        const unsigned char byte = i < text.size() ? FoldAscii(static_cast<unsigned char>(text[i])) : 0;
        prefix = (prefix << 8) | byte;
    }
    return prefix;
}

struct Key {
    std::uint64_t value; // a number offset to unsigned order, or a text's folded prefix
    int row;
};

std::vector<Key> MakeKeys(const ClientTable& table, int column) {
    const int count = table.GetRowCount();
    std::vector<Key> keys(count);
    for (int row = 0; row < count; ++row) {
        const std::string_view cell = table.CellView(row, column);
        const std::uint64_t value =
            IsNumericColumn(column)
                ? static_cast<std::uint64_t>(static_cast<std::int64_t>(TextToNumber(cell)) + INT32_MAX + 1)
                : FoldedPrefix(cell);
        keys[row] = Key{value, row};
    }
    return keys;
}

// Marks the rows with a strictly smaller key somewhere below them.
template <class Less> std::vector<char> RowsThatMoveDown(const std::vector<Key>& keys, Less less) {
    std::vector<char> moves(keys.size(), 0);
    if (keys.empty()) {
        return moves;
    }
    const Key* smallest = &keys.back();
    for (std::size_t i = keys.size() - 1; i-- > 0;) {
        if (less(*smallest, keys[i])) {
            moves[i] = 1;
        } else {
            smallest = &keys[i];
        }
    }
    return moves;
}

void NormaliseNumbers(ClientTable& table, int row) {
    for (const int column : {0, 3, 4}) {
        const std::string_view cell = table.CellView(row, column);
        const std::string rendered = NumberToText(TextToNumber(cell));
        if (rendered != cell) {
            table.SetCellText(row, column, rendered);
        }
    }
}

} // namespace

void SortByColumn(ClientTable& table, int column) {
    if (column < 0 || column >= ClientTable::kCellCount || table.GetRowCount() < 2) {
        return; // a column that does not exist reads as empty everywhere: nothing moves
    }
    std::vector<Key> keys = MakeKeys(table, column);
    const bool numeric = IsNumericColumn(column);
    const auto less = [&](const Key& a, const Key& b) {
        if (a.value != b.value || numeric) {
            return a.value < b.value;
        }
        return CompareCaseless(table.CellView(a.row, column), table.CellView(b.row, column)) < 0;
    };

    const std::vector<char> movesDown = RowsThatMoveDown(keys, less);
    std::stable_sort(keys.begin(), keys.end(), less);

    std::vector<int> order(keys.size());
    bool moved = false;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        order[i] = keys[i].row;
        moved = moved || order[i] != static_cast<int>(i);
    }
    if (!moved) {
        return;
    }
    ClientTable::Batch batch(table);
    for (std::size_t row = 0; row < movesDown.size(); ++row) {
        if (movesDown[row]) {
            NormaliseNumbers(table, static_cast<int>(row));
        }
    }
    table.ReorderRows(order);
}
