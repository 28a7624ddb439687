// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

class ClientTable;
class QMimeData;

// The rows, in this order, as a spreadsheet takes them: tab-separated UTF-8 text, and text/csv
// (",", RFC 4180). No heading row. The caller owns the result.
QMimeData* ClientRowsMimeData(const ClientTable& table, const std::vector<int>& rows);
// The clipboard's rows as UTF-8: its plain text, or its text/csv when it has no text.
std::string ClipboardRowsText(const QMimeData& data);
