// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

class ClientTable;

// Whether the column of the table sorts as a format-2 requisite: the account and the БИК as whole
// numbers of up to 20 digits, the contract date by the calendar.
bool IsRequisiteColumn(const ClientTable& table, int column);
// The stable ascending order of the rows by such a column, empty cells first: new row k is old
// row order[k]. A year alone comes before every date of that year.
std::vector<int> SortRequisites(const ClientTable& table, int column, int threads);
