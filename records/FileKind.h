// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Message.h"

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

// What a path names. Only a regular file is ever read as a client file or replaced by a save: a
// FIFO would hang the reader, and a rename over a device or a folder would destroy it.
enum class FileKind { Regular, Fifo, CharacterDevice, BlockDevice, Socket, Directory, Other };

FileKind KindOfMode(mode_t mode);
// The kind of file path names, its links followed; empty when there is none (errno says why).
std::optional<FileKind> KindOfPath(const std::string& path);
// The word for a kind, as in "это не обычный файл, а канал", marked for translation.
const char* KindName(FileKind kind);

// Whether a text speaks of opening a file or of saving one.
enum class FileUse { Open, Save };
// Why path, which names a kind other than a regular file, is neither opened nor saved over.
Message NotRegularText(const std::string& path, FileKind kind, FileUse use);

// How a save that did not happen is told: "Файл клиентов не сохранён: DETAIL" and "Файл «PATH» не
// сохранён: DETAIL", so that a caller saving another kind of file can tell the detail alone.
inline constexpr char kClientFileNotSaved[] =
    QT_TRANSLATE_NOOP("records", "Файл клиентов не сохранён: %1");
inline constexpr char kFileNotSaved[] = QT_TRANSLATE_NOOP("records", "Файл «%1» не сохранён: %2");
Message NotSaved(const std::string& path, Message detail);

// What opening a path as a regular file found.
struct RegularOpen {
    int fd = -1;                       // open when the path names a regular file
    int error = 0;                     // the errno of a failed open
    FileKind kind = FileKind::Regular; // otherwise what the path names instead
};
// Opens path with flags (O_RDONLY or O_RDWR) without ever waiting: something other than a regular
// file is not opened at all, and what a rename puts there meanwhile is opened without blocking
// (O_NONBLOCK, which a regular file ignores) and closed again.
RegularOpen OpenRegularFile(const std::string& path, int flags);
