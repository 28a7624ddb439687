// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class ClientArchive;
class ClientTable;

// Empty on success; otherwise what went wrong, in Russian (UTF-8), for a message box.
using ClientFileError = std::optional<std::string>;

// Takes the next bytes of a client file being stored; false when they could not be written.
using ClientFileSink = std::function<bool(std::string_view bytes)>;

// The count, then one 144-byte record per row in row order, through write; nothing more is
// written after a write that failed. The table is not changed.
ClientFileError StoreClients(const ClientTable& table, const ClientFileSink& write);
// All or nothing: on any error the table stays exactly as it was.
ClientFileError LoadClients(ClientArchive& archive, ClientTable& table);

// Whether a client file of size bytes, whose first four promise that many clients, holds them
// all, as LoadClients checks it: empty if so (an empty file holds none), otherwise why not.
ClientFileError CheckClientFile(std::uint64_t size, std::int32_t promised);
// The records of a whole client file held in memory, checked as LoadClients checks a file: on
// success records points at count records of ClientRecord::kSize bytes inside file.
ClientFileError ViewClientImage(std::string_view file, const unsigned char*& records,
                                std::size_t& count);
