// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Message.h"

#include "ClientCommands.h"
#include "ClientTable.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The БИК entry field of a format-2 list's dialogs.
constexpr int IDC_CLIENT_BIK = 1017;

// The longest text a format-2 name or postal details may hold, in Windows-1251 bytes.
constexpr std::size_t kLongTextLimit = 255;

// The six entries of a format-2 row in column order, UTF-8.
using ClientEntries2 = std::array<std::string_view, 6>;
using ClientCells2 = std::array<std::string, 6>;

// Format-2 entry checks. Each puts the stored form (Windows-1251) into cell and returns nothing,
// or returns the refusal the dialog shows.
// Digits with blanks (spaces, no-break spaces) anywhere; empty, or 1 to 20 digits kept as typed.
const char* CheckAccountEntry(std::string_view typed, std::string& cell);
// Blanks dropped; empty or exactly 9 digits.
const char* CheckBikEntry(std::string_view typed, std::string& cell);
// Blanks around dropped; empty, a year 1 to 9999 without sign or leading zero, D.M.YYYY or
// YYYY-MM-DD naming a real Gregorian day; a date is kept as DD.MM.YYYY.
const char* CheckDateEntry(std::string_view typed, std::string& cell);
extern const char kDateRefusal[];

// All six entries checked for a format-2 row; cells gets the row, or the first refusal comes back.
std::optional<EntryRefusal> CheckClientEntries2(const ClientEntries2& entries, ClientCells2& cells);

// An entered row checked for both formats at once, for the places that take a row into a list
// of either format (qdo add, CSV import).
struct EntriesInBoth {
    std::array<std::string, 5> cells1;
    ClientCells2 cells2;
    std::optional<EntryRefusal> refusal1; // as format 1 checks the five; a БИК needs format 2
    std::optional<EntryRefusal> refusal2;
    std::optional<Message> misfit; // why format 1 cannot hold what format 2 accepts
    bool FitsFormat1() const { return !refusal1 && cells2[5].empty(); }
    bool FitsFormat2() const { return !refusal2; }
};
// With whenNeeded the format-2 check is left out (refusal2 empty) where format 1 takes the row, as
// a format-1 list needs, so that its import costs what it did.
void CheckEntriesInBoth(const ClientEntries2& entries, EntriesInBoth& checked,
                        bool whenNeeded = false);
// What qdo and the CSV import refuse when neither format takes the entries: format 1's refusal,
// as ever, but where it names a field other than format 2's, format 1 objects to a value only
// format 2 takes, and format 2's names the fault.
const EntryRefusal& RefusalInBoth(const EntryRefusal& format1, const EntryRefusal& format2);

// True when the account and the БИК agree by the Bank of Russia's control key: both must be
// digits, 20 and 9 of them.
bool ControlKeyMatches(std::string_view account, std::string_view bik);
// The warning an entered account earns (UTF-8), or nothing: not 20 digits long, or a control key
// that disagrees with the БИК. Given at entry only, never when a file is read.
std::optional<Message> AccountWarning(std::string_view account, std::string_view bik);

// A date cell's sort key: 0 for empty, a year before every date of that year.
std::uint32_t DateKey(std::string_view cell);
// Whether a stored date cell (empty, a year, DD.MM.YYYY) is well formed.
bool IsStoredDate(std::string_view cell);

// Why a format-2 row's cells cannot be kept in format 1 (UTF-8, starting in lower case), or
// nothing when they can; cells are Windows-1251 as the table holds them.
std::optional<Message> Format1Misfit(const ClientTable::Cells& cells);
