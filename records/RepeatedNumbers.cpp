// SPDX-License-Identifier: GPL-3.0-or-later
#include "RepeatedNumbers.h"

#include "ClientTable.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

std::size_t CountRepeatedNumbers(const ClientTable& list, const ClientTable& rows) {
    std::unordered_map<std::string_view, int> arriving;
    arriving.reserve(static_cast<std::size_t>(rows.GetRowCount()));
    for (int row = 0; row < rows.GetRowCount(); ++row) {
        ++arriving[rows.CellView(row, 0)];
    }
    std::unordered_set<std::string_view> held;
    for (int row = 0; row < list.GetRowCount(); ++row) {
        const std::string_view number = list.CellView(row, 0);
        if (arriving.count(number) != 0) {
            held.insert(number);
        }
    }
    std::size_t repeated = 0;
    for (const auto& [number, count] : arriving) {
        if (count > 1 || held.count(number) != 0) {
            repeated += static_cast<std::size_t>(count);
        }
    }
    return repeated;
}
