// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class ClientTable;

// Entry fields, by the ids the dialogs give them.
constexpr int IDC_CLIENT_NUMBER = 1006;
constexpr int IDC_CLIENT_NAME = 1003;
constexpr int IDC_CLIENT_POSTAL = 1013;
constexpr int IDC_CLIENT_ACCOUNT = 1008;
constexpr int IDC_CLIENT_DATE = 1016;

// Message box types: a stop sign, or an information mark; one OK button each.
constexpr int kMessageStop = 16;
constexpr int kMessageInformation = 64;

// What the client commands need of the dialog that runs them. Texts are UTF-8.
class ClientCommandHost {
public:
    virtual ~ClientCommandHost() = default;
    virtual std::string GetFieldText(int id) = 0;
    virtual void SetFieldText(int id, std::string_view text) = 0;
    virtual void FocusDialog() = 0;
    virtual void FocusField(int id) = 0;
    // Modal; returns once the user has dismissed the box.
    virtual void ShowMessage(std::string_view text, std::string_view caption, int type) = 0;
    // The dialog ends with OK after the running command has returned.
    virtual void EndWithOk() = 0;
};

// A numeric entry: empty or blank is 0; otherwise a decimal number from 0 to 2147483647 with
// spaces allowed around it. Empty for anything else, which the add command refuses.
std::optional<std::int32_t> ParseEntryNumber(std::string_view text);

// The five entries of the input dialog in field order (number, full name, postal details,
// account, contract date), UTF-8.
using ClientEntries = std::array<std::string_view, 5>;
// The first entry that fails its check: the field's id and the dialog's message for it, UTF-8.
struct EntryRefusal {
    int field;
    const char* message;
};
// Checks the entries as the add command does and fills cells with the row it would add
// (Windows-1251, numbers as the table shows them); otherwise the first refusal. The cells'
// storage is reused, so a caller checking many rows allocates little.
std::optional<EntryRefusal> CheckClientEntries(const ClientEntries& entries,
                                               std::array<std::string, 5>& cells);

// Each returns whether it changed the table.
bool AddClient(ClientTable& table, ClientCommandHost& host);
bool DeleteClient(ClientTable& table, ClientCommandHost& host);
// Replaces the row's five cells with the fields, checked as the add command checks them, and
// ends the dialog; a refusal leaves the row and the dialog as they were.
bool EditClient(ClientTable& table, int row, ClientCommandHost& host);
void SearchClient(ClientTable& table, ClientCommandHost& host);

// The report the search shows for one row, UTF-8.
std::string SearchReport(const ClientTable& table, int row);
