// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClientFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The second client-file format, laid out so that a load is a checksum and a copy:
//   a 32-byte header: the signature, the version, the count of clients, the bytes of text; then
//   12 bytes a client (its number and the lengths of its five texts); then the texts of every
//   client back to back, Windows-1251; last, a checksum of everything before it, so that a save
//   writes the file in one pass.
// docs/file-format.md sets it out byte by byte.
struct ClientFile2 {
    static constexpr std::size_t kHeaderSize = 32;
    static constexpr std::size_t kEntrySize = 12;
    static constexpr std::uint32_t kVersion = 1;
    static constexpr unsigned char kSignature[8] = {'Q', 'D', 'O', 0xB2, '\r', '\n', 0x1A, '\n'};
    static constexpr std::size_t kTrailerSize = 8;
};

// Whether the texts of a row (full name, postal details, account, date, БИК) are what a
// format-2 file may hold.
bool IsClientFile2Texts(std::string_view name, std::string_view postal, std::string_view account,
                        std::string_view date, std::string_view bik);
// Whether the first four bytes of a file are those of the format-2 signature.
bool IsClientFile2Start(const unsigned char* first4);

// Stores the table as a format-2 file, whatever the table's own format; refused, with part of
// the file written, when a row holds what format 2 cannot (a text longer than it keeps is cut,
// as format 1 cuts): the durable save then keeps the old file.
ClientFileError StoreClients2(const ClientTable& table, const ClientFileSink& write);
// Loads the rest of a format-2 file whose first four bytes have been read; all or nothing.
// fileName names the file in the message for a later version; empty for "the client file".
ClientFileError LoadClients2(ClientArchive& archive, ClientTable& table,
                             std::string_view fileName = {});
// Sets the checksum of a format-2 image to what its content gives; nothing for an image too short.
void SetClientFile2Checksum(std::string& image);
