// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/CsvImport.h"

#include "RepeatedNumbers.h"
#include "Requisites.h"
#include "document/CsvDialogs.h"
#include "document/FileErrors.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace {

// The rows of a format-2 reading that format 1 could not hold.
std::uint64_t CountFormat2Rows(const ClientTable& rows) {
    std::uint64_t count = 0;
    for (int row = 0; row < rows.GetRowCount(); ++row) {
        // A row counts once, however many of its fields do not fit.
        count += Format1Misfit(rows.RowCells(row)).has_value() ? 1 : 0;
    }
    return count;
}

} // namespace

// Starts with an empty table, so Rows() can be called before the first reading.
CsvImport::CsvImport() : m_rows(std::make_unique<ClientTable>()) {}

CsvImport::~CsvImport() = default;

QString CsvImport::OpenFile(const QString& path) {
    const QFileInfo info(path);
    m_file.setFileName(path);
    QString reason;
    // Cleared so that a value left by an earlier call is not taken for the reason the open failed.
    errno = 0;
    // The first check that fails gives the reason, and the file is opened only when both checks
    // pass.
    if (const QString notAFile = NotAFileReason(info); !notAFile.isEmpty()) {
        reason = notAFile;
    } else if (const QString notRegular = NotRegularCsvReason(path); !notRegular.isEmpty()) {
        reason = notRegular;
    } else if (!m_file.open(QIODevice::ReadOnly)) {
        reason = FailureReason(errno, m_file);
    }
    if (reason.isEmpty()) {
        return QString();
    }
    return OpenErrorText(QDir::toNativeSeparators(path), reason);
}

void CsvImport::SetText(std::string utf8) {
    m_text = std::move(utf8);
    // m_bytes is a view into m_text, so it is set after the move, and m_text must not change while
    // the view is in use.
    m_bytes = m_text;
    m_isText = true;
}

// The work fills only the locals below, and the members are replaced after RunWithProgress has
// returned. A cancelled reading therefore leaves the rows, report and counts of the last one
// together.
bool CsvImport::Read(CsvEncoding encoding, char separator, CsvHeader header, CsvDialogs& dialogs) {
    // Built apart and taken only when complete: the preview keeps painting the last reading
    // while this one runs.
    auto rows = std::make_unique<ClientTable>();
    CsvReport report;
    std::size_t repeated = 0;
    std::uint64_t format2Rows = 0;
    std::vector<CsvBadRow> warnings;
    std::uint64_t warningCount = 0;
    const QString label = m_isText ? tr("Чтение вставляемых строк...") : tr("Чтение файла CSV...");
    dialogs.RunWithProgress(label, [&](const WorkProgress& progress) {
        // Read once, into memory, and kept for every reading again: a file that changes on disk
        // meanwhile changes nothing here.
        if (m_file.isOpen()) {
            // Only a successful read closes the file, so after a cancel or an error the next Read
            // comes here again.
            const int error = m_whole.Read(m_file.handle(), progress);
            if (error == ECANCELED) {
                report.cancelled = true;
                return;
            }
            if (error != 0) {
                report.error = Message::Verbatim(tr("Не удалось прочитать файл CSV: %1")
                                                     .arg(SystemErrorText(error))
                                                     .toStdString());
                // An error is not a cancel: Read still returns true, with the error in Report()
                // and an empty table in Rows().
                return;
            }
            m_file.close();
            m_bytes = m_whole.Bytes();
        }
        CsvReadOptions options;
        // Text set by SetText is UTF-8, so the encoding asked for is ignored.
        options.encoding = m_isText ? CsvEncoding::Utf8 : encoding;
        options.separator = separator;
        options.header = header;
        options.format = Converts() ? ClientFormat::Two : m_format;
        options.progress = progress;
        options.warning = [&](const CsvBadRow& row) {
            // Every warning is counted but only the first ones are kept: were the limit 3, the
            // third would be stored and the fourth only counted.
            if (++warningCount <= CsvReport::kKeptBadRows) {
                warnings.push_back(row);
            }
        };
        report = ReadCsv(m_bytes, options, *rows);
        if (report.cancelled) {
            return;
        }
        // With a conversion ahead the rows were read by format 2's rules, so each is tested
        // against format 1 here; otherwise the reader's own count serves.
        format2Rows = Converts() ? CountFormat2Rows(*rows) : report.format2RowCount;
        if (m_pList != nullptr) {
            repeated = CountRepeatedNumbers(*m_pList, *rows);
        }
    });
    if (report.cancelled) {
        return false;
    }
    m_report = std::move(report);
    m_rows = std::move(rows);
    m_repeated = repeated;
    m_format2Rows = format2Rows;
    m_warnings = std::move(warnings);
    m_warningCount = warningCount;
    return true;
}

const std::optional<ConversionRefusal>& CsvImport::ListConversionRefusal() {
    // The outer optional tells whether the question was asked, the inner one holds the refusal, if
    // any. The answer is kept even when there was no list, so SetList must come before the first
    // call.
    if (!m_listRefusal) {
        m_listRefusal = m_pList != nullptr ? CheckConversion(*m_pList, ClientFormat::Two)
                                           : std::optional<ConversionRefusal>();
    }
    return *m_listRefusal;
}
