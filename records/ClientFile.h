// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class ClientArchive;
class ClientTable;

// Empty on success; otherwise what went wrong, in Russian (UTF-8), for a message box.
using ClientFileError = std::optional<std::string>;

// Format 1: the count, then one 144-byte record per row in row order; format 2 as ClientFile2.h
// says. The table's format decides which. The table is not changed.
ClientFileError StoreClients(const ClientTable& table, ClientArchive& archive);
// Either format, told by the first bytes. All or nothing: on any error the table stays exactly
// as it was. fileName is for a message that names the file.
ClientFileError LoadClients(ClientArchive& archive, ClientTable& table,
                            std::string_view fileName = {});

// The records of a whole client file held in memory, checked as LoadClients checks a file: on
// success records points at count records of ClientRecord::kSize bytes inside file.
ClientFileError ViewClientImage(std::string_view file, const unsigned char*& records,
                                std::size_t& count);
