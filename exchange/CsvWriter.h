// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClientColumns.h"
#include "ClientTable.h"
#include "FileKind.h"
#include "Message.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class CsvOutEncoding { Utf8WithMark, Utf8, Cp1251 };

struct CsvWriteOptions {
    // What a Russian spreadsheet opens by a double-click.
    CsvOutEncoding encoding = CsvOutEncoding::Utf8WithMark;
    char separator = ';'; // ';', ',' or '\t'
    bool header = true;   // the headings first
    // An apostrophe before every full name and postal details that a spreadsheet would take for
    // a formula (see CsvFormula.h); the import takes it off again.
    bool protectFormulas = true;
    // Called now and then with the rows written so far and the total; false cancels.
    std::function<bool(std::size_t done, std::size_t total)> progress;
};

enum class CsvWriteResult { Written, Refused, Cancelled };

// Takes the bytes in order, one call at a time, though not always on the thread that writes the
// CSV; false when they could not be written.
using CsvSink = std::function<bool(std::string_view bytes)>;

// The rows (all of them when rows is null, otherwise those positions in that order) as CSV: lines
// end in CRLF, a field is quoted only when it holds a quote, CR, LF or any of the three separators
// (a spreadsheet may split on all three at once). The header line holds the headings, or empty
// fields when there are none.
CsvWriteResult WriteCsv(const ClientTable& table, const ClientHeadings* headings,
                        const CsvWriteOptions& options, const CsvSink& sink,
                        const std::vector<int>* rows = nullptr);

// The same for count rows that rowCells gives, each row's cellCount cells (five, or six in
// format 2), numbers rendered into the scratch given with the call; rowCells is called from
// several threads at once.
using CsvRowSource =
    std::function<ClientTable::Cells(std::size_t row, ClientTable::CellScratch& scratch)>;
CsvWriteResult WriteCsvRows(std::size_t count, int cellCount, const CsvRowSource& rowCells,
                            const ClientHeadings* headings, const CsvWriteOptions& options,
                            const CsvSink& sink);

// The lines of count rows alone, without the mark and the headings, appended to text on the
// calling thread: for a caller that writes blocks of rows side by side itself.
void AppendCsvLines(std::size_t count, int cellCount, const CsvRowSource& rowCells,
                    const CsvWriteOptions& options, std::string& text);

// How a CSV file that was not written is told: its name, and why.
inline constexpr char kCsvFileNotWritten[] =
    QT_TRANSLATE_NOOP("exchange", "Файл CSV «%1» не записан: %2");
// What a failed save or write of a CSV file says went wrong: its message without the part that
// names the file and says it was not saved, for kCsvFileNotWritten.
Message SaveFailureDetail(const Message& saveError);
Message CsvFileNotWritten(const std::string& path, Message detail);

// The same into one string, for the clipboard: tab-separated UTF-8 and text/csv alike.
std::string CsvText(const ClientTable& table, const ClientHeadings* headings,
                    const std::vector<int>& rows, const CsvWriteOptions& options);
