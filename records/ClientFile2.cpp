// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientFile2.h"

#include "ClientArchive.h"
#include "ClientRecord.h"
#include "ClientTable.h"
#include "ClientWorkers.h"
#include "ContentChecksum.h"
#include "Requisites.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kTextCells = 5; // the cells after the number
constexpr std::size_t kRowsPerThread = 32768;
// A load's round is checked and copied by a thread per this many rows, as format 1's blocks are.
constexpr std::size_t kLoadRowsPerThread = 4096;
// How many rows ahead a save asks for the texts it is about to read.
constexpr std::size_t kPrefetchRows = 16;
// Entries a save encodes and writes at a time.
constexpr std::size_t kEntryRoundRows = 1 << 16;
// Reads stay small, as the format-1 loader's do: they copy out of the page cache fastest.
constexpr std::size_t kReadPiece = 64 * 1024;

const char kWriteFailed[] = QT_TRANSLATE_NOOP("records", "Не удалось записать файл клиентов.");
const char kReadFailed[] = QT_TRANSLATE_NOOP("records", "Не удалось прочитать файл клиентов.");
Message BadHeader() {
    return DamagedFile(
        RecordsText(QT_TRANSLATE_NOOP("records", "его заголовок (формат 2) испорчен.")));
}

Message WrongSize(std::uint64_t promised, std::uint64_t held) {
    return DamagedFile(RecordsText(
        QT_TRANSLATE_NOOP("records", "по заголовку в нём %1 байт после заголовка, а на деле %2."),
        promised, held));
}

Message BadRow(std::size_t row) {
    return DamagedFile(
        RecordsText(QT_TRANSLATE_NOOP("records", "клиент %1 записан неверно."), row + 1));
}

void Put32(unsigned char* out, std::uint32_t value) {
    PutInt32(out, static_cast<std::int32_t>(value));
}

std::uint32_t Get32(const unsigned char* in) {
    return static_cast<std::uint32_t>(GetInt32(in));
}

void Put64(unsigned char* out, std::uint64_t value) {
    Put32(out, static_cast<std::uint32_t>(value));
    Put32(out + 4, static_cast<std::uint32_t>(value >> 32));
}

std::uint64_t Get64(const unsigned char* in) {
    return Get32(in) | (std::uint64_t{Get32(in + 4)} << 32);
}

bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether the texts of a row (name, postal details, account, date, БИК) are what a format-2
// table can hold.
bool IsValidTexts(std::string_view name, std::string_view postal, std::string_view account,
                  std::string_view date, std::string_view bik) {
    // An empty view may have no data at all, which memchr must not be given.
    const auto noZero = [](std::string_view text) {
        return text.empty() || std::memchr(text.data(), 0, text.size()) == nullptr;
    };
    return noZero(name) && noZero(postal) && account.size() <= 20 && AllDigits(account) &&
           IsStoredDate(date) && (bik.empty() || (bik.size() == 9 && AllDigits(bik)));
}

bool IsValidRow(const ClientTable::Cells& cells) {
    return IsValidTexts(cells[1], cells[2], cells[3], cells[4], cells[5]);
}

// Small reads copy out of the page cache fastest, as the format-1 loader found.
std::int64_t ReadPieces(ClientArchive& archive, unsigned char* data, std::size_t size) {
    return ReadFully(archive, data, size, kReadPiece);
}

// Reads exactly size bytes into out (resized to them) and adds them to the checksum; a stream of
// unknown length is taken in growing steps, so that a header's promise alone allocates nothing.
ClientFileError ReadExactly(ClientArchive& archive, std::uint64_t size,
                            std::vector<unsigned char>& out, ContentHasher* hasher,
                            std::uint64_t promised) {
    const bool known = archive.Remaining().has_value();
    std::uint64_t done = 0;
    out.clear();
    while (done < size) {
        const std::uint64_t step =
            known ? size - done : std::min(size - done, std::max<std::uint64_t>(done, 1u << 20));
        out.resize(static_cast<std::size_t>(done + step));
        const std::int64_t got =
            ReadPieces(archive, out.data() + done, static_cast<std::size_t>(step));
        if (got < 0) {
            return RecordsText(kReadFailed);
        }
        done += static_cast<std::uint64_t>(got);
        if (static_cast<std::uint64_t>(got) < step) {
            return WrongSize(promised, done);
        }
    }
    if (hasher != nullptr) {
        hasher->Add(out.data(), out.size());
    }
    return std::nullopt;
}

// Rows whose texts a load reads, checks and appends at a time: big enough for every thread to
// have its share, small enough that the texts are still in the cache when they are copied.
std::size_t RoundEnd(const std::vector<std::uint64_t>& starts, std::size_t first) {
    constexpr std::uint64_t kRoundBytes = std::uint64_t{16} << 20;
    const auto end = std::upper_bound(starts.begin() + static_cast<std::ptrdiff_t>(first) + 1,
                                      starts.end(), starts[first] + kRoundBytes);
    return std::max(first + 1, static_cast<std::size_t>(end - starts.begin()) - 1);
}

} // namespace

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
        return std::clamp(static_cast<int>(rows / kLoadRowsPerThread), 1, threads);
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

ClientFileError LoadClients2(ClientArchive& archive, ClientTable& table,
                             std::string_view fileName) {
    unsigned char header[ClientFile2::kHeaderSize];
    std::memcpy(header, ClientFile2::kSignature, 4);
    const std::int64_t got = ReadPieces(archive, header + 4, sizeof(header) - 4);
    if (got < 0) {
        return RecordsText(kReadFailed);
    }
    if (static_cast<std::size_t>(got) < sizeof(header) - 4 ||
        std::memcmp(header, ClientFile2::kSignature, sizeof(ClientFile2::kSignature)) != 0) {
        return BadHeader();
    }
    const std::uint32_t version = Get32(header + 8);
    if (version > ClientFile2::kVersion) {
        if (fileName.empty()) {
            return RecordsText(QT_TRANSLATE_NOOP("records",
                                                 "Файл клиентов записан более новой версией Quendo "
                                                 "(формат 2, версия %1) и не может быть открыт "
                                                 "этой версией."),
                               version);
        }
        return RecordsText(QT_TRANSLATE_NOOP("records",
                                             "Файл «%1» записан более новой версией Quendo (формат "
                                             "2, версия %2) и не может быть открыт этой версией."),
                           fileName, version);
    }
    const std::uint32_t count = Get32(header + 12);
    const std::uint64_t textBytes = Get64(header + 16);
    if (version == 0 || count > INT_MAX || Get64(header + 24) != 0 ||
        textBytes > std::uint64_t{count} * kTextCells * kLongTextLimit) {
        return BadHeader();
    }
    const std::uint64_t entryBytes = std::uint64_t{count} * ClientFile2::kEntrySize;
    const std::uint64_t bodySize = entryBytes + textBytes + ClientFile2::kTrailerSize;
    if (const auto remaining = archive.Remaining(); remaining && *remaining != bodySize) {
        return WrongSize(bodySize, *remaining);
    }
    ContentHasher hasher;
    hasher.Add(header, sizeof(header));
    std::vector<unsigned char> entries;
    if (ClientFileError error = ReadExactly(archive, entryBytes, entries, &hasher, bodySize)) {
        return error;
    }
    // Where each client's texts start; their lengths must add up to the texts there are.
    std::vector<std::uint64_t> starts(std::size_t{count} + 1, 0);
    for (std::size_t row = 0; row < count; ++row) {
        const unsigned char* entry = entries.data() + row * ClientFile2::kEntrySize;
        if (entry[9] != 0 || entry[10] != 0 || entry[11] != 0) {
            return BadRow(row);
        }
        starts[row + 1] = starts[row] + entry[4] + entry[5] + entry[6] + entry[7] + entry[8];
    }
    if (starts[count] != textBytes) {
        return BadHeader();
    }
    ClientTable loaded;
    loaded.SetFormat(ClientFormat::Two);
    loaded.ReserveRows(count + count / 8);
    // The texts a round at a time: read, added to the checksum, checked, appended.
    std::vector<unsigned char> texts;
    for (std::size_t first = 0; first < count;) {
        const std::size_t end = RoundEnd(starts, first);
        if (ClientFileError error =
                ReadExactly(archive, starts[end] - starts[first], texts, nullptr, bodySize)) {
            return error;
        }
        const auto cellsOf = [&](std::size_t i, ClientTable::CellScratch& scratch) {
            const std::size_t row = first + i;
            const unsigned char* entry = entries.data() + row * ClientFile2::kEntrySize;
            ClientTable::Cells cells;
            NumberBuffer number;
            const std::string_view shown = FormatNumber(GetInt32(entry), number);
            std::memcpy(scratch.data(), shown.data(), shown.size());
            cells[0] = std::string_view(scratch.data(), shown.size());
            const char* at =
                reinterpret_cast<const char*>(texts.data()) + (starts[row] - starts[first]);
            for (int cell = 1; cell <= kTextCells; ++cell) {
                cells[cell] = std::string_view(at, entry[3 + cell]);
                at += entry[3 + cell];
            }
            return cells;
        };
        const std::size_t rows = end - first;
        const int threads =
            std::clamp(static_cast<int>(rows / kLoadRowsPerThread), 1, WorkerCount());
        std::vector<std::size_t> firstBad(static_cast<std::size_t>(threads), rows);
        // One more job adds the texts to the checksum while the others check them.
        RunInParallel(threads + 1, [&](int part) {
            if (part == threads) {
                hasher.Add(texts.data(), texts.size());
                return;
            }
            const std::size_t begin = rows * static_cast<std::size_t>(part) / threads;
            const std::size_t stop = rows * static_cast<std::size_t>(part + 1) / threads;
            for (std::size_t i = begin; i < stop && firstBad[part] == rows; ++i) {
                const unsigned char* entry = entries.data() + (first + i) * ClientFile2::kEntrySize;
                std::array<std::string_view, kTextCells> cells;
                const char* at = reinterpret_cast<const char*>(texts.data()) +
                                 (starts[first + i] - starts[first]);
                for (int cell = 0; cell < kTextCells; ++cell) {
                    cells[cell] = std::string_view(at, entry[4 + cell]);
                    at += entry[4 + cell];
                }
                if (!IsValidTexts(cells[0], cells[1], cells[2], cells[3], cells[4])) {
                    firstBad[part] = i;
                }
            }
        });
        if (const std::size_t bad = *std::min_element(firstBad.begin(), firstBad.end());
            bad < rows) {
            return BadRow(first + bad);
        }
        loaded.AppendRows(rows, threads, cellsOf);
        first = end;
    }
    std::vector<unsigned char> trailer;
    if (ClientFileError error =
            ReadExactly(archive, ClientFile2::kTrailerSize, trailer, nullptr, bodySize)) {
        return error;
    }
    unsigned char extra = 0;
    const std::int64_t more = archive.Read(&extra, 1);
    if (more < 0) {
        return RecordsText(kReadFailed);
    }
    if (more > 0) {
        return DamagedFile(RecordsText(
            QT_TRANSLATE_NOOP("records", "после контрольной суммы в нём есть лишние байты.")));
    }
    if (hasher.Result() != Get64(trailer.data())) {
        return DamagedFile(RecordsText(
            QT_TRANSLATE_NOOP("records", "его содержимое не сходится с контрольной суммой.")));
    }
    table.ReplaceWith(loaded);
    return std::nullopt;
}
