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

// A client file's records, for a listing or a sort of a format-1 file, which need no table: the
// order comes from the records' four-byte values or their texts, and the records go out in it,
// byte for byte what loading the file, sorting the table and saving it would write.
class ClientRecords {
public:
    // Whole: Read reads every record. InRounds: Read opens the file and checks its head, and the
    // records then come a part at a time from ReadRecords, for a command that writes each part
    // out as it reads it and so holds only a few parts in memory.
    enum class Reading { Whole, InRounds };
    explicit ClientRecords(Reading reading = Reading::Whole);
    ~ClientRecords();
    ClientRecords(const ClientRecords&) = delete;
    ClientRecords& operator=(const ClientRecords&) = delete;

    // Reads the file at path whole, with plain reads (a file that shrinks under us gives a short
    // read, never a signal). With a number column to sort by (0, 3 or 4) each record's bytes past
    // its texts are zeroed, as a save zeroes them, and its value of the column taken for Sort;
    // with a text column (1 or 2) each record is kept as its numbers and its texts as a load
    // gives them, no bigger than they are. Empty on success; otherwise why not, in Russian, as a
    // load says it.
    ClientFileError Read(const std::string& path, std::optional<int> sortColumn = std::nullopt);
    std::size_t Count() const { return m_count; }
    // The record at index in the file, read without a sort column; valid while this lives.
    const unsigned char* Record(std::size_t index) const { return RecordAt(index); }
    // Read in rounds: records [first, first + count) of the file into into, which has room for
    // them; from several threads at once. False when they could not all be read, with why in
    // error, as a load says it.
    bool ReadRecords(std::size_t first, std::size_t count, unsigned char* into,
                     ClientFileError& error) const;
    // Orders the records ascending and stably by the column, as SortByColumn orders a table.
    void Sort();
    // Saves the records, read with a sort column and sorted, in their order through writer at
    // path. Empty on success; otherwise the first failure, with the old file intact.
    ClientFileError Save(AtomicFileWriter& writer, const std::string& path) const;

    // Memory mapped for the records alone, in huge pages where the system gives them if huge.
    using Memory = std::unique_ptr<unsigned char[], RecordMemoryUnmap>;
    // Empty when there is no memory to be had.
    static Memory Allocate(std::size_t size, bool huge = true);

private:
    ClientFileError ReadFile(FileReader& file, std::int32_t promised);
    // Zeroes the bytes past the texts of records [begin, end) and takes their keys.
    void Prepare(std::size_t begin, std::size_t end);
    unsigned char* RecordAt(std::size_t index) const;
    // The index of the record that goes out at position at.
    std::size_t SortedIndex(std::size_t at) const;
    // The record at index as a save writes it.
    void PutSorted(std::size_t index, unsigned char* record) const;
    void PrefetchSorted(std::size_t index) const;

    Reading m_reading;
    std::unique_ptr<FileReader> m_file; // kept open while the rounds are read
    std::int32_t m_promised = 0;
    Memory m_records;
    std::size_t m_count = 0;
    std::optional<std::size_t> m_keyOffset;
    // The value, offset to unsigned order, above the record's index: keys are distinct, and
    // their order is the stable order of the values.
    std::vector<std::uint64_t> m_order;
    // For a text column: where each record's entry starts in m_records, and the order of the
    // records.
    std::optional<int> m_textColumn;
    std::vector<const unsigned char*> m_entries;
    std::vector<int> m_textOrder;
};
