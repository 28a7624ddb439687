#pragma once

#include <cstdio>

class ClientTable;

// The headings, then one line per row: five tab-separated cells in UTF-8, with a backslash,
// tab, line feed and carriage return inside a cell written as \\, \t, \n and \r. False when
// out refuses the bytes.
bool WriteClientList(const ClientTable& table, std::FILE* out);
