// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileKind.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

std::string_view KindName(FileKind kind) {
    switch (kind) {
    case FileKind::Regular:
        return "обычный файл";
    case FileKind::Fifo:
        return "канал";
    case FileKind::CharacterDevice:
        return "символьное устройство";
    case FileKind::BlockDevice:
        return "блочное устройство";
    case FileKind::Socket:
        return "сокет";
    case FileKind::Directory:
        return "каталог";
    case FileKind::Other:
        break;
    }
    return "особый файл";
}

std::string NotRegularText(const std::string& path, FileKind kind, FileUse use) {
    const std::string name(KindName(kind));
    if (use == FileUse::Save) {
        return "Файл «" + path + "» не сохранён: это не обычный файл, а " + name + ".";
    }
    return "«" + path + "» — не обычный файл, а " + name +
           "; файл клиентов должен быть обычным файлом.";
}

RegularOpen OpenRegularFile(const std::string& path, int flags) {
    if (const std::optional<FileKind> kind = KindOfPath(path); kind && kind != FileKind::Regular) {
        return {-1, 0, *kind};
    }
    const int fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return {-1, errno, FileKind::Regular};
    }
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        const int error = errno;
        close(fd);
        return {-1, error, FileKind::Regular};
    }
    if (!S_ISREG(info.st_mode)) {
        close(fd);
        return {-1, 0, KindOfMode(info.st_mode)};
    }
    return {fd, 0, FileKind::Regular};
}
