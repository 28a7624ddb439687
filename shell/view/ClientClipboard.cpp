// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ClientClipboard.h"

#include "CsvWriter.h"

#include <QMimeData>

namespace {

// Turns table rows into clipboard data in two forms, tab-separated plain text and comma-separated
// text/csv, and reads such data back as one UTF-8 string.
constexpr char kCsvType[] = "text/csv";

std::string RowsText(const ClientTable& table, const std::vector<int>& rows, char separator) {
    CsvWriteOptions options;
    options.encoding = CsvOutEncoding::Utf8;
    options.separator = separator;
    options.header = false;
    return CsvText(table, nullptr, rows, options);
}

} // namespace

QMimeData* ClientRowsMimeData(const ClientTable& table, const std::vector<int>& rows) {
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(RowsText(table, rows, '\t')));
    const std::string csv = RowsText(table, rows, ',');
    // QByteArray copies the bytes here, so the mime data stays valid after csv goes out of scope.
    data->setData(kCsvType, QByteArray(csv.data(), static_cast<qsizetype>(csv.size())));
    return data;
}

std::string ClipboardRowsText(const QMimeData& data) {
    if (data.hasText()) {
        return data.text().toStdString();
    }
    return data.data(kCsvType).toStdString();
}
