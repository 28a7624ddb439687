// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientCommands.h"

#include "ClientCompare.h"
#include "ClientRecord.h"
#include "ClientTable.h"
#include "Cp1251.h"
#include "Requisites.h"

#include <array>
#include <climits>

namespace {

// One entry field of the input dialog, in the order of the row's cells.
struct Entry {
    int id;
    std::size_t limit;        // 0: a number; otherwise the Windows-1251 bytes the text may take
    const char* refusal;      // a number that is none, or a text that is too long
    const char* notEncodable; // a text only
};

// The order matters: CheckClientEntries pairs entries, rules and cells by index. The numeric rows
// can leave notEncodable null because CheckEntry returns before reading it for them.
constexpr Entry kEntries[ClientTable::kCellCount] = {
    {IDC_CLIENT_NUMBER, 0,
     QT_TRANSLATE_NOOP("records", "Номер клиента должен быть целым числом от 0 до 2147483647."),
     nullptr},
    {IDC_CLIENT_NAME, 99, QT_TRANSLATE_NOOP("records", "ФИО не может быть длиннее 99 знаков."),
     QT_TRANSLATE_NOOP("records", "ФИО содержит знаки, которых нет в кодировке файла клиентов.")},
    {IDC_CLIENT_POSTAL, 31,
     QT_TRANSLATE_NOOP("records", "Почтовые реквизиты не могут быть длиннее 31 знака."),
     QT_TRANSLATE_NOOP(
         "records", "Почтовые реквизиты содержат знаки, которых нет в кодировке файла клиентов.")},
    {IDC_CLIENT_ACCOUNT, 0,
     QT_TRANSLATE_NOOP("records", "Расчётный счёт должен быть целым числом от 0 до 2147483647."),
     nullptr},
    {IDC_CLIENT_DATE, 0,
     QT_TRANSLATE_NOOP("records",
                       "Дата заключения договора должна быть целым числом от 0 до 2147483647."),
     nullptr},
};

// The cell the entry gives into cell, or why it gives none.
std::optional<EntryRefusal> CheckEntry(std::string_view typed, const Entry& entry,
                                       std::string& cell) {
    if (entry.limit == 0) {
        const auto value = ParseEntryNumber(typed);
        if (!value) {
            return EntryRefusal{entry.id, entry.refusal};
        }
        NumberBuffer buffer;
        // The cell is rendered from the value, not copied from the typed text, so leading zeros
        // and spaces around the number do not reach the table. The assignment copies the text
        // before buffer goes out of scope.
        cell.assign(FormatNumber(*value, buffer));
        return std::nullopt;
    }
    if (!Utf8ToCp1251(typed, cell)) {
        return EntryRefusal{entry.id, entry.notEncodable};
    }
    // The limit is checked after conversion, when a character takes one byte: 99 Cyrillic letters
    // pass, though they were 198 bytes in UTF-8.
    if (cell.size() > entry.limit) {
        return EntryRefusal{entry.id, entry.refusal};
    }
    return std::nullopt;
}

} // namespace

std::optional<std::int32_t> ParseEntryNumber(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        // A blank entry counts as 0 and is not refused.
        return 0;
    }
    const auto last = text.find_last_not_of(' ');
    // A non-space was found, so last exists and is not before first. For " 42 " first is 1 and
    // last is 2, which leaves two characters.
    const std::string_view digits = text.substr(first, last - first + 1);
    std::int64_t value = 0;
    for (const char c : digits) {
        // A sign, a tab or a space between digits ends here too, so "-1" and "1 2" are refused.
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        // Checking after each digit keeps value within INT_MAX before the next multiplication, so
        // the 64-bit sum cannot overflow however long the text is. 2147483647 passes and
        // 2147483648 does not.
        if (value > INT_MAX) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(value);
}

std::optional<EntryRefusal> CheckClientEntries(const ClientEntries& entries,
                                               std::array<std::string, 5>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // The check stops at the first refusal. By then earlier cells are already overwritten, so
        // the caller may use cells only when nothing was refused.
        if (auto refusal = CheckEntry(entries[i], kEntries[i], cells[i])) {
            return refusal;
        }
    }
    return std::nullopt;
}

namespace records {

namespace {

// The entries checked by the rules of the table's format, as the cells of the row they make.
std::optional<EntryRefusal> CheckInFormat(const ClientTable& table, const ClientEntries& entries,
                                          std::string_view bik, ClientCells2& cells) {
    // Format 2 has its own rules and takes bik as the sixth entry; format 1 ignores bik.
    if (table.Format() == ClientFormat::Two) {
        return CheckClientEntries2(
            {entries[0], entries[1], entries[2], entries[3], entries[4], bik}, cells);
    }
    std::array<std::string, ClientTable::kCellCount> five;
    auto refusal = CheckClientEntries(entries, five);
    // The cells are moved even after a refusal, when they may be half filled; both callers return
    // before using them.
    std::move(five.begin(), five.end(), cells.begin());
    // A format-1 row has no sixth value, whatever bik was passed.
    cells[5].clear();
    return refusal;
}

} // namespace

EntryOutcome AddClient(ClientTable& table, const ClientEntries& entries, std::string_view bik) {
    // Every entry is checked before the table is touched, so a refusal adds nothing.
    ClientCells2 cells;
    if (auto refusal = CheckInFormat(table, entries, bik, cells)) {
        return {refusal, -1, false};
    }
    table.AppendRow({cells[0], cells[1], cells[2], cells[3], cells[4], cells[5]});
    return {std::nullopt, table.GetRowCount() - 1, true};
}

EntryOutcome EditClient(ClientTable& table, int row, const ClientEntries& entries,
                        std::optional<std::string_view> bik) {
    // The default outcome has no refusal, row -1 and changed false, which is how a caller
    // recognises a row that does not exist.
    if (row < 0 || row >= table.GetRowCount()) {
        return {};
    }
    ClientCells2 cells;
    // Without a bik the row's present sixth cell is checked again along with the new entries, so
    // an old value that breaks the rules can refuse the edit.
    if (auto refusal = CheckInFormat(table, entries, bik.value_or(table.CellView(row, 5)), cells)) {
        return {refusal, -1, false};
    }
    bool changed = false;
    for (int column = 0; column < table.CellCount(); ++column) {
        // The checked cells are compared, not the typed text: typing 007 over a stored 7 is no
        // change.
        changed = changed || table.CellView(row, column) != cells[column];
    }
    if (changed) {
        table.ReplaceRow(row, {cells[0], cells[1], cells[2], cells[3], cells[4], cells[5]});
    }
    return {std::nullopt, row, changed};
}

StoredRows DeleteClient(ClientTable& table, std::string_view number) {
    ClientTable::Capture capture;
    // Text a client file cannot hold can match no client.
    if (const auto entry = Utf8ToCp1251(number)) {
        // Capturing lives to the end of this block, so it is finished before capture.removed is
        // moved out below.
        ClientTable::Capturing capturing(table, capture);
        // Letters A-Z match in either case here, while SearchClient wants the bytes to be equal: a
        // delete can remove rows that a search for the same entry does not list.
        table.DeleteRowsWhere(
            [&](std::string_view other) { return CompareCaseless(other, *entry) == 0; }, *entry);
    }
    return std::move(capture.removed);
}

Message SearchReportMessage(const ClientTable& table, int row) {
    const auto cell = [&](int column) { return Cp1251ToUtf8(table.CellView(row, column)); };
    // The two formats differ in more than the sixth value: the fifth is labelled as a date in
    // format 2 and as a year in format 1.
    if (table.Format() == ClientFormat::Two) {
        return RecordsText(QT_TRANSLATE_NOOP("records", "Результаты поиска:\n№ Клиента:%1\nФИО:%2\n"
                                                        "Почтовые реквизиты:%3\nРасчётный счёт:%4\n"
                                                        "Дата:%5\nБИК:%6"),
                           cell(0), cell(1), cell(2), cell(3), cell(4), cell(5));
    }
    return RecordsText(QT_TRANSLATE_NOOP("records", "Результаты поиска:\n№ Клиента:%1\nФИО:%2\n"
                                                    "Почтовые реквизиты:%3\nРасчётный счёт:%4\n"
                                                    "Год:%5"),
                       cell(0), cell(1), cell(2), cell(3), cell(4));
}

std::string SearchReport(const ClientTable& table, int row) {
    return SearchReportMessage(table, row).Russian();
}

std::vector<FoundClient> SearchClient(const ClientTable& table, std::string_view number) {
    std::vector<FoundClient> found;
    const auto entry = Utf8ToCp1251(number);
    // A number with characters outside Windows-1251 cannot equal a cell, so the result is empty,
    // not an error.
    if (!entry) {
        return found;
    }
    for (const int row :
         table.FindRows([&](std::string_view other) { return other == *entry; }, *entry)) {
        found.push_back({row, SearchReport(table, row)});
    }
    return found;
}

} // namespace records
