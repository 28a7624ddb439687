// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/FileErrors.h"

#include "AtomicFile.h"
#include "ClientFileLock.h"

#include <QFileDevice>
#include <QFileInfo>

#include <cerrno>

QString OpenErrorText(const QString& path, const QString& reason) {
    return QString("Не удалось открыть файл «%1».\n%2").arg(path, reason);
}

QString SaveErrorText(const QString& path, const QString& reason) {
    QString text =
        QString("Не удалось сохранить список клиентов в файл «%1».\n%2").arg(path, reason);
    if (QFileInfo::exists(path)) {
        text += "\nФайл на диске остался прежним.";
    }
    return text;
}

QString FailureReason(int error, const QFileDevice& device) {
    return error != 0 ? SystemErrorText(error) : device.errorString();
}

QString MissingFileReason() {
    return "Такого файла нет.";
}

QString LockFailureReason(const QString& path, const LockFailure& failure) {
    switch (failure.kind) {
    case LockFailure::Kind::Busy:
        return QString("Файл «%1» занят другой программой.").arg(path);
    case LockFailure::Kind::Refused:
        return QString("Файл «%1» не удаётся заблокировать: %2")
            .arg(path, SystemErrorText(failure.error));
    case LockFailure::Kind::NotOpened:
    case LockFailure::Kind::NotCreated:
        break;
    }
    return SystemErrorText(failure.error);
}

QString SystemErrorText(int error) {
    return QString::fromUtf8(SystemReason(error)) + '.';
}

QString NotAFileReason(const QFileInfo& info) {
    if (!info.exists()) {
        return MissingFileReason();
    }
    return info.isDir() ? SystemErrorText(EISDIR) : QString();
}
