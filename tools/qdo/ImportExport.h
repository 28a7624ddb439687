#pragma once

#include <string>
#include <vector>

class ClientTable;

// What the import and export need of qdo's own file handling, so that they load and save client
// files exactly as the other commands do.
struct ClientFileAccess {
    // Loads the file, or starts an empty table when it does not exist; false once the user has
    // been told why not.
    bool (*loadOrStartEmpty)(const std::string& path, ClientTable& table);
    bool (*loadExisting)(const std::string& path, ClientTable& table);
    bool (*save)(const ClientTable& table, const std::string& path);
    int (*usageError)(const std::string& problem);
};

int ExportCommand(const std::vector<std::string>& args, const ClientFileAccess& files);
int ImportCommand(const std::vector<std::string>& args, const ClientFileAccess& files);
