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

// The count, then one 144-byte record per row in row order. The table is not changed.
ClientFileError StoreClients(const ClientTable& table, ClientArchive& archive);
// All or nothing: on any error the table stays exactly as it was.
ClientFileError LoadClients(ClientArchive& archive, ClientTable& table);

// The records of a whole client file held in memory, checked as LoadClients checks a file: on
// success records points at count records of ClientRecord::kSize bytes inside file.
ClientFileError ViewClientImage(std::string_view file, const unsigned char*& records,
                                std::size_t& count);
