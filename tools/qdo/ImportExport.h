// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Message.h"

#include <string>
#include <vector>

class ClientFileLock;
class ClientRecords;
class ClientTable;

// What the commands in files of their own need of qdo's own file handling, so that they lock,
// load and save client files exactly as the other commands do. The lock is held until it goes out
// of scope.
struct ClientFileAccess {
    // Locks the file for a change and loads it, or starts an empty table when it does not exist;
    // false once the user has been told why not.
    bool (*loadOrStartEmpty)(const std::string& path, ClientTable& table, ClientFileLock& lock);
    // Locks the file for reading and loads it.
    bool (*loadExisting)(const std::string& path, ClientTable& table, ClientFileLock& lock);
    // Locks a format-1 file for reading and reads its records, for commands that need no table.
    bool (*readExisting)(const std::string& path, ClientRecords& records, ClientFileLock& lock);
    // Locks the file for a change and loads it; it must exist.
    bool (*loadForChange)(const std::string& path, ClientTable& table, ClientFileLock& lock);
    bool (*save)(const ClientTable& table, const std::string& path);
    int (*usageError)(const Message& problem);
};

int ExportCommand(const std::vector<std::string>& args, const ClientFileAccess& files);
int ImportCommand(const std::vector<std::string>& args, const ClientFileAccess& files);
