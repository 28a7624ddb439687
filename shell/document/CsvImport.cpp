// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/CsvImport.h"

#include "RepeatedNumbers.h"
#include "document/CsvDialogs.h"
#include "document/FileErrors.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

CsvImport::CsvImport() : m_rows(std::make_unique<ClientTable>()) {}

CsvImport::~CsvImport() = default;

QString CsvImport::OpenFile(const QString& path) {
    const QFileInfo info(path);
    m_file.setFileName(path);
    QString reason;
    errno = 0;
    if (const QString notAFile = NotAFileReason(info); !notAFile.isEmpty()) {
        reason = notAFile;
    } else if (const QString notRegular = NotRegularCsvReason(path); !notRegular.isEmpty()) {
        reason = notRegular;
    } else if (!m_file.open(QIODevice::ReadOnly)) {
        reason = FailureReason(errno, m_file);
    } else if (m_file.size() > 0) {
        // Mapped, not read: a file of a few gigabytes costs no memory until it is looked at.
        const uchar* map = m_file.map(0, m_file.size());
        if (map == nullptr) {
            reason = FailureReason(errno, m_file);
        } else {
            m_bytes = {reinterpret_cast<const char*>(map), static_cast<std::size_t>(m_file.size())};
        }
    }
    if (reason.isEmpty()) {
        return QString();
    }
    return OpenErrorText(QDir::toNativeSeparators(path), reason);
}

void CsvImport::SetText(std::string utf8) {
    m_text = std::move(utf8);
    m_bytes = m_text;
    m_isText = true;
}

bool CsvImport::Read(CsvEncoding encoding, char separator, CsvHeader header, CsvDialogs& dialogs) {
    // Built apart and taken only when complete: the preview keeps painting the last reading
    // while this one runs.
    auto rows = std::make_unique<ClientTable>();
    CsvReport report;
    std::size_t repeated = 0;
    const char* label = m_isText ? "Чтение вставляемых строк..." : "Чтение файла CSV...";
    dialogs.RunWithProgress(label, [&](const WorkProgress& progress) {
        CsvReadOptions options;
        options.encoding = m_isText ? CsvEncoding::Utf8 : encoding;
        options.separator = separator;
        options.header = header;
        options.progress = progress;
        report = ReadCsv(m_bytes, options, *rows);
        if (!report.cancelled && m_pList != nullptr) {
            repeated = CountRepeatedNumbers(*m_pList, *rows);
        }
    });
    if (report.cancelled) {
        return false;
    }
    m_report = std::move(report);
    m_rows = std::move(rows);
    m_repeated = repeated;
    return true;
}
