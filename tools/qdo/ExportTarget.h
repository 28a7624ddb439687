// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AtomicFile.h"
#include "Message.h"

#include <optional>
#include <string>
#include <string_view>

// Where qdo export writes its CSV. A name of an open descriptor (/dev/stdout, /dev/stderr,
// /dev/fd/N, /proc/self/fd/N) is written through that descriptor, whatever it refers to, so a
// shell's >> appends; a FIFO, a character device or a socket is written as a stream, so a shell's
// process substitution works; anything else goes through the durable save, which replaces a
// regular file at once and refuses the rest. Nothing is ever replaced that is not a regular file.
class ExportTarget {
public:
    ExportTarget() = default;
    ~ExportTarget();
    ExportTarget(const ExportTarget&) = delete;
    ExportTarget& operator=(const ExportTarget&) = delete;

    // Whether writing to path goes through the durable save, which replaces the file only once
    // everything is written and takes no time to begin (a stream may wait for its reader).
    static bool IsDurable(const std::string& path);
    // Empty once bytes can be written to path; otherwise why not, in Russian. A target that is
    // the client file source (by any name) is refused: the export would destroy it.
    std::optional<Message> Open(const std::string& path, const std::string& source);
    bool Write(std::string_view bytes);
    // Empty once every byte is where it belongs; otherwise the first failure. An incomplete
    // export replaces no file.
    std::optional<Message> Finish(bool complete);

private:
    std::optional<Message> Failed(int error);

    std::string m_path;
    int m_fd = -1;      // the stream written, when it is one
    bool m_own = false; // whether this opened m_fd, and so closes it
    int m_errno = 0;    // the first failed write of the stream
    bool m_atomic = false;
    AtomicFileWriter m_file;
};
