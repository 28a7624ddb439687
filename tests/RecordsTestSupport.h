// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClientTable.h"
#include "Cp1251.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The five cell texts of one row, Windows-1251.
using Cells = std::array<std::string, ClientTable::kCellCount>;

inline void AppendRows(ClientTable& table, const std::vector<Cells>& rows) {
    for (const Cells& cells : rows) {
        table.AppendRow({cells[0], cells[1], cells[2], cells[3], cells[4]});
    }
}

inline std::vector<Cells> CellsOf(const ClientTable& table) {
    std::vector<Cells> rows(table.GetRowCount());
    for (int row = 0; row < table.GetRowCount(); ++row) {
        for (int column = 0; column < ClientTable::kCellCount; ++column) {
            rows[row][column] = table.GetCellText(row, column);
        }
    }
    return rows;
}

inline std::vector<bool> MarksOf(const ClientTable& table) {
    std::vector<bool> marks(table.GetRowCount());
    for (int row = 0; row < table.GetRowCount(); ++row) {
        marks[row] = table.IsRowSelected(row);
    }
    return marks;
}

// Windows-1251 bytes of a UTF-8 literal; the codec has tests of its own.
inline std::string Cp(std::string_view utf8) {
    return Utf8ToCp1251(utf8).value_or("<not Windows-1251>");
}

// Client file bytes, put together by hand rather than by the code under test.
inline std::string Le32(std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    return {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
            static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
}

// The text, then zero bytes up to the width.
inline std::string Field(const std::string& text, std::size_t width) {
    std::string field = text;
    field.resize(width, '\0');
    return field;
}

inline std::string Record(std::int32_t number, const std::string& name, const std::string& postal,
                          std::int32_t account, std::int32_t date) {
    return Le32(number) + Field(name, 100) + Field(postal, 32) + Le32(account) + Le32(date);
}
