#include "ClientFile.h"

#include "ClientArchive.h"
#include "ClientColumns.h"
#include "ClientRecord.h"
#include "ClientTable.h"

#include <algorithm>
#include <cstdint>
#include <vector>

unsigned char g_bJustLoaded = 0;

namespace {

// Records go through the archive in blocks, not one by one: a million small calls cost more
// than the copying itself. Reads stay small enough (63 KiB) for the block to sit in the cache
// while it is decoded; on Linux, reads of 128 KiB and more also copy out of the page cache
// several times slower.
constexpr std::size_t kBlockRecords = 4096;
constexpr std::size_t kReadBlockRecords = 448;
constexpr int kPrefetchRows = 16;

const char kWriteFailed[] = "Не удалось записать файл клиентов.";
const char kReadFailed[] = "Не удалось прочитать файл клиентов.";

// Reads until size bytes have arrived or the stream ends; -1 on a device error.
std::int64_t ReadFully(ClientArchive& archive, unsigned char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const std::int64_t got = archive.Read(data + done, size - done);
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(done);
}

std::string Damaged(std::int64_t promised, std::int64_t held) {
    return "Файл клиентов повреждён: в нём обещано клиентов: " + std::to_string(promised) +
           ", а полностью записано только " + std::to_string(held) + ".";
}

const char kShort[] =
    "Файл клиентов повреждён: он короче четырёх байт, в которых записано число клиентов.";

std::string Negative(std::int32_t count) {
    return "Файл клиентов повреждён: число клиентов в нём отрицательное (" + std::to_string(count) +
           ").";
}

} // namespace

ClientFileError StoreClients(const ClientTable& table, ClientArchive& archive) {
    const int count = table.GetRowCount();
    std::vector<unsigned char> block(4 + kBlockRecords * ClientRecord::kSize);
    PutInt32(block.data(), count);
    std::size_t used = 4;
    for (int row = 0; row < count; ++row) {
        if (used + ClientRecord::kSize > block.size()) {
            if (!archive.Write(block.data(), used)) {
                return kWriteFailed;
            }
            used = 0;
        }
        // Sorted rows lie anywhere in memory; ask for a row's texts well before they are due.
        table.PrefetchRow(row + kPrefetchRows);
        EncodeRow(table, row, block.data() + used);
        used += ClientRecord::kSize;
    }
    if (!archive.Write(block.data(), used)) {
        return kWriteFailed;
    }
    return std::nullopt;
}

ClientFileError LoadClients(ClientArchive& archive, ClientTable& table) {
    ClientTable loaded;
    ResetClientColumns(loaded, kLoadHeadings);

    unsigned char countBytes[4] = {};
    const std::int64_t got = ReadFully(archive, countBytes, 4);
    if (got < 0) {
        return kReadFailed;
    }
    if (got > 0 && got < 4) {
        return kShort;
    }
    const std::int32_t count = GetInt32(countBytes);
    if (count < 0) {
        return Negative(count);
    }
    std::size_t expected = static_cast<std::size_t>(count);
    if (const auto remaining = archive.Remaining()) {
        const std::uint64_t held = *remaining / ClientRecord::kSize;
        if (held < expected) {
            return Damaged(count, static_cast<std::int64_t>(held));
        }
    } else {
        expected = std::min(expected, kBlockRecords); // unknown size: grow only with the data
    }
    loaded.ReserveRows(expected);

    std::vector<unsigned char> block(kReadBlockRecords * ClientRecord::kSize);
    for (std::int64_t done = 0; done < count;) {
        const std::size_t want = static_cast<std::size_t>(
            std::min<std::int64_t>(count - done, static_cast<std::int64_t>(kReadBlockRecords)));
        const std::int64_t bytes = ReadFully(archive, block.data(), want * ClientRecord::kSize);
        if (bytes < 0) {
            return kReadFailed;
        }
        const std::size_t records = static_cast<std::size_t>(bytes) / ClientRecord::kSize;
        for (std::size_t i = 0; i < records; ++i) {
            AppendImageRow(loaded, block.data() + i * ClientRecord::kSize);
        }
        done += static_cast<std::int64_t>(records);
        if (records < want) {
            return Damaged(count, done);
        }
    }

    g_bJustLoaded = 1;
    table.ReplaceWith(loaded);
    return std::nullopt;
}

ClientFileError SerializeClients(ClientArchive& archive, ClientTable& table) {
    return archive.IsStoring() ? StoreClients(table, archive) : LoadClients(archive, table);
}

ClientFileError ViewClientImage(std::string_view file, const unsigned char*& records,
                                std::size_t& count) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    records = bytes;
    count = 0;
    if (file.empty()) {
        return std::nullopt; // as a load reads it: no clients
    }
    if (file.size() < 4) {
        return kShort;
    }
    const std::int32_t promised = GetInt32(bytes);
    if (promised < 0) {
        return Negative(promised);
    }
    const std::size_t held = (file.size() - 4) / ClientRecord::kSize;
    if (held < static_cast<std::size_t>(promised)) {
        return Damaged(promised, static_cast<std::int64_t>(held));
    }
    records = bytes + 4;
    count = static_cast<std::size_t>(promised);
    return std::nullopt;
}
