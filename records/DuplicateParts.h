// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pieces the duplicate lanes share; only the lanes include this.
#include "ClientDuplicates.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Rows joined into groups as pairs of them are found.
class RowUnion {
public:
    explicit RowUnion(int rows);
    void Join(int a, int b);
    // The groups of two rows or more.
    DuplicateGroups Groups();

private:
    int Root(int row);

    std::vector<int> m_parent;
    std::vector<int> m_size;
};

// The progress of a search, and whether it is to stop.
class SearchProgress {
public:
    explicit SearchProgress(const DuplicateProgress& progress) : m_progress(progress) {}
    // False once the search is to stop.
    bool Report(double done);
    // Asks again with the fraction last reported, for a long step; false once stopped.
    bool KeepGoing() { return Report(m_done); }
    bool Stopped() const { return m_stopped; }

private:
    const DuplicateProgress& m_progress;
    double m_done = 0;
    bool m_stopped = false;
};

// The key of a row: a view of the table's texts, or the whole of scratch (empty when called),
// which it built the key in; empty when the row has none.
using RowKey = std::function<std::optional<std::string_view>(int row, std::string& scratch)>;

// Calls onRun with each set of two rows or more whose keys are equal, rows ascending; the keys
// are computed on several threads. Progress goes from `from` to `to`; false when stopped.
bool ForEachKeyRun(const ClientTable& table, const RowKey& keyOf, SearchProgress& progress,
                   double from, double to, const std::function<void(std::span<const int>)>& onRun);

// The folded words of text appended to out (see FoldedWords).
void AppendFoldedWords(std::string_view text, bool sortWords, std::string& out);

// True when one byte inserted, dropped or replaced, or two neighbours swapped, or nothing at
// all, makes a into b.
bool WithinOneEdit(std::string_view a, std::string_view b);

// The groups of the similar-names lane.
std::optional<DuplicateGroups> FindSimilarNames(const ClientTable& table, SearchProgress& progress);
