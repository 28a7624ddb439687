// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Whole rows kept outside the table with the positions and selected marks they had: what a
// delete took away, so that it can be put back. The texts lie back to back in one string.
class StoredRows {
public:
    static constexpr int kCellCount = 5;
    using Cells = std::array<std::string_view, kCellCount>;

    void Add(int position, const Cells& cells, bool selected);
    void Clear();

    int Count() const { return static_cast<int>(m_positions.size()); }
    bool Empty() const { return m_positions.empty(); }
    int Position(int i) const { return m_positions[i]; }
    bool IsSelected(int i) const { return m_selected[i] != 0; }
    std::string_view Cell(int i, int column) const;
    Cells Row(int i) const;
    const std::vector<int>& Positions() const { return m_positions; }
    // The bytes this holds, texts and bookkeeping.
    std::size_t MemoryBytes() const;

private:
    std::vector<int> m_positions;
    std::vector<char> m_selected;
    std::vector<std::array<std::uint32_t, kCellCount>> m_ends; // offsets from the row's start
    std::vector<std::size_t> m_starts;
    std::string m_bytes;
};
