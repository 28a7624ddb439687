// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClientFile.h"
#include "ClientRecords.h"
#include "UnsetAllocator.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class AtomicFileWriter;
class FileReader;

// A format-2 file as it lies on disk, for a sort by the number, the account, the date or the
// БИК, which needs no table: the order comes from each client's value of the column, and the
// entries and texts go out in it, byte for byte what loading the file, sorting the table and
// saving it would write.
class ClientRecords2 {
public:
    // Whether the column sorts this way: every column but the full name and postal details.
    static bool Sorts(int column) { return column == 0 || (column >= 3 && column <= 5); }
    // Reads the regular file at path whole, with plain reads, checks it as a load does (the
    // checksum too) and orders the clients ascending and stably by their values of the column,
    // empty first. False for anything else: a file that is not format 2, is damaged or cut
    // short, or cannot be read; a load of it then says why.
    bool ReadSorted(const std::string& path, int column);
    std::size_t Count() const { return m_count; }
    // Saves the clients in their order through writer at path. Empty on success; otherwise the
    // first failure, with the old file intact.
    ClientFileError Save(AtomicFileWriter& writer, const std::string& path) const;

private:
    // Reads size bytes at offset into the image, a part per thread; false at any gap.
    bool ReadSpan(FileReader& file, std::size_t offset, std::size_t size);
    bool CheckHeader();
    // Reads the texts, checks each client and takes its value of the column.
    bool ReadTexts(FileReader& file, int column);
    bool Take(std::size_t row, int column);
    void Sort();
    const unsigned char* Entry(std::size_t row) const;
    const unsigned char* Texts(std::size_t row) const;

    ClientRecords::Memory m_image;
    std::size_t m_size = 0;
    std::size_t m_count = 0;
    std::uint64_t m_textBytes = 0;
    // Where each client's texts start, past the entries.
    std::vector<std::uint64_t, UnsetAllocator<std::uint64_t>> m_starts;
    // The value, as 32-bit digits from the lowest (one for every column but the account, which
    // has three), above the client's index; after Sort, the indexes in sorted order.
    std::vector<std::uint64_t> m_order;
    // The account's value above its lowest 32 bits.
    std::vector<std::uint64_t, UnsetAllocator<std::uint64_t>> m_accountHigh;
};
