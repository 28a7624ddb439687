// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Message.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>

// Who may read and write a file: its owner, group, permission bits and POSIX access-control list.
struct FileAccess {
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;                // the permission bits, 07777
    std::optional<std::string> acl; // the access ACL as the system stores it, where there is one
};

// The access of the file that info describes and path names. 0, or the errno of the failed read
// of its access-control list.
int ReadAccess(const std::string& path, const struct stat& info, FileAccess& access);

// Gives the new file behind fd the owner (where this process may: as root), the group (as root
// or a member of it), the mode and the access-control list of the old one. Empty when everyone
// who could read or write the old file can do so with the new one; otherwise why not, in Russian.
std::optional<Message> GiveAccess(int fd, const FileAccess& old);
