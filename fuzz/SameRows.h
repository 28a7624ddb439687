// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClientTable.h"

// Whether two tables hold the same rows, cell for cell.
inline bool SameRows(const ClientTable& a, const ClientTable& b) {
    if (a.GetRowCount() != b.GetRowCount()) {
        return false;
    }
    for (int row = 0; row < a.GetRowCount(); ++row) {
        for (int column = 0; column < ClientTable::kCellCount; ++column) {
            if (a.CellView(row, column) != b.CellView(row, column)) {
                return false;
            }
        }
    }
    return true;
}
