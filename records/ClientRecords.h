// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClientFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AtomicFileWriter;
class FileReader;

struct RecordMemoryUnmap {
    std::size_t size = 0;
    void operator()(unsigned char* bytes) const;
};

// A client file's records as the file holds them, for a sort by a number column, which needs no
// table: the order comes from the records' four-byte values, and the records go out in it, byte
// for byte what loading the file, sorting the table and saving it would write.
class ClientRecords {
public:
    // Reads the file at path whole, with plain reads (a file that shrinks under us gives a short
    // read, never a signal). With a sort column (0, 3 or 4) each record's bytes past its texts are
    // zeroed, as a save zeroes them, and its value of the column taken for Sort. Empty on
    // success; otherwise why not, in Russian, as a load says it.
    ClientFileError Read(const std::string& path, std::optional<int> sortColumn = std::nullopt);
    std::size_t Count() const { return m_count; }
    // The record at index in the file; valid while this lives.
    const unsigned char* Record(std::size_t index) const { return RecordAt(index); }
    // Orders the records ascending and stably by those values.
    void Sort();
    // Saves the records, read with a sort column and sorted, in their order through writer at
    // path. Empty on success; otherwise the first failure, with the old file intact.
    ClientFileError Save(AtomicFileWriter& writer, const std::string& path) const;

    // Memory mapped for the records alone, in huge pages where the system gives them.
    using Memory = std::unique_ptr<unsigned char[], RecordMemoryUnmap>;
    // Empty when there is no memory to be had.
    static Memory Allocate(std::size_t size);

private:
    ClientFileError ReadFile(FileReader& file, std::int32_t promised);
    // Zeroes the bytes past the texts of records [begin, end) and takes their keys.
    void Prepare(std::size_t begin, std::size_t end);
    unsigned char* RecordAt(std::size_t index) const;

    Memory m_records;
    std::size_t m_count = 0;
    std::optional<std::size_t> m_keyOffset;
    // The value, offset to unsigned order, above the record's index: keys are distinct, and
    // their order is the stable order of the values.
    std::vector<std::uint64_t> m_order;
};
