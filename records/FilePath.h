// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The folder part of path: "." for a bare name, "/" for a name in the root.
std::string FolderOf(const std::string& path);
// The last part of path.
std::string NameOf(const std::string& path);
// Makes path the file it finally names once every symbolic link is followed; that file need not
// exist yet. 0 on success, otherwise an errno.
int FollowLinks(std::string& path);
