// SPDX-License-Identifier: GPL-3.0-or-later
#include "WholeFile.h"

#include "SystemCall.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Big enough that the system call costs nothing beside the copy, small enough for the progress.
constexpr std::size_t kBlock = std::size_t{8} << 20;

} // namespace

int WholeFile::Read(int fd, const Progress& progress) {
    struct stat info {};
    const std::size_t expected =
        fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) : 0;
    // Room for one block more than the file had: a file that has not changed then ends in one
    // read past its size, without a copy. The bytes are not zeroed first: the reads fill them.
    std::size_t capacity = expected + kBlock;
    std::unique_ptr<char[]> data(new char[capacity]);
    std::size_t size = 0;
    for (;;) {
        if (size == capacity) {
            const std::size_t larger = capacity * 2;
            std::unique_ptr<char[]> grown(new char[larger]);
            std::memcpy(grown.get(), data.get(), size);
            data = std::move(grown);
            capacity = larger;
        }
        const ssize_t got = RetryInterrupted(
            [&] { return read(fd, data.get() + size, std::min(kBlock, capacity - size)); });
        if (got < 0) {
            return errno;
        }
        if (got == 0) {
            break;
        }
        size += static_cast<std::size_t>(got);
        if (progress && !progress(std::min(size, expected), expected)) {
            return ECANCELED;
        }
    }
    m_data = std::move(data);
    m_size = size;
    return 0;
}
