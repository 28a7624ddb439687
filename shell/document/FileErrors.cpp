// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/FileErrors.h"

#include "ClientFileLock.h"
#include "ProgramTranslation.h"
#include "SystemReason.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <cerrno>

// Builds the Russian messages for failed file operations in two layers. Some functions find the
// reason, from a system error number, a lock failure or the kind of file, and others set that
// reason beside the path in a full message. Where path and reason go into one arg call, both are
// filled in a single pass, so a "%2" inside a file name is not taken for a placeholder.
QString OpenErrorText(const QString& path, const QString& reason) {
    return QCoreApplication::translate("FileErrors", "Не удалось открыть файл «%1».\n%2")
        .arg(path, reason);
}

QString NotClientFileText(const QString& path, const QString& reason) {
    QString detail = reason;
    // An empty reason has no first letter to raise, and indexing it would be out of range.
    if (!detail.isEmpty()) {
        detail[0] = detail[0].toUpper();
    }
    return QCoreApplication::translate("FileErrors",
                                       "Файл «%1» не похож на файл клиентов или повреждён.\n%2")
        .arg(path, detail);
}

QString SaveErrorText(const QString& path, const QString& reason) {
    QString text = QCoreApplication::translate(
                       "FileErrors", "Не удалось сохранить список клиентов в файл «%1».\n%2")
                       .arg(path, reason);
    // Looked up when the message is built: a failed save to a new name leaves no file there, and
    // then nothing is said about an old one.
    if (QFileInfo::exists(path)) {
        text += '\n' + QCoreApplication::translate("FileErrors", "Файл на диске остался прежним.");
    }
    return text;
}

QString CsvExportErrorText(const QString& path, const QString& reason) {
    QString text =
        QCoreApplication::translate("FileErrors", "Файл CSV «%1» не записан: %2").arg(path, reason);
    if (QFileInfo::exists(path)) {
        text += '\n' + QCoreApplication::translate("FileErrors", "Файл на диске остался прежним.");
    }
    return text;
}

// An error of 0 means no system number was recorded, and the device's own text is used instead.
QString FailureReason(int error, const QFileDevice& device) {
    return error != 0 ? SystemErrorText(error) : device.errorString();
}

QString MissingFileReason() {
    return QCoreApplication::translate("FileErrors", "Такого файла нет.");
}

QString LockFailureReason(const QString& path, const LockFailure& failure, FileUse use) {
    switch (failure.kind) {
    case LockFailure::Kind::Busy:
        return QCoreApplication::translate("FileErrors", "Файл «%1» занят другой программой.")
            .arg(path);
    case LockFailure::Kind::Refused:
        return QCoreApplication::translate("FileErrors", "Файл «%1» не удаётся заблокировать: %2")
            .arg(path, SystemErrorText(failure.error));
    case LockFailure::Kind::NotRegular:
        return Translated(NotRegularText(path.toStdString(), failure.fileKind, use));
    case LockFailure::Kind::NotOpened:
    case LockFailure::Kind::NotCreated:
        // These two kinds have no wording of their own and fall to the system's text for the error
        // after the switch.
        break;
    }
    return SystemErrorText(failure.error);
}

QString SystemErrorText(int error) {
    return Translated(SystemReasonSentence(error));
}

// Missing is tested first, because a path that does not exist also answers false to isDir. A
// folder borrows the system's wording for EISDIR, and anything else gives an empty string, meaning
// no objection.
QString NotAFileReason(const QFileInfo& info) {
    if (!info.exists()) {
        return MissingFileReason();
    }
    return info.isDir() ? SystemErrorText(EISDIR) : QString();
}

QString NotRegularCsvReason(const QString& path) {
    const std::optional<FileKind> kind = KindOfPath(QFile::encodeName(path).toStdString());
    // A path whose kind cannot be told gives no reason here, just like a regular file.
    if (!kind || *kind == FileKind::Regular) {
        return QString();
    }
    return QCoreApplication::translate(
               "FileErrors", "«%1» — не обычный файл, а %2; файл CSV должен быть обычным файлом.")
        .arg(QDir::toNativeSeparators(path), Translated("records", KindName(*kind)));
}
