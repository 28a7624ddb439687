// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileKind.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

// Sorts what a path or mode stands for into kinds, words the refusal of anything but a regular
// file, and opens regular files without waiting. OpenRegularFile looks at the kind twice, by path
// before the open and by descriptor after it, because a rename can change the path in between.
FileKind KindOfMode(mode_t mode) {
    if (S_ISREG(mode)) {
        return FileKind::Regular;
    }
    if (S_ISFIFO(mode)) {
        return FileKind::Fifo;
    }
    if (S_ISCHR(mode)) {
        return FileKind::CharacterDevice;
    }
    if (S_ISBLK(mode)) {
        return FileKind::BlockDevice;
    }
    if (S_ISSOCK(mode)) {
        return FileKind::Socket;
    }
    return S_ISDIR(mode) ? FileKind::Directory : FileKind::Other;
}

std::optional<FileKind> KindOfPath(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return KindOfMode(info.st_mode);
}

const char* KindName(FileKind kind) {
    switch (kind) {
    case FileKind::Regular:
        return QT_TRANSLATE_NOOP("records", "обычный файл");
    case FileKind::Fifo:
        return QT_TRANSLATE_NOOP("records", "канал");
    case FileKind::CharacterDevice:
        return QT_TRANSLATE_NOOP("records", "символьное устройство");
    case FileKind::BlockDevice:
        return QT_TRANSLATE_NOOP("records", "блочное устройство");
    case FileKind::Socket:
        return QT_TRANSLATE_NOOP("records", "сокет");
    case FileKind::Directory:
        return QT_TRANSLATE_NOOP("records", "каталог");
    case FileKind::Other:
        // Leaves the switch for the general word below, which also serves a value outside the
        // enumeration.
        break;
    }
    return QT_TRANSLATE_NOOP("records", "особый файл");
}

Message NotRegularText(const std::string& path, FileKind kind, FileUse use) {
    // The kind goes in as a message of its own, so it is translated along with the sentence around
    // it.
    const Message name = RecordsText(KindName(kind));
    if (use == FileUse::Save) {
        return NotSaved(
            path, RecordsText(QT_TRANSLATE_NOOP("records", "это не обычный файл, а %1."), name));
    }
    return RecordsText(QT_TRANSLATE_NOOP("records", "«%1» — не обычный файл, а %2; файл клиентов "
                                                    "должен быть обычным файлом."),
                       path, name);
}

Message NotSaved(const std::string& path, Message detail) {
    return RecordsText(kFileNotSaved, path, std::move(detail));
}

RegularOpen OpenRegularFile(const std::string& path, int flags) {
    // A failed stat decides nothing here: the open below is tried anyway and supplies the errno.
    if (const std::optional<FileKind> kind = KindOfPath(path); kind && kind != FileKind::Regular) {
        return {-1, 0, *kind};
    }
    const int fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return {-1, errno, FileKind::Regular};
    }
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        // Saved first, since close may overwrite errno.
        const int error = errno;
        close(fd);
        return {-1, error, FileKind::Regular};
    }
    // The path was replaced after the first check. The error stays 0, so the caller tells this
    // from a failed open by the kind.
    if (!S_ISREG(info.st_mode)) {
        close(fd);
        return {-1, 0, KindOfMode(info.st_mode)};
    }
    return {fd, 0, FileKind::Regular};
}
