// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Message.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class ClientArchive;
class ClientTable;

// Empty on success; otherwise what went wrong, for a message box.
using ClientFileError = std::optional<Message>;

// How the messages of a damaged file begin in Russian; what follows is the detail.
inline constexpr std::string_view kDamagedFilePrefix = "Файл клиентов повреждён: ";
// A damaged file's message: the words above and the detail, a message of its own, so that a
// caller that says in its own words that the file is damaged can take the detail alone.
Message DamagedFile(Message detail);
// The detail of a damaged file's message; empty for any other message.
std::optional<Message> DamagedFileDetail(const Message& message);

// What a failed load found: a file that does not look like a client file at all (shorter than
// its count, a negative count, or one more clients than any file holds, as the first bytes of a
// text give), or a client file cut short, whose count promises more records than it holds.
struct LoadFailure {
    enum class Kind { ReadFailed, NotClientFile, CutShort };
    Kind kind = Kind::ReadFailed;
    // CutShort: the count the file gives, and the whole records it holds.
    std::int64_t promised = 0;
    std::int64_t held = 0;
};

// Takes the next bytes of a client file being stored; false when they could not be written.
using ClientFileSink = std::function<bool(std::string_view bytes)>;

// Format 1: the count, then one 144-byte record per row in row order; format 2 as ClientFile2.h
// says. The table's format decides which. Written through write; nothing more is written after
// a write that failed. The table is not changed.
ClientFileError StoreClients(const ClientTable& table, const ClientFileSink& write);
// Either format, told by the first bytes. All or nothing: on any error the table stays exactly
// as it was. With failure given, it says what kind of error it was, and a format-1 file cut
// short loads its whole records into table all the same (a partly written last one dropped)
// while the error still says it is cut short; a format-2 file cut short is damaged. fileName is
// for a message that names the file.
ClientFileError LoadClients(ClientArchive& archive, ClientTable& table,
                            LoadFailure* failure = nullptr, std::string_view fileName = {});

// Whether a client file of size bytes, whose first four promise that many clients, holds them
// all, as LoadClients checks it: empty if so (an empty file holds none), otherwise why not.
ClientFileError CheckClientFile(std::uint64_t size, std::int32_t promised);
// The records of a whole client file held in memory, checked as LoadClients checks a file: on
// success records points at count records of ClientRecord::kSize bytes inside file.
ClientFileError ViewClientImage(std::string_view file, const unsigned char*& records,
                                std::size_t& count);
