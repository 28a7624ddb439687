// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClientConvert.h"
#include "ClientTable.h"
#include "CsvReader.h"
#include "WholeFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CsvDialogs;

// The bytes of one import (a file read into memory, or the clipboard's text) and the rows the
// last complete reading of them gave.
class CsvImport {
    Q_DECLARE_TR_FUNCTIONS(CsvImport)

public:
    CsvImport();
    ~CsvImport();
    CsvImport(const CsvImport&) = delete;
    CsvImport& operator=(const CsvImport&) = delete;

    // Empty when the file is open for reading; otherwise the whole message. Its bytes
    // are read by the first Read.
    QString OpenFile(const QString& path);
    // UTF-8 text; its encoding is then fixed.
    void SetText(std::string utf8);
    bool IsText() const { return m_isText; }
    // The format of the list the rows go to, whose checks each row then passes; format 1 unless
    // set.
    void SetFormat(ClientFormat format) { m_format = format; }
    ClientFormat Format() const { return m_format; }
    // Whether the next readings are for a format-1 list converted to format 2 first: the rows are
    // then checked as format 2, and the list is to be converted before they are added.
    void SetConversion(bool convert) { m_convert = convert; }
    bool Converts() const { return m_convert && m_format == ClientFormat::One; }
    // A format-1 list's rows of the last reading that only format 2 can hold.
    std::uint64_t Format2Rows() const { return m_format2Rows; }
    // Whether the list the rows are for can be converted to format 2, or the first client that
    // cannot; asked once.
    const std::optional<ConversionRefusal>& ListConversionRefusal();

    // Reads all the bytes with these choices (Auto: detected) on another thread with a progress
    // box. False when the user cancelled; the last reading is then kept.
    bool Read(CsvEncoding encoding, char separator, CsvHeader header, CsvDialogs& dialogs);

    const CsvReport& Report() const { return m_report; }
    // The good rows of the last reading that earned a warning at entry (the first
    // CsvReport::kKeptBadRows of them), and how many did.
    const std::vector<CsvBadRow>& Warnings() const { return m_warnings; }
    std::uint64_t WarningCount() const { return m_warningCount; }
    const ClientTable& Rows() const { return *m_rows; }
    // The list the rows are for: each reading then counts the rows whose number the list holds
    // or another row has too. The list must outlive the import.
    void SetList(const ClientTable& list) { m_pList = &list; }
    std::size_t RepeatedNumbers() const { return m_repeated; }

private:
    QFile m_file;
    WholeFile m_whole;
    std::string m_text;
    std::string_view m_bytes;
    bool m_isText = false;
    ClientFormat m_format = ClientFormat::One;
    bool m_convert = false;
    std::optional<std::optional<ConversionRefusal>> m_listRefusal;
    CsvReport m_report;
    std::uint64_t m_format2Rows = 0;
    std::vector<CsvBadRow> m_warnings;
    std::uint64_t m_warningCount = 0;
    std::unique_ptr<ClientTable> m_rows;
    const ClientTable* m_pList = nullptr;
    std::size_t m_repeated = 0;
};
