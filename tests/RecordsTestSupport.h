// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClientTable.h"
#include "Cp1251.h"
#include "Message.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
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

// A sink for StoreClients that appends what it is given to bytes.
inline std::function<bool(std::string_view)> StoreInto(std::string& bytes) {
    return [&bytes](std::string_view more) {
        bytes.append(more);
        return true;
    };
}

// All six cells of each row, as a format-2 list holds them.
using Cells6 = std::array<std::string, ClientTable::kMaxCellCount>;

inline void AppendRows6(ClientTable& table, const std::vector<Cells6>& rows) {
    for (const Cells6& c : rows) {
        table.AppendRow({c[0], c[1], c[2], c[3], c[4], c[5]});
    }
}

inline std::vector<Cells6> Cells6Of(const ClientTable& table) {
    std::vector<Cells6> rows(table.GetRowCount());
    for (int row = 0; row < table.GetRowCount(); ++row) {
        for (int column = 0; column < ClientTable::kMaxCellCount; ++column) {
            rows[row][column] = table.GetCellText(row, column);
        }
    }
    return rows;
}

// The rows' numbers one after another, to see an order at a glance.
inline std::string NumbersInOrder(const ClientTable& table) {
    std::string order;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        order += table.GetCellText(row, 0);
    }
    return order;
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

// A message as the Russian interface shows it, or none.
inline std::optional<std::string> RussianOf(const std::optional<Message>& message) {
    return message ? std::optional(message->Russian()) : std::nullopt;
}
