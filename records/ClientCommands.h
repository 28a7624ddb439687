// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Message.h"
#include "StoredRows.h"
#include "TranslationMarks.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ClientTable;

// Entry fields, by the ids the dialogs give them.
constexpr int IDC_CLIENT_NUMBER = 1006;
constexpr int IDC_CLIENT_NAME = 1003;
constexpr int IDC_CLIENT_POSTAL = 1013;
constexpr int IDC_CLIENT_ACCOUNT = 1008;
constexpr int IDC_CLIENT_DATE = 1016;

// A numeric entry: empty or blank is 0; otherwise a decimal number from 0 to 2147483647 with
// spaces allowed around it. Empty for anything else, which the add command refuses.
std::optional<std::int32_t> ParseEntryNumber(std::string_view text);

// The five entries of the input dialog in field order (number, full name, postal details,
// account, contract date), UTF-8.
using ClientEntries = std::array<std::string_view, 5>;
// The first entry that fails its check: the field's id and the dialog's message for it, marked
// for translation under "records".
struct EntryRefusal {
    int field;
    const char* message;
};
// Checks the entries as the add command does and fills cells with the row it would add
// (Windows-1251, numbers as the table shows them); otherwise the first refusal. The cells'
// storage is reused, so a caller checking many rows allocates little.
std::optional<EntryRefusal> CheckClientEntries(const ClientEntries& entries,
                                               std::array<std::string, 5>& cells);

namespace records {

// What an add or an edit did: the first refused entry, which changed nothing, or the row the
// entries went into. An edit of a row that does not exist does neither.
struct EntryOutcome {
    std::optional<EntryRefusal> refusal;
    int row = -1;
    bool changed = false; // an edit whose entries equal the row's cells changes nothing
};

// Appends the entries, checked by the rules of the table's format, as the last row; bik is the
// sixth entry of a format-2 list.
EntryOutcome AddClient(ClientTable& table, const ClientEntries& entries, std::string_view bik = {});
// Replaces the row's cells with the entries, checked as the add checks them; a format-2 row
// given no bik keeps its БИК.
EntryOutcome EditClient(ClientTable& table, int row, const ClientEntries& entries,
                        std::optional<std::string_view> bik = std::nullopt);
// Removes every row whose number is the entry but for the case of letters; the rows removed, at
// the positions they had, with their marks.
StoredRows DeleteClient(ClientTable& table, std::string_view number);

// A row whose number is the entry, and the report the search shows for it (UTF-8).
struct FoundClient {
    int row;
    std::string report;
};
// The rows whose number is exactly the entry, in row order.
std::vector<FoundClient> SearchClient(const ClientTable& table, std::string_view number);
// The report in Russian, as qdo prints it for other programs in every language.
std::string SearchReport(const ClientTable& table, int row);
// The same for the interface language.
Message SearchReportMessage(const ClientTable& table, int row);

// What the delete and the search show when no client has the number, and the boxes' captions.
inline constexpr char kNotFound[] = QT_TRANSLATE_NOOP("records", "Запись о клиенте не найдена!!!");
inline constexpr char kErrorCaption[] = QT_TRANSLATE_NOOP("records", "Ошибка");
inline constexpr char kSearchCaption[] = QT_TRANSLATE_NOOP("records", "Поиск");

} // namespace records
