// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientConvert.h"

#include "ClientRecord.h"
#include "ClientTable.h"
#include "Requisites.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace {

// Room for the cells a conversion renders afresh: an account and a date.
struct Rendered {
    // The converted cells are views into these buffers, so this object must outlive their use, and
    // converting the next row overwrites them. An unsigned 32-bit number needs at most 10
    // characters.
    std::array<char, 24> account{};
    NumberBuffer date{};
};

// Why a format-1 row cannot become a format-2 one, or nothing; cells gets the new row.
std::optional<Message> ToFormat2(const ClientTable& table, int row, ClientTable::Cells& cells,
                                 Rendered& rendered) {
    cells = table.RowCells(row);
    // The value the file holds, read back as the unsigned number a seed-era entry was typed as.
    const auto account = static_cast<std::uint32_t>(TextToNumber(cells[3]));
    // A stored -1 comes out as 4294967295.
    const char* end =
        std::to_chars(rendered.account.data(), rendered.account.data() + 24, account).ptr;
    cells[3] = std::string_view(rendered.account.data(),
                                static_cast<std::size_t>(end - rendered.account.data()));
    const std::int32_t date = TextToNumber(cells[4]);
    // Format 2 keeps the date as a year, so a value such as 20240115 is refused; 0 passes and
    // becomes an empty cell below.
    if (date < 0 || date > 9999) {
        return RecordsText(
            QT_TRANSLATE_NOOP("records", "дата заключения договора %1 не год от 1 до 9999"), date);
    }
    cells[4] = date == 0 ? std::string_view() : FormatNumber(date, rendered.date);
    cells[5] = {};
    return std::nullopt;
}

std::optional<Message> ToFormat1(const ClientTable& table, int row, ClientTable::Cells& cells) {
    cells = table.RowCells(row);
    // The check sees the row as it stands, before empty cells are filled in.
    if (auto misfit = Format1Misfit(cells)) {
        return misfit;
    }
    for (const int column : {3, 4}) {
        if (cells[column].empty()) {
            // The literal lives as long as the program, so the view stays valid without a buffer.
            cells[column] = "0";
        }
    }
    return std::nullopt;
}

std::optional<Message> Convert(const ClientTable& table, int row, ClientFormat to,
                               ClientTable::Cells& cells, Rendered& rendered) {
    return to == ClientFormat::Two ? ToFormat2(table, row, cells, rendered)
                                   : ToFormat1(table, row, cells);
}

} // namespace

std::optional<ConversionRefusal> CheckConversion(const ClientTable& table, ClientFormat to) {
    std::optional<ConversionRefusal> refusal;
    if (table.Format() == to) {
        return refusal;
    }
    ClientTable::Cells cells;
    Rendered rendered;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        if (auto reason = Convert(table, row, to, cells, rendered)) {
            if (refusal) {
                // The scan goes on after the first misfit so that the rest can be counted; the
                // first one's row and reason are kept.
                ++refusal->others;
            } else {
                refusal = ConversionRefusal{row + 1, std::move(*reason), 0};
            }
        }
    }
    return refusal;
}

std::optional<ConversionRefusal> ConvertClients(ClientTable& table, ClientFormat to) {
    // The whole list is checked before anything is replaced. The loop below can therefore ignore
    // what Convert returns and never stops halfway.
    if (auto refusal = CheckConversion(table, to)) {
        return refusal;
    }
    if (table.Format() == to) {
        return std::nullopt;
    }
    ClientTable::Batch batch(table);
    ClientTable::Cells cells;
    Rendered rendered;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        Convert(table, row, to, cells, rendered);
        // Rows that stay the same are skipped so that a capture records real changes only.
        if (cells != table.RowCells(row)) {
            table.ReplaceRow(row, cells);
        }
    }
    // The format is switched last, so the rows above are all read and converted under the old one.
    table.SetFormat(to);
    return std::nullopt;
}
