// SPDX-License-Identifier: GPL-3.0-or-later
#include "RequisiteSort.h"

#include "ClientTable.h"
#include "ClientWorkers.h"
#include "Requisites.h"

#include <algorithm>
#include <cstdint>

namespace {

struct RequisiteKey {
    std::uint64_t high;
    std::uint64_t low;
    int row;
};

std::uint64_t DigitsValue(std::string_view digits) {
    std::uint64_t value = 0;
    for (const char c : digits) {
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

// A number of up to 20 digits as its first ten and last ten, the first raised by one so that
// empty (0, 0) comes before every number, 0 included; leading zeros do not count.
RequisiteKey NumberKey(std::string_view digits, int row) {
    if (digits.empty()) {
        return {0, 0, row};
    }
    const std::size_t split = digits.size() > 10 ? digits.size() - 10 : 0;
    return {DigitsValue(digits.substr(0, split)) + 1, DigitsValue(digits.substr(split)), row};
}

} // namespace

bool IsRequisiteColumn(const ClientTable& table, int column) {
    return table.Format() == ClientFormat::Two && column >= 3 && column <= 5;
}

std::vector<int> SortRequisites(const ClientTable& table, int column, int threads) {
    const int count = table.GetRowCount();
    std::vector<RequisiteKey> keys(static_cast<std::size_t>(count));
    ForEachPart(keys.size(), threads, [&](int, std::size_t begin, std::size_t end) {
        for (std::size_t row = begin; row < end; ++row) {
            const int r = static_cast<int>(row);
            const std::string_view cell = table.CellView(r, column);
            keys[row] = column == 4 ? RequisiteKey{DateKey(cell), 0, r} : NumberKey(cell, r);
        }
    });
    // The row breaks every tie, so the order is the stable one.
    std::sort(keys.begin(), keys.end(), [](const RequisiteKey& a, const RequisiteKey& b) {
        return a.high != b.high ? a.high < b.high : a.low != b.low ? a.low < b.low : a.row < b.row;
    });
    std::vector<int> order(keys.size());
    std::transform(keys.begin(), keys.end(), order.begin(),
                   [](const RequisiteKey& key) { return key.row; });
    return order;
}
