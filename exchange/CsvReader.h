// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClientFormat.h"
#include "CsvEncoding.h"
#include "Message.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ClientTable;

enum class CsvHeader { Auto, Yes, No };

// A row that cannot become a client: the line its record starts on (lines count from 1, empty
// ones included) and why, in the dialog's words.
struct CsvBadRow {
    std::uint64_t line = 0;
    Message reason;
    // A row format 2 would take but the format-1 list cannot: reason says what does not fit and
    // that format 2 is needed.
    bool needsFormat2 = false;
};

struct CsvReadOptions {
    CsvEncoding encoding = CsvEncoding::Auto;
    char separator = 0; // ';', ',' or '\t'; 0 detects it
    CsvHeader header = CsvHeader::Auto;
    // Called now and then with the bytes read so far and the total; false cancels the reading.
    std::function<bool(std::size_t done, std::size_t total)> progress;
    // Every bad row as it is met, also those past the ones the report keeps.
    std::function<void(const CsvBadRow& row)> badRow;
    // The format of the list the rows go to: format 1 checks each row as its input dialog does
    // (a row that needs format 2 is a bad row saying so), format 2 with its own checks.
    ClientFormat format = ClientFormat::One;
    // Each good row that earns a warning at entry (format 2: an account that is not 20 digits
    // long, or whose control key disagrees with the БИК); reason is the warning.
    std::function<void(const CsvBadRow& row)> warning;
};

struct CsvReport {
    // The first rows the report keeps for a preview; badRowCount counts them all.
    static constexpr std::size_t kKeptBadRows = 1000;

    CsvEncoding encoding = CsvEncoding::Utf8; // as detected or forced
    char separator = ';';
    bool header = false;
    std::vector<CsvBadRow> badRows;
    std::uint64_t badRowCount = 0;
    // Of those, the rows that format 2 would take.
    std::uint64_t format2RowCount = 0;
    // Rows whose every field was empty (a spreadsheet's blank rows, empty lines): skipped.
    std::uint64_t blankRowCount = 0;
    // Said once when an account of 20 digits shows up: the client file cannot hold one.
    std::optional<Message> note;
    // A fault of the whole file (a missing column, an encoding it is not in); nothing is read
    // then.
    std::optional<Message> error;
    bool cancelled = false;
};

// Reads CSV bytes into client rows: each good row is appended to goodRows (five Windows-1251
// cells, six in format 2, file order), after the same checks the input dialog makes; goodRows
// takes the format of the options. A column headed "БИК" or "bik", or a sixth field in a file
// without a header, is the БИК. goodRows should start empty; after an error or a cancellation it
// is left empty.
CsvReport ReadCsv(std::string_view bytes, const CsvReadOptions& options, ClientTable& goodRows);

// "5 полей ожидалось, найдено K" in the right grammatical forms.
Message FieldCountReason(std::size_t expected, std::size_t found);
