// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClientTable.h"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Lines of five tab-separated cells, written to out in UTF-8, with a backslash, tab, line feed
// and carriage return inside a cell written as \\, \t, \n and \r. Lines are gathered in
// Windows-1251 and converted a block at a time: a million clients make five million cells, too
// many for a conversion and a write each.
class ClientListWriter {
public:
    using Cells = std::array<std::string_view, ClientTable::kCellCount>;

    explicit ClientListWriter(std::FILE* out);
    // Windows-1251 cells. False when out has refused the bytes.
    bool AddLine(const Cells& cells);
    // Writes what is left and flushes out; false when out refused any of it.
    bool Finish();

private:
    bool Flush();

    std::FILE* m_out;
    std::string m_block;
};

class ClientRecords;

// The headings, then one line per record, as the table loaded from them would list them. False
// when out refuses the bytes.
bool WriteRecordList(const ClientRecords& records, std::FILE* out);
// The headings, then a line for each of these rows in this order, an empty line for a negative
// position.
bool WriteClientRows(const ClientTable& table, const std::vector<int>& rows, std::FILE* out);
