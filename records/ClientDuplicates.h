// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClientTable.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What makes rows a group of clients that may be one client entered twice.
enum class DuplicateLane {
    Number,  // the same number text
    Name,    // the same folded name, words in any order
    Account, // the same account, neither empty nor all zeros
    // Names one edit apart (as written or with the words sorted), or a surname with initials and
    // the same surname with the names they stand for; and the same folded postal details
    // (neither empty) or the same account.
    Similar,
};

// Groups of two rows or more, each row in one group at most: groups in the order of their first
// rows, rows ascending.
class DuplicateGroups {
public:
    int GroupCount() const { return static_cast<int>(m_ends.size()); }
    // How many rows the groups hold together.
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    std::span<const int> Group(int group) const {
        const std::size_t begin = group == 0 ? 0 : m_ends[static_cast<std::size_t>(group) - 1];
        return {m_rows.data() + begin, m_ends[static_cast<std::size_t>(group)] - begin};
    }
    // Appends a group; its rows ascending, after the first row of the last group.
    void Append(std::span<const int> rows);

private:
    std::vector<int> m_rows;
    std::vector<std::size_t> m_ends;
};

// Told now and then, on the searching thread, how much of the search is done (0 to 1); false
// stops it.
using DuplicateProgress = std::function<bool(double done)>;

// Every row of the table, whatever a filter shows. Empty when progress stopped the search.
std::optional<DuplicateGroups> FindDuplicates(const ClientTable& table, DuplicateLane lane,
                                              const DuplicateProgress& progress = {});

// Groups of rows identical in every cell.
DuplicateGroups FindIdenticalRows(const ClientTable& table);
// True when the rows are identical in every cell.
bool AllIdentical(const ClientTable& table, std::span<const int> rows);

// The cells a client merged from these rows starts with: for each column the text most of the
// rows hold; among texts as frequent, the longest; among those, the one of the earliest row.
// Cells past the table's CellCount() stay empty.
std::array<std::string, ClientTable::kMaxCellCount> MergedCells(const ClientTable& table,
                                                                std::span<const int> rows);

// Replaces the rows (ascending, two or more) by one client with these cells, at the first row's
// place; its mark stays, the other rows go as a delete takes them. Returns how many went.
int MergeRows(ClientTable& table, std::span<const int> rows,
              const std::array<std::string, ClientTable::kMaxCellCount>& cells);
// Replaces each of the groups whose rows are identical in every cell by its first row; returns
// how many rows went.
int MergeIdenticalGroups(ClientTable& table, const DuplicateGroups& groups);

// A Windows-1251 text as the lanes compare it: folded as the filter folds it, every run of
// bytes that are neither letters nor digits one space, none at the ends; with sortWords, the
// words in byte order.
std::string FoldedWords(std::string_view text, bool sortWords);
