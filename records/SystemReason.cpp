// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemReason.h"

#include <cerrno>
#include <cstring>

std::string SystemReason(int error) {
    switch (error) {
    case ENOENT:
        return "Нет такого файла или папки";
    case EACCES:
    case EPERM:
        return "Нет прав доступа";
    case ENOSPC:
        return "На диске не осталось места";
    case EDQUOT:
        return "Превышена дисковая квота";
    case EROFS:
        return "Диск доступен только для чтения";
    case EFBIG:
        return "Файл стал бы больше допустимого размера";
    case EISDIR:
        return "Это папка, а не файл";
    case ENOTDIR:
        return "Часть пути не является папкой";
    case ENAMETOOLONG:
        return "Слишком длинное имя файла";
    case EIO:
        return "Ошибка ввода-вывода на устройстве";
    default:
        return "Системная ошибка " + std::to_string(error) + ": " + std::strerror(error);
    }
}
