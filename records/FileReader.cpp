// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileReader.h"

#include "SystemCall.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Up to size bytes through readAt(data, size, done), which reads the piece after the first done
// bytes; fewer only at the end. -1 and the errno on a failure.
template <class ReadAt>
std::int64_t ReadFull(char* data, std::size_t size, int& error, const ReadAt& readAt) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got =
            RetryInterrupted([&] { return readAt(data + done, size - done, done); });
        if (got < 0) {
            error = errno;
            return -1;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(done);
}

} // namespace

FileReader::~FileReader() {
    if (m_fd >= 0) {
        close(m_fd);
    }
}

int FileReader::Open(const std::string& path) {
    // Never waits on a FIFO or a device that a rename put here after the lock refused them.
    m_fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0) {
        return errno;
    }
    struct stat info {};
    if (fstat(m_fd, &info) == 0) {
        // Only a regular file holds clients; the size bounds what a count may promise.
        m_sized = true;
        m_regular = S_ISREG(info.st_mode);
        m_size = m_regular ? static_cast<std::uint64_t>(info.st_size) : 0;
    }
    return 0;
}

void FileReader::NoteError(int error) {
    int none = 0;
    m_readError.compare_exchange_strong(none, error);
}

std::int64_t FileReader::Read(void* data, std::size_t size) {
    int error = 0;
    const std::int64_t done =
        ReadFull(static_cast<char*>(data), size, error,
                 [&](char* to, std::size_t left, std::size_t) { return read(m_fd, to, left); });
    if (done < 0) {
        NoteError(error);
        return -1;
    }
    m_position += static_cast<std::uint64_t>(done);
    return done;
}

std::int64_t FileReader::ReadAhead(std::uint64_t offset, void* data, std::size_t size) {
    if (!m_regular) {
        return -1;
    }
    const std::uint64_t start = m_position + offset;
    int error = 0;
    const std::int64_t done = ReadFull(
        static_cast<char*>(data), size, error, [&](char* to, std::size_t left, std::size_t at) {
            return pread(m_fd, to, left, static_cast<off_t>(start + at));
        });
    if (done < 0) {
        NoteError(error);
    }
    return done;
}

std::optional<std::uint64_t> FileReader::Remaining() const {
    if (!m_sized) {
        return std::nullopt;
    }
    return m_size > m_position ? m_size - m_position : 0;
}
