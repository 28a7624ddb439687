// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoredRows.h"

// Packs the texts of whole rows into one string: Add appends the five cells and notes where the
// row starts and where each cell ends, and Cell cuts a view back out of that string.
void StoredRows::Add(int position, const Cells& cells, bool selected) {
    m_positions.push_back(position);
    m_selected.push_back(selected ? 1 : 0);
    m_starts.push_back(m_bytes.size());
    std::array<std::uint32_t, kCellCount> ends{};
    for (int column = 0; column < kCellCount; ++column) {
        m_bytes.append(cells[column]);
        ends[column] = static_cast<std::uint32_t>(m_bytes.size() - m_starts.back());
    }
    m_ends.push_back(ends);
}

void StoredRows::Clear() {
    *this = StoredRows();
}

std::string_view StoredRows::Cell(int i, int column) const {
    // A cell begins where the one before it ends: for "ab", "", "c" the ends are 2, 2, 3, so
    // column 2 is one byte from offset 2.
    const std::uint32_t begin = column == 0 ? 0 : m_ends[i][column - 1];
    return std::string_view(m_bytes).substr(m_starts[i] + begin, m_ends[i][column] - begin);
}

// The views point into m_bytes, so they must not be used after the next Add or Clear.
StoredRows::Cells StoredRows::Row(int i) const {
    Cells cells;
    for (int column = 0; column < kCellCount; ++column) {
        cells[column] = Cell(i, column);
    }
    return cells;
}

std::size_t StoredRows::MemoryBytes() const {
    return m_bytes.capacity() + m_positions.capacity() * sizeof(int) + m_selected.capacity() +
           m_ends.capacity() * sizeof(m_ends[0]) + m_starts.capacity() * sizeof(std::size_t);
}
