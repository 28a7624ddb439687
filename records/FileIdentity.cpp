// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileIdentity.h"

#include <sys/stat.h>

namespace {

// Reduces a stat or fstat result to a value that == can compare, so a path and an open descriptor
// can be checked against each other. A failed call gives empty.
FileIdentity IdentityOf(const struct stat& info) {
    constexpr std::int64_t kNsPerSecond = 1'000'000'000;
    // Time is one count of nanoseconds: 5 s and 20 ns give 5000000020.
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::int64_t>(info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * kNsPerSecond + info.st_mtim.tv_nsec};
}

} // namespace

std::optional<FileIdentity> IdentityOfPath(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return IdentityOf(info);
}

std::optional<FileIdentity> IdentityOfDescriptor(int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        return std::nullopt;
    }
    return IdentityOf(info);
}
