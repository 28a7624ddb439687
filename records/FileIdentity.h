// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Which file a path named and how it looked: another program's save shows as a new inode (a
// rename over the old file) or a new size or modification time (a write in place). An inode
// number can come back for a later file, so the size and time belong to the identity too.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The file path names, its links followed; empty when there is none.
std::optional<FileIdentity> IdentityOfPath(const std::string& path);
// The file behind an open descriptor.
std::optional<FileIdentity> IdentityOfDescriptor(int fd);
