// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CsvEncoding.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ClientTable;

enum class CsvHeader { Auto, Yes, No };

// A row that cannot become a client: the line its record starts on (lines count from 1, empty
// ones included) and why, in the dialog's words, UTF-8.
struct CsvBadRow {
    std::uint64_t line = 0;
    std::string reason;
};

struct CsvReadOptions {
    CsvEncoding encoding = CsvEncoding::Auto;
    char separator = 0; // ';', ',' or '\t'; 0 detects it
    CsvHeader header = CsvHeader::Auto;
    // Called now and then with the bytes read so far and the total; false cancels the reading.
    std::function<bool(std::size_t done, std::size_t total)> progress;
    // Every bad row as it is met, also those past the ones the report keeps.
    std::function<void(const CsvBadRow& row)> badRow;
};

struct CsvReport {
    // The first rows the report keeps for a preview; badRowCount counts them all.
    static constexpr std::size_t kKeptBadRows = 1000;

    CsvEncoding encoding = CsvEncoding::Utf8; // as detected or forced
    char separator = ';';
    bool header = false;
    std::vector<CsvBadRow> badRows;
    std::uint64_t badRowCount = 0;
    // Rows whose every field was empty (a spreadsheet's blank rows, empty lines): skipped.
    std::uint64_t blankRowCount = 0;
    // Said once when an account of 20 digits shows up: the client file cannot hold one. UTF-8.
    std::optional<std::string> note;
    // A fault of the whole file (a missing column, an encoding it is not in), UTF-8; nothing
    // is read then.
    std::optional<std::string> error;
    bool cancelled = false;
};

// Reads CSV bytes into client rows: each good row is appended to goodRows (five Windows-1251
// cells, file order), after the same checks the input dialog makes. goodRows should start
// empty; after an error or a cancellation it is left empty.
CsvReport ReadCsv(std::string_view bytes, const CsvReadOptions& options, ClientTable& goodRows);

// "5 полей ожидалось, найдено K" in the right grammatical forms.
std::string FieldCountReason(std::size_t expected, std::size_t found);
