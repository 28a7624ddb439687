// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

class ClientTable;

// Columns 0, 3 and 4 hold numbers, sorted by their values.
bool IsNumberColumn(int column);
// Ascending and stable by the column: 0, 3 and 4 by the value of their text, any other column
// in Russian alphabetical order (CompareRussian). A row that had a smaller key below it, and so
// travelled down, comes back with its three numeric cells rewritten as "%d" of their values, as it
// always has. A format-2 list sorts its account, date and БИК as RequisiteSort.h says, and
// rewrites nothing.
void SortByColumn(ClientTable& table, int column);
// The same on up to threads threads; the result does not depend on how many.
void SortByColumn(ClientTable& table, int column, int threads);

// How many threads SortByColumn uses for a table of that many rows; moving them by an order
// pays for as many.
int SortThreads(int rows);
// Makes a sort again from what it did, on the rows as they were before it: the rows at the
// positions rewritten have their numbers rewritten as the sort rewrote them, then row k becomes
// old row order[k]. The sort's very result, without comparing a key.
void RedoSort(ClientTable& table, const std::vector<int>& order, const std::vector<int>& rewritten);
// The order of size texts, cellOf(i) the i-th, as SortByColumn puts a text column: order[k] is
// the index of the k-th. The texts must stay where they are until it returns.
std::vector<int> RussianOrder(std::size_t size, int threads,
                              const std::function<std::string_view(std::size_t)>& cellOf);

// Sorts the keys stably by their upper 32 bits, as unsigned numbers, on up to threads threads.
void RadixSortByValue(std::vector<std::uint64_t>& keys, int threads);
