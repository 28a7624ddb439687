// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientFile.h"

#include "ClientArchive.h"
#include "ClientFile2.h"
#include "ClientRecord.h"
#include "ClientTable.h"
#include "ClientWorkers.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Records go through the archive in blocks, not one by one: a million small calls cost more
// than the copying itself. Reads stay small enough (63 KiB) for the block to sit in the cache
// while it is decoded; on Linux, reads of 128 KiB and more also copy out of the page cache
// several times slower.
constexpr std::size_t kBlockRecords = 4096;
constexpr std::size_t kReadBlockRecords = 448;
constexpr int kPrefetchRows = 16;

const char kWriteFailed[] = QT_TRANSLATE_NOOP("records", "Не удалось записать файл клиентов.");
const char kReadFailed[] = QT_TRANSLATE_NOOP("records", "Не удалось прочитать файл клиентов.");

// Reads up to want records in small pieces, which copy out of the page cache fastest; the bytes
// read, or -1 on a device error.
std::int64_t ReadRound(ClientArchive& archive, std::size_t want, unsigned char* block) {
    std::size_t bytes = 0;
    while (bytes < want * ClientRecord::kSize) {
        const std::size_t piece =
            std::min(want * ClientRecord::kSize - bytes, kReadBlockRecords * ClientRecord::kSize);
        const std::int64_t got = ReadFully(archive, block + bytes, piece);
        if (got < 0) {
            return -1;
        }
        bytes += static_cast<std::size_t>(got);
        if (static_cast<std::size_t>(got) < piece) {
            break;
        }
    }
    return static_cast<std::int64_t>(bytes);
}

// The same for the records from done on, a part per thread; the bytes up to the first gap.
std::int64_t ReadRoundAhead(ClientArchive& archive, std::int64_t done, std::size_t want,
                            int threads, unsigned char* block) {
    const std::uint64_t start = static_cast<std::uint64_t>(done) * ClientRecord::kSize;
    std::vector<std::int64_t> got(static_cast<std::size_t>(threads), 0);
    std::vector<std::int64_t> asked(static_cast<std::size_t>(threads), 0);
    ForEachPart(want, threads, [&](int part, std::size_t begin, std::size_t end) {
        asked[part] = static_cast<std::int64_t>((end - begin) * ClientRecord::kSize);
        for (std::size_t at = begin * ClientRecord::kSize; at < end * ClientRecord::kSize;) {
            const std::size_t piece =
                std::min(end * ClientRecord::kSize - at, kReadBlockRecords * ClientRecord::kSize);
            const std::int64_t read = archive.ReadAhead(start + at, block + at, piece);
            if (read < 0) {
                got[part] = -1;
                return;
            }
            got[part] += read;
            at += static_cast<std::size_t>(read);
            if (static_cast<std::size_t>(read) < piece) {
                return;
            }
        }
    });
    std::int64_t bytes = 0;
    for (int part = 0; part < threads; ++part) {
        if (got[part] < 0) {
            return -1;
        }
        bytes += got[part];
        if (got[part] < asked[part]) {
            break; // the file ends inside this part
        }
    }
    return bytes;
}

constexpr char kDamagedFile[] = QT_TRANSLATE_NOOP("records", "Файл клиентов повреждён: %1");

Message Damaged(std::int64_t promised, std::int64_t held) {
    return DamagedFile(RecordsText(
        QT_TRANSLATE_NOOP("records", "в нём обещано клиентов: %1, а полностью записано только %2."),
        promised, held));
}

Message Short() {
    return DamagedFile(RecordsText(QT_TRANSLATE_NOOP(
        "records", "он короче четырёх байт, в которых записано число клиентов.")));
}

Message Negative(std::int32_t count) {
    return DamagedFile(RecordsText(
        QT_TRANSLATE_NOOP("records", "число клиентов в нём отрицательное (%1)."), count));
}

// More clients than any client file holds (4.8 GB of records): the first four bytes of a text
// or of another kind of file read as a count.
constexpr std::int64_t kMostClients = std::int64_t{1} << 25;

// A file shorter than its count is a client file cut short when the count is one a client file
// may give and some whole records are there to keep; else it is no client file at all.
bool IsCutShort(std::int64_t promised, std::int64_t held) {
    return promised <= kMostClients && held > 0;
}

ClientFileError Shorter(LoadFailure* failure, std::int64_t promised, std::int64_t held) {
    if (failure != nullptr) {
        *failure = {IsCutShort(promised, held) ? LoadFailure::Kind::CutShort
                                               : LoadFailure::Kind::NotClientFile,
                    promised, held};
    }
    return Damaged(promised, held);
}

ClientFileError NotClientFile(LoadFailure* failure, Message message) {
    if (failure != nullptr) {
        *failure = {LoadFailure::Kind::NotClientFile, 0, 0};
    }
    return message;
}

} // namespace

Message DamagedFile(Message detail) {
    return RecordsText(kDamagedFile, std::move(detail));
}

std::optional<Message> DamagedFileDetail(const Message& message) {
    if (message.Context() && message.Text() == kDamagedFile && message.Arguments().size() == 1) {
        return message.Arguments()[0];
    }
    return std::nullopt;
}

ClientFileError StoreClients(const ClientTable& table, const ClientFileSink& write) {
    if (table.Format() == ClientFormat::Two) {
        return StoreClients2(table, write);
    }
    const int count = table.GetRowCount();
    // Sorted rows lie anywhere in memory, and most of a store is waiting for them: a round of
    // blocks is encoded by as many threads as there are blocks, then written at once.
    const int threads = std::clamp(count / static_cast<int>(kBlockRecords), 1, WorkerCount());
    const std::size_t roundRecords = std::min(static_cast<std::size_t>(count),
                                              kBlockRecords * static_cast<std::size_t>(threads));
    // No bigger than the table needs: a fuzzer stores thousands of tiny tables a second.
    // Left unset: every byte is written before it goes out.
    const auto block =
        std::make_unique_for_overwrite<unsigned char[]>(4 + roundRecords * ClientRecord::kSize);
    PutInt32(block.get(), count);
    std::size_t header = 4;
    for (int first = 0; first < count || header > 0;) {
        const std::size_t records = std::min(roundRecords, static_cast<std::size_t>(count - first));
        unsigned char* out = block.get() + header;
        const int parts = static_cast<int>(
            std::min<std::size_t>(static_cast<std::size_t>(threads), records / kPrefetchRows + 1));
        ForEachPart(records, parts, [&](int, std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                const int row = first + static_cast<int>(i);
                // Ask for a row's texts well before they are due.
                if (i + kPrefetchRows < end) {
                    table.PrefetchRow(row + kPrefetchRows);
                }
                EncodeRow(table, row, out + i * ClientRecord::kSize);
            }
        });
        if (!write({reinterpret_cast<const char*>(block.get()),
                    header + records * ClientRecord::kSize})) {
            return RecordsText(kWriteFailed);
        }
        first += static_cast<int>(records);
        header = 0;
    }
    return std::nullopt;
}

ClientFileError LoadClients(ClientArchive& archive, ClientTable& table, LoadFailure* failure,
                            std::string_view fileName) {
    if (failure != nullptr) {
        *failure = {};
    }

    unsigned char countBytes[4] = {};
    const std::int64_t got = ReadFully(archive, countBytes, 4);
    if (got < 0) {
        return RecordsText(kReadFailed);
    }
    if (got > 0 && got < 4) {
        return NotClientFile(failure, Short());
    }
    if (got == 4 && IsClientFile2Start(countBytes)) {
        return LoadClients2(archive, table, fileName);
    }
    ClientTable loaded;
    const std::int32_t count = GetInt32(countBytes);
    if (count < 0) {
        return NotClientFile(failure, Negative(count));
    }
    // The records read: the count, or the whole ones of a file cut short.
    std::int64_t wanted = count;
    std::size_t expected = static_cast<std::size_t>(count);
    if (const auto remaining = archive.Remaining()) {
        const std::uint64_t held = *remaining / ClientRecord::kSize;
        if (held < expected) {
            if (failure == nullptr || !IsCutShort(count, static_cast<std::int64_t>(held))) {
                return Shorter(failure, count, static_cast<std::int64_t>(held));
            }
            wanted = static_cast<std::int64_t>(held);
            expected = static_cast<std::size_t>(held);
        }
    } else {
        expected = std::min(expected, kBlockRecords); // unknown size: grow only with the data
    }
    // Room for the clients added after the load, so that the first of them does not move every
    // row; the room is address space only until rows reach it.
    loaded.ReserveRows(expected + expected / 8);

    // A big file is read and decoded a round of blocks at a time, by one thread a block.
    const int threads = std::clamp(static_cast<int>(expected / kBlockRecords), 1, WorkerCount());
    const std::size_t roundRecords = threads > 1 ? kBlockRecords * static_cast<std::size_t>(threads)
                                                 : std::min(expected, kReadBlockRecords);
    const auto block =
        std::make_unique_for_overwrite<unsigned char[]>(roundRecords * ClientRecord::kSize);
    std::int64_t done = 0;
    while (done < wanted) {
        const std::size_t want = static_cast<std::size_t>(
            std::min<std::int64_t>(wanted - done, static_cast<std::int64_t>(roundRecords)));
        const std::int64_t bytes = threads > 1 && archive.CanReadAhead()
                                       ? ReadRoundAhead(archive, done, want, threads, block.get())
                                       : ReadRound(archive, want, block.get());
        if (bytes < 0) {
            return RecordsText(kReadFailed);
        }
        const std::size_t records = static_cast<std::size_t>(bytes) / ClientRecord::kSize;
        if (threads > 1) {
            loaded.AppendRows(records, threads, [&](std::size_t i, ClientTable::CellScratch& s) {
                return ImageCells(block.get() + i * ClientRecord::kSize, s);
            });
        } else {
            for (std::size_t i = 0; i < records; ++i) {
                AppendImageRow(loaded, block.get() + i * ClientRecord::kSize);
            }
        }
        done += static_cast<std::int64_t>(records);
        if (records < want) {
            break; // the file ends here, sooner than it said or than it was
        }
    }
    if (done < count) {
        if (failure != nullptr && IsCutShort(count, done)) {
            table.ReplaceWith(loaded);
        }
        return Shorter(failure, count, done);
    }

    table.ReplaceWith(loaded);
    return std::nullopt;
}

ClientFileError CheckClientFile(std::uint64_t size, std::int32_t promised) {
    if (size == 0) {
        return std::nullopt; // as a load reads it: no clients
    }
    if (size < 4) {
        return Short();
    }
    if (promised < 0) {
        return Negative(promised);
    }
    const std::uint64_t held = (size - 4) / ClientRecord::kSize;
    if (held < static_cast<std::uint64_t>(promised)) {
        return Damaged(promised, static_cast<std::int64_t>(held));
    }
    return std::nullopt;
}

ClientFileError ViewClientImage(std::string_view file, const unsigned char*& records,
                                std::size_t& count) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    records = bytes;
    count = 0;
    const std::int32_t promised = file.size() >= 4 ? GetInt32(bytes) : 0;
    if (ClientFileError error = CheckClientFile(file.size(), promised)) {
        return error;
    }
    if (!file.empty()) {
        records = bytes + 4;
        count = static_cast<std::size_t>(promised);
    }
    return std::nullopt;
}
