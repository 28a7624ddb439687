// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemReason.h"

#include <cerrno>
#include <cstring>

namespace {

// The reasons a user meets with files; nullptr for the rest.
const char* OwnWords(int error) {
    // The words come back untranslated, since the marking macro leaves the literal as it is; the
    // callers pass them to RecordsText. EACCES and EPERM share one text.
    switch (error) {
    case ENOENT:
        return QT_TRANSLATE_NOOP("records", "Нет такого файла или папки");
    case EACCES:
    case EPERM:
        return QT_TRANSLATE_NOOP("records", "Нет прав доступа");
    case ENOSPC:
        return QT_TRANSLATE_NOOP("records", "На диске не осталось места");
    case EDQUOT:
        return QT_TRANSLATE_NOOP("records", "Превышена дисковая квота");
    case EROFS:
        return QT_TRANSLATE_NOOP("records", "Диск доступен только для чтения");
    case EFBIG:
        return QT_TRANSLATE_NOOP("records", "Файл стал бы больше допустимого размера");
    case EISDIR:
        return QT_TRANSLATE_NOOP("records", "Это папка, а не файл");
    case ENOTDIR:
        return QT_TRANSLATE_NOOP("records", "Часть пути не является папкой");
    case ENAMETOOLONG:
        return QT_TRANSLATE_NOOP("records", "Слишком длинное имя файла");
    case EIO:
        return QT_TRANSLATE_NOOP("records", "Ошибка ввода-вывода на устройстве");
    default:
        return nullptr;
    }
}

// The fallback for errors without words here. The number stands beside the system's text, so
// EINVAL on Linux reads "Системная ошибка 22: " and what strerror says.
Message SystemText(int error) {
    return RecordsText(QT_TRANSLATE_NOOP("records", "Системная ошибка %1: %2"), error,
                       std::strerror(error));
}

} // namespace

Message SystemReason(int error) {
    const char* words = OwnWords(error);
    return words ? RecordsText(words) : SystemText(error);
}

// The full stop comes from a marked text of its own, "%1.", with the reason nested in it: ENOSPC
// gives "На диске не осталось места.". The fallback gets no stop added.
Message SystemReasonSentence(int error) {
    const char* words = OwnWords(error);
    return words ? RecordsText(QT_TRANSLATE_NOOP("records", "%1."), RecordsText(words))
                 : SystemText(error);
}
