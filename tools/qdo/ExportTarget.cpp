// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportTarget.h"

#include "CsvWriter.h"
#include "FileKind.h"
#include "QdoMessages.h"
#include "SystemCall.h"
#include "SystemReason.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace {

// The descriptor that path names as /dev/stdout and the like do; -1 for any other path.
int DescriptorNamed(std::string_view path) {
    if (path == "/dev/stdout") {
        return STDOUT_FILENO;
    }
    if (path == "/dev/stderr") {
        return STDERR_FILENO;
    }
    for (const std::string_view folder : {"/dev/fd/", "/proc/self/fd/"}) {
        if (path.starts_with(folder)) {
            const std::string_view digits = path.substr(folder.size());
            int fd = -1;
            // The whole tail must be one number. /dev/fd/3 gives 3, but in /dev/fd/3/x the parse
            // stops at the slash, so end falls short and the path ends up as -1, an ordinary file
            // name. A number too large for int does the same.
            const auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), fd);
            if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size()) {
                return fd;
            }
        }
    }
    return -1;
}

// An inode number is unique only within its file system, so the device must match too. Hard links
// and symbolic links to one file compare equal, since stat follows links.
bool SameFile(const struct stat& first, const struct stat& second) {
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// A socket's path is connected to, not opened. -1 with errno set on failure.
int ConnectSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The terminating zero is copied as well, so a path exactly as long as sun_path is already too
    // long.
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // close may overwrite errno, and Open reports errno as the reason, so the one from connect
        // is kept and put back.
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

} // namespace

bool ExportTarget::IsDurable(const std::string& path) {
    if (DescriptorNamed(path) >= 0) {
        return false;
    }
    struct stat to {};
    if (stat(path.c_str(), &to) != 0) {
        return true; // a new file
    }
    const FileKind kind = KindOfMode(to.st_mode);
    // These are the kinds Open writes as streams, and the two lists must agree: ExportCommand
    // keeps the client file locked while writing when the answer is true, and a stream could make
    // it wait for a reader.
    return kind != FileKind::Fifo && kind != FileKind::CharacterDevice && kind != FileKind::Socket;
}

ExportTarget::~ExportTarget() {
    if (m_own && m_fd >= 0) {
        close(m_fd);
    }
}

std::optional<Message> ExportTarget::Open(const std::string& path, const std::string& source) {
    m_path = path;
    struct stat from {};
    struct stat to {};
    const int named = DescriptorNamed(path);
    // A named descriptor is examined itself, so one that is not open fails here. A path that
    // cannot be examined is instead taken for a new file.
    const bool exists = named >= 0 ? fstat(named, &to) == 0 : stat(path.c_str(), &to) == 0;
    if (named >= 0 && !exists) {
        return Failed(errno);
    }
    // Checked before anything is opened for writing. It covers descriptors too: with >>
    // clients.dat in the shell, /dev/stdout is the client file itself.
    if (exists && stat(source.c_str(), &from) == 0 && SameFile(from, to)) {
        return CsvFileNotWritten(
            path, QdoText(QT_TRANSLATE_NOOP("qdo", "это и есть файл клиентов, который "
                                                   "выгружается.")));
    }
    if (named >= 0) {
        // m_own stays false, so neither Finish nor the destructor closes a descriptor that the
        // caller owns.
        m_fd = named;
        return std::nullopt;
    }
    const FileKind kind = exists ? KindOfMode(to.st_mode) : FileKind::Regular;
    if (kind == FileKind::Fifo || kind == FileKind::CharacterDevice) {
        // A FIFO waits here for its reader, as any program writing to one does.
        m_fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    } else if (kind == FileKind::Socket) {
        m_fd = ConnectSocket(path);
    } else {
        m_atomic = true;
        return m_file.Begin(path);
    }
    if (m_fd < 0) {
        return Failed(errno);
    }
    m_own = true;
    return std::nullopt;
}

bool ExportTarget::Write(std::string_view bytes) {
    if (m_atomic) {
        return m_file.Write(bytes.data(), bytes.size());
    }
    // After the first failure nothing more is written, so m_errno keeps the original reason for
    // Finish.
    if (m_errno == 0) {
        m_errno = WriteAll(m_fd, bytes.data(), bytes.size());
    }
    return m_errno == 0;
}

std::optional<Message> ExportTarget::Finish(bool complete) {
    if (m_atomic) {
        if (!complete) {
            // Commit is not reached, so the old file stays. EIO stands in when the export stopped
            // without the writer having a failure of its own.
            return m_file.Failure() ? m_file.Failure() : Failed(EIO);
        }
        return m_file.Commit();
    }
    if (!complete || m_errno != 0) {
        return Failed(m_errno != 0 ? m_errno : EIO);
    }
    if (m_own) {
        const int fd = m_fd;
        // Cleared before close, so the destructor cannot close the same number again, which may by
        // then belong to another file. The result of close counts, as a delayed write error can
        // show up only there.
        m_fd = -1;
        if (close(fd) != 0) {
            return Failed(errno);
        }
    }
    return std::nullopt;
}

std::optional<Message> ExportTarget::Failed(int error) {
    return CsvFileNotWritten(m_path, QdoText(QT_TRANSLATE_NOOP("qdo", "%1."), SystemReason(error)));
}
