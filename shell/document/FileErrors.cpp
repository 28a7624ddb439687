// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/FileErrors.h"

#include "ClientFileLock.h"

#include <QFileDevice>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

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
    switch (error) {
    case ENOENT:
        return "Нет такого файла или папки.";
    case EACCES:
    case EPERM:
        return "Нет прав доступа.";
    case ENOSPC:
        return "На диске не осталось места.";
    case EDQUOT:
        return "Превышена дисковая квота.";
    case EROFS:
        return "Диск доступен только для чтения.";
    case EFBIG:
        return "Файл стал бы больше допустимого размера.";
    case EISDIR:
        return "Это папка, а не файл.";
    case ENOTDIR:
        return "Часть пути не является папкой.";
    case ENAMETOOLONG:
        return "Слишком длинное имя файла.";
    case EIO:
        return "Ошибка ввода-вывода на устройстве.";
    default:
        return QString("Системная ошибка %1: %2")
            .arg(error)
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

QString NotAFileReason(const QFileInfo& info) {
    if (!info.exists()) {
        return MissingFileReason();
    }
    return info.isDir() ? SystemErrorText(EISDIR) : QString();
}
