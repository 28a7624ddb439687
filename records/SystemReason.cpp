// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemReason.h"

#include <cerrno>
#include <cstring>

namespace {

// The reasons a user meets with files; nullptr for the rest.
const char* OwnWords(int error) {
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
        return nullptr;
    }
}

std::string SystemText(int error) {
    return "Системная ошибка " + std::to_string(error) + ": " + std::strerror(error);
}

} // namespace

std::string SystemReason(int error) {
    const char* words = OwnWords(error);
    return words ? std::string(words) : SystemText(error);
}

std::string SystemReasonSentence(int error) {
    const char* words = OwnWords(error);
    return words ? std::string(words) + "." : SystemText(error);
}
