// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientFile2.h"

#include "ClientRecord.h"
#include "ClientTable.h"
#include "ClientWorkers.h"
#include "ContentChecksum.h"
#include "Requisites.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kTextCells = 5; // the cells after the number
constexpr std::size_t kRowsPerThread = 32768;
// A save's round is encoded by a thread per this many rows.
constexpr std::size_t kSaveRowsPerThread = 4096;
// How many rows ahead a save asks for the texts it is about to read.
constexpr std::size_t kPrefetchRows = 16;
// Entries a save encodes and writes at a time.
constexpr std::size_t kEntryRoundRows = 1 << 16;

const char kWriteFailed[] = QT_TRANSLATE_NOOP("records", "Не удалось записать файл клиентов.");
void Put32(unsigned char* out, std::uint32_t value) {
    PutInt32(out, static_cast<std::int32_t>(value));
}

void Put64(unsigned char* out, std::uint64_t value) {
    Put32(out, static_cast<std::uint32_t>(value));
    Put32(out + 4, static_cast<std::uint32_t>(value >> 32));
}

bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsValidRow(const ClientTable::Cells& cells) {
    return IsClientFile2Texts(cells[1], cells[2], cells[3], cells[4], cells[5]);
}

// Rows whose texts a save gathers and writes at a time: big enough for every thread to have its
// share, small enough to stay in the cache until written.
std::size_t RoundEnd(const std::vector<std::uint64_t>& starts, std::size_t first) {
    constexpr std::uint64_t kRoundBytes = std::uint64_t{16} << 20;
    const auto end = std::upper_bound(starts.begin() + static_cast<std::ptrdiff_t>(first) + 1,
                                      starts.end(), starts[first] + kRoundBytes);
    return std::max(first + 1, static_cast<std::size_t>(end - starts.begin()) - 1);
}

} // namespace

bool IsClientFile2Texts(std::string_view name, std::string_view postal, std::string_view account,
                        std::string_view date, std::string_view bik) {
    // An empty view may have no data at all, which memchr must not be given.
    const auto noZero = [](std::string_view text) {
        return text.empty() || std::memchr(text.data(), 0, text.size()) == nullptr;
    };
    return noZero(name) && noZero(postal) && account.size() <= 20 && AllDigits(account) &&
           IsStoredDate(date) && (bik.empty() || (bik.size() == 9 && AllDigits(bik)));
}

bool IsClientFile2Start(const unsigned char* first4) {
    return std::memcmp(first4, ClientFile2::kSignature, 4) == 0;
}

void SetClientFile2Checksum(std::string& image) {
    if (image.size() >= ClientFile2::kHeaderSize + ClientFile2::kTrailerSize) {
        auto* bytes = reinterpret_cast<unsigned char*>(image.data());
        const std::size_t content = image.size() - ClientFile2::kTrailerSize;
        Put64(bytes + content, ContentChecksum(bytes, content));
    }
}

ClientFileError StoreClients2(const ClientTable& table, const ClientFileSink& write) {
    const std::size_t count = static_cast<std::size_t>(table.GetRowCount());
    const int threads = std::clamp(static_cast<int>(count / kRowsPerThread), 1, WorkerCount());
    const auto cellsOf = [&](std::size_t row) {
        ClientTable::Cells cells = table.RowCells(static_cast<int>(row));
        for (int cell = 1; cell <= kTextCells; ++cell) {
            cells[cell] = cells[cell].substr(0, kLongTextLimit); // cut as format 1 cuts
        }
        return cells;
    };
    // The texts' places first, from the row entries alone, so that each round of rows is copied
    // by several threads. After a sort the texts lie anywhere in memory: each pass over them asks
    // for a row's texts well before it is due.
    std::vector<std::uint64_t> starts(count + 1, 0);
    ForEachPart(count, threads, [&](int, std::size_t begin, std::size_t end) {
        for (std::size_t row = begin; row < end; ++row) {
            const ClientTable::Cells cells = cellsOf(row);
            for (int cell = 1; cell <= kTextCells; ++cell) {
                starts[row + 1] += cells[cell].size();
            }
        }
    });
    for (std::size_t row = 0; row < count; ++row) {
        starts[row + 1] += starts[row];
    }
    // Written a round at a time, each round added to the checksum on its way out: a save never
    // holds the whole file in memory.
    ContentHasher hasher;
    const auto put = [&](const unsigned char* data, std::size_t size) {
        hasher.Add(data, size);
        return write(std::string_view(reinterpret_cast<const char*>(data), size));
    };
    unsigned char header[ClientFile2::kHeaderSize] = {};
    std::memcpy(header, ClientFile2::kSignature, sizeof(ClientFile2::kSignature));
    Put32(header + 8, ClientFile2::kVersion);
    Put32(header + 12, static_cast<std::uint32_t>(count));
    Put64(header + 16, starts[count]);
    if (!put(header, sizeof(header))) {
        return RecordsText(kWriteFailed);
    }
    const auto partsFor = [&](std::size_t rows) {
        return std::clamp(static_cast<int>(rows / kSaveRowsPerThread), 1, threads);
    };
    std::vector<unsigned char> block;
    for (std::size_t first = 0; first < count;) {
        const std::size_t rows = std::min<std::size_t>(count - first, kEntryRoundRows);
        block.resize(rows * ClientFile2::kEntrySize);
        ForEachPart(rows, partsFor(rows), [&](int, std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                if (i + kPrefetchRows < end) {
                    table.PrefetchRow(static_cast<int>(first + i + kPrefetchRows));
                }
                const ClientTable::Cells cells = cellsOf(first + i);
                unsigned char* entry = block.data() + i * ClientFile2::kEntrySize;
                PutInt32(entry, TextToNumber(cells[0]));
                for (int cell = 1; cell <= kTextCells; ++cell) {
                    entry[3 + cell] = static_cast<unsigned char>(cells[cell].size());
                }
                entry[9] = entry[10] = entry[11] = 0;
            }
        });
        if (!put(block.data(), block.size())) {
            return RecordsText(kWriteFailed);
        }
        first += rows;
    }
    // A row the format cannot hold is found as its texts go out; the save then fails, and the
    // durable save leaves the file it would have replaced as it was.
    for (std::size_t first = 0; first < count;) {
        const std::size_t end = RoundEnd(starts, first);
        block.resize(static_cast<std::size_t>(starts[end] - starts[first]));
        const int parts = partsFor(end - first);
        std::vector<std::size_t> firstBad(static_cast<std::size_t>(parts), count);
        ForEachPart(end - first, parts, [&](int part, std::size_t begin, std::size_t stop) {
            for (std::size_t i = begin; i < stop; ++i) {
                if (i + kPrefetchRows < stop) {
                    table.PrefetchRow(static_cast<int>(first + i + kPrefetchRows));
                }
                const ClientTable::Cells cells = cellsOf(first + i);
                if (!IsValidRow(cells)) {
                    firstBad[part] = std::min(firstBad[part], first + i);
                }
                unsigned char* at = block.data() + (starts[first + i] - starts[first]);
                for (int cell = 1; cell <= kTextCells; ++cell) {
                    if (!cells[cell].empty()) {
                        std::memcpy(at, cells[cell].data(), cells[cell].size());
                    }
                    at += cells[cell].size();
                }
            }
        });
        if (const std::size_t bad = *std::min_element(firstBad.begin(), firstBad.end());
            bad < count) {
            return RecordsText(
                QT_TRANSLATE_NOOP("records", "Клиента %1 нельзя записать в формате 2."), bad + 1);
        }
        if (!put(block.data(), block.size())) {
            return RecordsText(kWriteFailed);
        }
        first = end;
    }
    unsigned char trailer[ClientFile2::kTrailerSize];
    Put64(trailer, hasher.Result());
    return write(std::string_view(reinterpret_cast<const char*>(trailer), sizeof(trailer)))
               ? std::nullopt
               : ClientFileError(RecordsText(kWriteFailed));
}
