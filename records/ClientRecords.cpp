// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientRecords.h"

#include "AtomicFile.h"
#include "ClientPrefetch.h"
#include "ClientRecord.h"
#include "ClientSort.h"
#include "ClientWorkers.h"
#include "FileReader.h"
#include "SystemReason.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

// A file is read by a thread a part, in pieces small enough to be prepared while they are still
// in the cache; parts smaller than a reader's share are not worth a thread.
constexpr std::size_t kPieceRecords = 448;
constexpr std::size_t kBytesPerReader = std::size_t{1} << 20;
// A save writes rounds of this many records, each gathered while the one before is written.
constexpr std::size_t kWriteRecords = 16384;
constexpr std::size_t kFetchAhead = 8;
// Fewer keys or records than this are not worth a thread of their own.
constexpr std::size_t kKeysPerThread = 32768;
constexpr std::size_t kRecordsPerGatherer = 1024;
// A million records in pages of this size take a few dozen page faults instead of thirty
// thousand, and the save's gather, which reads them in sorted order, misses the TLB far less.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kPage = 4096;

// A record kept for a sort by a text column: its three numbers, then the lengths of its two
// texts as a load gives them, then the texts. A million of them take what their texts take.
constexpr std::size_t kEntryHead = 14;
constexpr std::size_t kMostEntry = kEntryHead + ClientRecord::kNameSize + ClientRecord::kPostalSize;

Message ReadFailed(int error) {
    return RecordsText(QT_TRANSLATE_NOOP("records", "Не удалось прочитать файл клиентов: %1."),
                       SystemReason(error));
}

int ThreadsFor(std::size_t size, std::size_t perThread) {
    return static_cast<int>(
        std::clamp<std::size_t>(size / perThread, 1, static_cast<std::size_t>(WorkerCount())));
}

// A save of a table writes a text up to its first zero byte, cut to leave room for one, and
// zeroes the rest of its field.
void ClearPastText(unsigned char* field, std::size_t width) {
    const void* zero = std::memchr(field, 0, width);
    const std::size_t length =
        zero ? static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - field) : width;
    const std::size_t kept = std::min(length, width - 1);
    std::memset(field + kept, 0, width - kept);
}

unsigned char* PutEntry(unsigned char* entry, const unsigned char* record) {
    const auto* text = reinterpret_cast<const char*>(record);
    const std::string_view name =
        FieldText(text + ClientRecord::kNameOffset, ClientRecord::kNameSize);
    const std::string_view postal =
        FieldText(text + ClientRecord::kPostalOffset, ClientRecord::kPostalSize);
    std::memcpy(entry, record, 4);
    std::memcpy(entry + 4, record + ClientRecord::kAccountOffset, 4);
    std::memcpy(entry + 8, record + ClientRecord::kDateOffset, 4);
    entry[12] = static_cast<unsigned char>(name.size());
    entry[13] = static_cast<unsigned char>(postal.size());
    std::memcpy(entry + kEntryHead, name.data(), name.size());
    std::memcpy(entry + kEntryHead + name.size(), postal.data(), postal.size());
    return entry + kEntryHead + name.size() + postal.size();
}

// Column 1 or 2 of the entry.
std::string_view EntryText(const unsigned char* entry, int column) {
    const auto* texts = reinterpret_cast<const char*>(entry + kEntryHead);
    return column == 1 ? std::string_view(texts, entry[12])
                       : std::string_view(texts + entry[12], entry[13]);
}

void PrefetchRecord(const unsigned char* record) {
    for (std::size_t at = 0; at < ClientRecord::kSize; at += 64) {
        Prefetch(record + at);
    }
    Prefetch(record + ClientRecord::kSize - 1);
}

} // namespace

void RecordMemoryUnmap::operator()(unsigned char* bytes) const {
    munmap(bytes, size);
}

ClientRecords::Memory ClientRecords::Allocate(std::size_t size, bool huge) {
    // Mapped a huge page larger, then trimmed to start on a huge page's boundary.
    const std::size_t length = (std::max<std::size_t>(size, 1) + kPage - 1) / kPage * kPage;
    void* mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        return Memory(nullptr, RecordMemoryUnmap{});
    }
    const auto begin = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (begin + kHugePage - 1) & ~(std::uintptr_t{kHugePage} - 1);
    if (aligned > begin) {
        munmap(mapped, aligned - begin);
    }
    if (begin + kHugePage > aligned) {
        munmap(reinterpret_cast<void*>(aligned + length), begin + kHugePage - aligned);
    }
    auto* bytes = reinterpret_cast<unsigned char*>(aligned);
    if (huge) {
        madvise(bytes, length, MADV_HUGEPAGE);
    }
    return Memory(bytes, RecordMemoryUnmap{length});
}

ClientRecords::ClientRecords(Reading reading) : m_reading(reading) {}

ClientRecords::~ClientRecords() = default;

unsigned char* ClientRecords::RecordAt(std::size_t index) const {
    return m_records.get() + index * ClientRecord::kSize;
}

ClientFileError ClientRecords::Read(const std::string& path, std::optional<int> sortColumn) {
    m_records.reset();
    m_count = 0;
    m_order.clear();
    m_keyOffset.reset();
    m_textColumn.reset();
    m_entries.clear();
    m_textOrder.clear();
    if (sortColumn == 1 || sortColumn == 2) {
        m_textColumn = sortColumn;
    } else if (sortColumn) {
        m_keyOffset = *sortColumn == 0   ? 0
                      : *sortColumn == 3 ? ClientRecord::kAccountOffset
                                         : ClientRecord::kDateOffset;
    }
    m_file = std::make_unique<FileReader>();
    FileReader& file = *m_file;
    if (const int error = file.Open(path)) {
        return RecordsText(QT_TRANSLATE_NOOP("records", "Не удалось открыть файл клиентов: %1."),
                           SystemReason(error));
    }
    unsigned char head[4] = {};
    const std::int64_t got = file.Read(head, sizeof head);
    if (got < 0) {
        return ReadFailed(file.ReadError());
    }
    if (got < 4) {
        return CheckClientFile(static_cast<std::uint64_t>(got), 0); // empty, or too short
    }
    // The size refuses an impossible count before anything is allocated; only a regular file
    // holds clients, anything else ends after its count, as a load reads it.
    const std::int32_t promised = GetInt32(head);
    if (ClientFileError error = CheckClientFile(4 + file.Remaining().value_or(0), promised)) {
        return error;
    }
    if (m_reading == Reading::InRounds) {
        m_promised = promised;
        m_count = static_cast<std::size_t>(promised);
        return std::nullopt;
    }
    ClientFileError error = ReadFile(file, promised);
    m_file.reset();
    return error;
}

bool ClientRecords::ReadRecords(std::size_t first, std::size_t count, unsigned char* into,
                                ClientFileError& error) const {
    const std::int64_t got =
        m_file->ReadAhead(first * ClientRecord::kSize, into, count * ClientRecord::kSize);
    if (got < 0) {
        error = ReadFailed(m_file->ReadError());
        return false;
    }
    const std::size_t whole = static_cast<std::size_t>(got) / ClientRecord::kSize;
    if (whole < count) {
        // The file has shrunk since its size was taken.
        error = CheckClientFile(4 + (first + whole) * ClientRecord::kSize, m_promised);
        if (!error) {
            error = ReadFailed(EIO);
        }
        return false;
    }
    return true;
}

ClientFileError ClientRecords::ReadFile(FileReader& file, std::int32_t promised) {
    const auto count = static_cast<std::size_t>(promised);
    // Entries take only the memory they fill of the room for the longest: in small pages, since a
    // huge one at the end of each part's entries would be mostly empty.
    m_records = m_textColumn ? Allocate(count * kMostEntry, false)
                             : Allocate(count * ClientRecord::kSize, true);
    if (!m_records) {
        return ReadFailed(ENOMEM);
    }
    m_order.resize(m_keyOffset ? count : 0);
    m_entries.resize(m_textColumn ? count : 0);
    const int parts = ThreadsFor(count * ClientRecord::kSize, kBytesPerReader);
    // Per part: the records read up to the first gap and whether it ended early.
    std::vector<std::size_t> held(static_cast<std::size_t>(parts), 0);
    std::vector<char> ended(static_cast<std::size_t>(parts), 0);
    std::atomic<bool> failed = false;
    ForEachPart(count, parts, [&](int part, std::size_t begin, std::size_t end) {
        // For a text column each piece is read into memory of the part's own, then kept as
        // entries one after another from where the part's room starts.
        std::unique_ptr<unsigned char[]> piece;
        unsigned char* entry = nullptr;
        if (m_textColumn) {
            piece = std::make_unique_for_overwrite<unsigned char[]>(kPieceRecords *
                                                                    ClientRecord::kSize);
            entry = m_records.get() + begin * kMostEntry;
        }
        for (std::size_t at = begin; at < end;) {
            const std::size_t want = std::min(end - at, kPieceRecords);
            unsigned char* into = piece ? piece.get() : RecordAt(at);
            const std::int64_t got =
                file.ReadAhead(at * ClientRecord::kSize, into, want * ClientRecord::kSize);
            if (got < 0) {
                failed = true;
                return;
            }
            const std::size_t whole = static_cast<std::size_t>(got) / ClientRecord::kSize;
            for (std::size_t i = 0; piece && i < whole; ++i) {
                m_entries[at + i] = entry;
                entry = PutEntry(entry, piece.get() + i * ClientRecord::kSize);
            }
            Prepare(at, at + whole);
            at += whole;
            held[part] += whole;
            if (whole < want) {
                ended[part] = 1;
                return;
            }
        }
    });
    // The file may have shrunk since its size was taken: what counts ends at the first gap.
    if (failed) {
        return ReadFailed(file.ReadError());
    }
    std::size_t records = 0;
    for (std::size_t part = 0; part < held.size(); ++part) {
        records += held[part];
        if (ended[part]) {
            return CheckClientFile(4 + records * ClientRecord::kSize, promised);
        }
    }
    m_count = count;
    return std::nullopt;
}

void ClientRecords::Prepare(std::size_t begin, std::size_t end) {
    if (!m_keyOffset) {
        return;
    }
    for (std::size_t i = begin; i < end; ++i) {
        unsigned char* record = RecordAt(i);
        ClearPastText(record + ClientRecord::kNameOffset, ClientRecord::kNameSize);
        ClearPastText(record + ClientRecord::kPostalOffset, ClientRecord::kPostalSize);
        const auto value =
            static_cast<std::uint32_t>(GetInt32(record + *m_keyOffset)) ^ 0x80000000u;
        m_order[i] = (std::uint64_t{value} << 32) | i;
    }
}

void ClientRecords::Sort() {
    const int threads = ThreadsFor(m_count, kKeysPerThread);
    if (!m_textColumn) {
        RadixSortByValue(m_order, threads);
        return;
    }
    const int column = *m_textColumn;
    m_textOrder = RussianOrder(m_count, threads,
                               [&](std::size_t i) { return EntryText(m_entries[i], column); });
}

std::size_t ClientRecords::SortedIndex(std::size_t at) const {
    return m_textColumn ? static_cast<std::size_t>(m_textOrder[at]) : m_order[at] & 0xFFFFFFFFu;
}

void ClientRecords::PutSorted(std::size_t index, unsigned char* record) const {
    if (!m_textColumn) {
        std::memcpy(record, RecordAt(index), ClientRecord::kSize);
        return;
    }
    const unsigned char* entry = m_entries[index];
    std::memcpy(record, entry, 4);
    PutText(record + ClientRecord::kNameOffset, ClientRecord::kNameSize, EntryText(entry, 1));
    PutText(record + ClientRecord::kPostalOffset, ClientRecord::kPostalSize, EntryText(entry, 2));
    std::memcpy(record + ClientRecord::kAccountOffset, entry + 4, 4);
    std::memcpy(record + ClientRecord::kDateOffset, entry + 8, 4);
}

void ClientRecords::PrefetchSorted(std::size_t index) const {
    if (!m_textColumn) {
        PrefetchRecord(RecordAt(index));
        return;
    }
    const unsigned char* entry = m_entries[index];
    for (std::size_t at = 0; at < kMostEntry; at += 64) {
        Prefetch(entry + at);
    }
}

ClientFileError ClientRecords::Save(AtomicFileWriter& writer, const std::string& path) const {
    if (ClientFileError error = writer.Begin(path)) {
        return error;
    }
    unsigned char head[4];
    PutInt32(head, static_cast<std::int32_t>(m_count));
    if (!writer.Write(head, sizeof head)) {
        return writer.Failure();
    }
    const std::size_t round = std::clamp<std::size_t>(m_count, 1, kWriteRecords);
    const std::unique_ptr<unsigned char[]> blocks[2] = {
        std::make_unique_for_overwrite<unsigned char[]>(round * ClientRecord::kSize),
        std::make_unique_for_overwrite<unsigned char[]>(round * ClientRecord::kSize)};
    const auto recordsFrom = [&](std::size_t first) { return std::min(round, m_count - first); };
    // Part part of parts of the round from first: sorted records lie anywhere in memory, so each
    // is fetched well ahead.
    const auto gather = [&](std::size_t first, unsigned char* block, int part, int parts) {
        const std::size_t records = recordsFrom(first);
        const std::size_t end = records * static_cast<std::size_t>(part + 1) / parts;
        for (std::size_t i = records * static_cast<std::size_t>(part) / parts; i < end; ++i) {
            if (i + kFetchAhead < end) {
                PrefetchSorted(SortedIndex(first + i + kFetchAhead));
            }
            PutSorted(SortedIndex(first + i), block + i * ClientRecord::kSize);
        }
    };
    const int threads = ThreadsFor(m_count, kRecordsPerGatherer);
    RunInParallel(threads, [&](int part) { gather(0, blocks[0].get(), part, threads); });
    // One thread writes a round while the others gather the next.
    for (std::size_t first = 0, at = 0; first < m_count; first += round, at ^= 1) {
        const unsigned char* block = blocks[at].get();
        const std::size_t bytes = recordsFrom(first) * ClientRecord::kSize;
        const std::size_t next = first + round;
        bool written = true;
        if (next >= m_count) {
            written = writer.Write(block, bytes);
        } else if (threads == 1) {
            written = writer.Write(block, bytes);
            gather(next, blocks[at ^ 1].get(), 0, 1);
        } else {
            RunInParallel(threads, [&](int part) {
                if (part == 0) {
                    written = writer.Write(block, bytes);
                } else {
                    gather(next, blocks[at ^ 1].get(), part - 1, threads - 1);
                }
            });
        }
        if (!written) {
            return writer.Failure();
        }
    }
    return writer.Commit();
}
