// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientRecords2.h"

#include "AtomicFile.h"
#include "ClientFile2.h"
#include "ClientPrefetch.h"
#include "ClientRecord.h"
#include "ClientSort.h"
#include "ClientWorkers.h"
#include "ContentChecksum.h"
#include "FileReader.h"
#include "Requisites.h"
#include "UnsetAllocator.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <system_error>
#include <thread>

namespace {

// Sorts a format-2 client file by one column without building a table, then writes it out in the
// new order. ReadSorted loads the whole file into one image, checks it, takes a sort value for
// each row and orders row numbers by it; the image itself does not change. Save then copies
// entries and texts out of that image in the order left in m_order, so it needs a ReadSorted that
// returned true. The image holds the header, fixed-size entries, the texts packed in row order,
// and a checksum trailer.
constexpr std::size_t kTextsAt = ClientFile2::kHeaderSize;
constexpr std::size_t kReadPiece = 64 * 1024;
constexpr std::size_t kBytesPerReader = std::size_t{1} << 20;
constexpr std::size_t kRowsPerThread = 16384;
// A save writes rounds of this many clients' entries or texts, each gathered by the other
// threads while the one before is added to the checksum and written.
constexpr std::size_t kWriteRows = 16384;
// Sorted rows lie scattered over the image, so the loops that follow the sorted order ask for a
// row this many steps before they reach it.
constexpr std::size_t kFetchAhead = 8;

// Rounds down but gives at least one thread: 40000 rows at 16384 per thread make 2, and an empty
// file still makes 1.
int ThreadsFor(std::size_t size, std::size_t perThread) {
    return static_cast<int>(
        std::clamp<std::size_t>(size / perThread, 1, static_cast<std::size_t>(WorkerCount())));
}

std::uint32_t Get32(const unsigned char* in) {
    return static_cast<std::uint32_t>(GetInt32(in));
}

// The low half comes first, as Save writes the trailer.
std::uint64_t Get64(const unsigned char* in) {
    return Get32(in) | (std::uint64_t{Get32(in + 4)} << 32);
}

// Bytes 4 to 8 of an entry are the lengths of its five texts, so a row's texts take at most 5 *
// 255 = 1275 bytes.
std::uint32_t TextBytesOf(const unsigned char* entry) {
    return std::uint32_t{entry[4]} + entry[5] + entry[6] + entry[7] + entry[8];
}

// Expects digits alone and checks nothing. Up to 19 digits fit in 64 bits, and an empty string
// gives 0.
std::uint64_t DigitsValue(std::string_view digits) {
    std::uint64_t value = 0;
    for (const char c : digits) {
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

// The order a table sort gives the cell, as a number: empty first, then the value (a number
// column offset to unsigned order, a date by its day, an account or БИК by its digits, whose
// leading zeros do not count). Only the account's goes past 32 bits.
__extension__ typedef unsigned __int128 Wide;
Wide ValueOf(int column, std::int32_t number, std::string_view cell) {
    if (column == 0) {
        // Flipping the top bit puts negatives below the rest: -1 becomes 0x7FFFFFFF and 0 becomes
        // 0x80000000.
        return static_cast<std::uint32_t>(number) ^ 0x80000000u;
    }
    if (column == 4) {
        return DateKey(cell);
    }
    if (cell.empty()) {
        return 0;
    }
    if (column == 5) {
        return DigitsValue(cell) + 1; // nine digits: within 32 bits, as the other columns
    }
    // Twenty digits can overflow 64 bits, so the last ten are valued apart from those before them.
    // The 1 added to the higher part keeps an account of zeros above an empty cell: "7" gives
    // 10000000007, "0" gives 10000000000, and empty gives 0.
    const std::size_t split = cell.size() > 10 ? cell.size() - 10 : 0;
    return (Wide{DigitsValue(cell.substr(0, split))} + 1) * 10'000'000'000ULL +
           DigitsValue(cell.substr(split));
}

} // namespace

const unsigned char* ClientRecords2::Entry(std::size_t row) const {
    return m_image.get() + kTextsAt + row * ClientFile2::kEntrySize;
}

// m_starts counts from the start of the text block, not of the file, and a row's place must be set
// there before this is called for it.
const unsigned char* ClientRecords2::Texts(std::size_t row) const {
    return m_image.get() + kTextsAt + m_count * ClientFile2::kEntrySize + m_starts[row];
}

// False means the file was not taken, whatever the cause, and no reason is kept. The members may
// then be half filled, so nothing here should be used after a false.
bool ClientRecords2::ReadSorted(const std::string& path, int column) {
    m_image.reset();
    m_count = 0;
    FileReader file;
    if (!Sorts(column) || file.Open(path) != 0 || !file.CanReadAhead()) {
        return false;
    }
    m_size = static_cast<std::size_t>(file.Remaining().value_or(0));
    // Besides refusing a stub or a file of unknown size, this keeps the subtractions of the
    // trailer size below from wrapping.
    if (m_size < ClientFile2::kHeaderSize + ClientFile2::kTrailerSize) {
        return false;
    }
    m_image = ClientRecords::Allocate(m_size);
    // The order matters: CheckHeader sets m_count, which sizes the span of entries, and ReadTexts
    // needs those entries in memory to find where each text lies.
    if (!m_image || !ReadSpan(file, 0, kTextsAt) || !CheckHeader() ||
        !ReadSpan(file, kTextsAt, m_count * ClientFile2::kEntrySize) ||
        !ReadSpan(file, m_size - ClientFile2::kTrailerSize, ClientFile2::kTrailerSize) ||
        !ReadTexts(file, column)) {
        return false;
    }
    // The checksum is one thread's work: it runs beside the sort, on a thread of its own (the
    // pool's threads all sort).
    const std::size_t content = m_size - ClientFile2::kTrailerSize;
    bool summed = false;
    // Can run during the sort because both only read the image or leave it alone: Sort writes
    // m_order and m_accountHigh.
    const auto sum = [&] {
        summed = ContentChecksum(m_image.get(), content) == Get64(m_image.get() + content);
    };
    std::thread summer;
    try {
        summer = std::thread(sum);
    } catch (const std::system_error&) {
        // With no thread to be had, the sum is taken here before the sort, with the same result.
        sum();
    }
    Sort();
    // The join must come before summed is read, and before summer is destroyed, since destroying a
    // joinable thread ends the program.
    if (summer.joinable()) {
        summer.join();
    }
    return summed;
}

// Each part reads its own stretch of the file to the same offset in the image, so the parts never
// write over each other. The flags are chars, as neighbouring elements of a vector of bool cannot
// be set from different threads.
bool ClientRecords2::ReadSpan(FileReader& file, std::size_t offset, std::size_t size) {
    // The file may shrink while it is read: any gap, and it is left to a load to say so.
    std::vector<char> whole(static_cast<std::size_t>(ThreadsFor(size, kBytesPerReader)), 0);
    ForEachPart(
        size, static_cast<int>(whole.size()), [&](int part, std::size_t begin, std::size_t end) {
            const std::int64_t got = ReadAheadFully(
                file, offset + begin, m_image.get() + offset + begin, end - begin, kReadPiece);
            whole[part] = got == static_cast<std::int64_t>(end - begin);
        });
    return std::find(whole.begin(), whole.end(), 0) == whole.end();
}

// The count is held to INT_MAX so that a row number fits the low 32 bits of an m_order key.
// m_count is set only once all the checks pass.
bool ClientRecords2::CheckHeader() {
    const unsigned char* header = m_image.get();
    const std::uint32_t count = Get32(header + 12);
    m_textBytes = Get64(header + 16);
    if (std::memcmp(header, ClientFile2::kSignature, sizeof(ClientFile2::kSignature)) != 0 ||
        Get32(header + 8) != ClientFile2::kVersion || count > INT_MAX || Get64(header + 24) != 0 ||
        m_size != kTextsAt + std::uint64_t{count} * ClientFile2::kEntrySize + m_textBytes +
                      ClientFile2::kTrailerSize) {
        return false;
    }
    m_count = count;
    return true;
}

bool ClientRecords2::ReadTexts(FileReader& file, int column) {
    // The texts' places a part at a time: each part's sum, then each row's place from its part's.
    const int parts = ThreadsFor(m_count, kRowsPerThread);
    std::vector<std::uint64_t> partStart(static_cast<std::size_t>(parts) + 1, 0);
    ForEachPart(m_count, parts, [&](int part, std::size_t begin, std::size_t end) {
        std::uint64_t sum = 0;
        for (std::size_t row = begin; row < end; ++row) {
            sum += TextBytesOf(Entry(row));
        }
        // Stored one slot up, so that the running sum below turns it into starts: parts of 100, 50
        // and 70 bytes give 0, 100, 150, 220, and part 1 owns texts [100, 150).
        partStart[part + 1] = sum;
    });
    for (int part = 0; part < parts; ++part) {
        partStart[part + 1] += partStart[part];
    }
    // The lengths in the entries must add up to the header's text size, or the rows' places would
    // not match the text block.
    if (partStart.back() != m_textBytes) {
        return false;
    }
    m_starts.resize(m_count);
    m_order.resize(m_count);
    // Left empty for other columns, which is how Sort knows that one pass will do.
    m_accountHigh.resize(column == 3 ? m_count : 0);
    const std::size_t textsAt = kTextsAt + m_count * ClientFile2::kEntrySize;
    // Each part reads its rows' texts a piece at a time and checks and takes the values of the
    // rows a piece completes while they are still in the cache.
    std::vector<char> good(static_cast<std::size_t>(parts), 0);
    // Must split the rows just as the summing pass did, with the same count and parts, since
    // partStart[part] belongs to that split.
    ForEachPart(m_count, parts, [&](int part, std::size_t begin, std::size_t end) {
        const std::uint64_t first = partStart[part];
        const std::uint64_t last = partStart[part + 1];
        std::uint64_t read = first;
        std::uint64_t start = first;
        for (std::size_t row = begin; row < end;) {
            // No bytes are left to read when the remaining rows have empty texts; the inner loop
            // then takes them without a read.
            const auto piece =
                static_cast<std::size_t>(std::min<std::uint64_t>(last - read, kReadPiece));
            if (piece > 0) {
                if (ReadAheadFully(file, textsAt + read, m_image.get() + textsAt + read, piece,
                                   piece) != static_cast<std::int64_t>(piece)) {
                    return;
                }
                read += piece;
            }
            // A row that crosses the end of a piece waits for the next one: 100 bytes starting at
            // 65500 are not complete until more than 65536 are read. As a row is far shorter than
            // a full piece, each pass of the outer loop moves on.
            for (; row < end && start + TextBytesOf(Entry(row)) <= read; ++row) {
                // Set before Take, which finds the row's texts through it.
                m_starts[row] = start;
                start += TextBytesOf(Entry(row));
                if (!Take(row, column)) {
                    return;
                }
            }
        }
        good[part] = 1;
    });
    return std::find(good.begin(), good.end(), 0) == good.end();
}

// Checks one row and stores its sort key; a false fails the whole read. It touches only its own
// row's slots, so parts can call it at once.
bool ClientRecords2::Take(std::size_t row, int column) {
    const unsigned char* entry = Entry(row);
    if ((entry[9] | entry[10] | entry[11]) != 0) {
        return false;
    }
    std::array<std::string_view, 5> cells;
    const char* at = reinterpret_cast<const char*>(Texts(row));
    for (int cell = 0; cell < 5; ++cell) {
        cells[cell] = std::string_view(at, entry[4 + cell]);
        at += entry[4 + cell];
    }
    if (!IsClientFile2Texts(cells[0], cells[1], cells[2], cells[3], cells[4])) {
        return false;
    }
    const Wide value =
        ValueOf(column, GetInt32(entry), column == 0 ? std::string_view() : cells[column - 1]);
    // The value sits above the row number, so equal values keep file order: value 7 in row 5 gives
    // 0x700000005. The shift drops what is above 32 bits, which for an account goes to
    // m_accountHigh.
    m_order[row] = (static_cast<std::uint64_t>(value) << 32) | row;
    if (column == 3) {
        m_accountHigh[row] = static_cast<std::uint64_t>(value >> 32);
    }
    return true;
}

void ClientRecords2::Sort() {
    const int threads = ThreadsFor(m_count, kRowsPerThread);
    // The account's value goes past 32 bits: its higher digits sort in turn, each pass stable,
    // as few as the values need once the smallest is taken from them all.
    int passes = 1;
    if (!m_accountHigh.empty()) {
        // Holds only while m_order is still in file order, so it cannot be used after the first
        // radix sort.
        const auto valueAt = [&](std::size_t row) {
            return (Wide{m_accountHigh[row]} << 32) | (m_order[row] >> 32);
        };
        std::vector<std::array<Wide, 2>> ranges(static_cast<std::size_t>(threads),
                                                {~Wide{0}, Wide{0}});
        ForEachPart(m_count, threads, [&](int part, std::size_t begin, std::size_t end) {
            std::array<Wide, 2> range = {~Wide{0},
                                         Wide{0}}; // the smallest value but empty, the biggest
            for (std::size_t row = begin; row < end; ++row) {
                const Wide value = valueAt(row);
                // Empty cells are left out, or a single one would make the smallest value 0 and
                // save no passes.
                if (value != 0) {
                    range = {std::min(range[0], value), std::max(range[1], value)};
                }
            }
            ranges[part] = range;
        });
        Wide low = ~Wide{0};
        Wide high = 0;
        for (const auto& range : ranges) {
            low = std::min(low, range[0]);
            high = std::max(high, range[1]);
        }
        // The span is also the biggest shifted value, as empty stays 0 and the smallest becomes 1:
        // 0, 500 and 503 turn into 0, 1 and 4. With every cell empty, high stays below low and one
        // pass is enough.
        const Wide span = high >= low ? high - low + 1 : 0;
        passes = span >> 32 == 0 ? 1 : span >> 64 == 0 ? 2 : 3;
        ForEachPart(m_count, threads, [&](int, std::size_t begin, std::size_t end) {
            for (std::size_t row = begin; row < end; ++row) {
                const Wide value = valueAt(row);
                const Wide shifted = value == 0 ? 0 : value - low + 1;
                m_order[row] = (static_cast<std::uint64_t>(shifted) << 32) | row;
                m_accountHigh[row] = static_cast<std::uint64_t>(shifted >> 32);
            }
        });
    }
    RadixSortByValue(m_order, threads);
    for (int shift = 0; shift < 32 * (passes - 1); shift += 32) {
        ForEachPart(m_count, threads, [&](int, std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                const std::uint64_t row = m_order[i] & 0xFFFFFFFFu;
                // m_order is already rearranged while m_accountHigh stays in file order, so the
                // row number is read from the key to find its next 32 bits. Going from low digits
                // to high, the last pass decides and earlier ones settle its ties.
                m_order[i] = ((m_accountHigh[row] >> shift) << 32) | row;
            }
        });
        RadixSortByValue(m_order, threads);
    }
}

ClientFileError ClientRecords2::Save(AtomicFileWriter& writer, const std::string& path) const {
    if (ClientFileError error = writer.Begin(path)) {
        return error;
    }
    const auto rowAt = [&](std::size_t i) { return m_order[i] & 0xFFFFFFFFu; };
    const int threads = ThreadsFor(m_count, kRowsPerThread);
    // Where each client's texts go in the output, in sorted order.
    std::vector<std::uint64_t, UnsetAllocator<std::uint64_t>> out(m_count + 1);
    std::vector<std::uint64_t> partStart(static_cast<std::size_t>(threads) + 1, 0);
    ForEachPart(m_count, threads, [&](int part, std::size_t begin, std::size_t end) {
        std::uint64_t sum = 0;
        for (std::size_t i = begin; i < end; ++i) {
            if (i + kFetchAhead < end) {
                Prefetch(Entry(rowAt(i + kFetchAhead)));
            }
            // Counts from the part's own start for now; the true place is known only once the
            // parts before it are summed, and is added below.
            out[i] = sum;
            sum += TextBytesOf(Entry(rowAt(i)));
        }
        partStart[part + 1] = sum;
    });
    for (int part = 0; part < threads; ++part) {
        partStart[part + 1] += partStart[part];
    }
    ForEachPart(m_count, threads, [&](int part, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            out[i] += partStart[part];
        }
    });
    // One past the last row, so that the last round of texts can take its size as a difference
    // like the others.
    out[m_count] = partStart.back();
    // Rounds: the header, the entries kWriteRows at a time, then the texts likewise.
    const std::size_t entryRounds = (m_count + kWriteRows - 1) / kWriteRows;
    // For 40000 clients there are 7 rounds: 0 is the header, 1 to 3 the entries, 4 to 6 the texts.
    // With no clients only round 0 exists, so rowsOf never divides by zero entryRounds.
    const std::size_t rounds = 1 + 2 * entryRounds;
    const auto rowsOf = [&](std::size_t round) {
        const std::size_t first = ((round - 1) % entryRounds) * kWriteRows;
        return std::pair(first, std::min(m_count, first + kWriteRows));
    };
    const auto bytesOf = [&](std::size_t round) -> std::size_t {
        if (round == 0) {
            return kTextsAt;
        }
        const auto [first, end] = rowsOf(round);
        return round <= entryRounds ? (end - first) * ClientFile2::kEntrySize
                                    : static_cast<std::size_t>(out[end] - out[first]);
    };
    // Fills one part's share of a round. The shares do not overlap, so all parts can fill the same
    // block at once.
    const auto gather = [&](std::size_t round, unsigned char* block, int part, int parts) {
        if (round == 0) {
            if (part == 0) {
                // The header goes out as it was read, since sorting changes neither the count nor
                // the size of the texts.
                std::memcpy(block, m_image.get(), kTextsAt);
            }
            return;
        }
        const auto [first, last] = rowsOf(round);
        const std::size_t end = first + (last - first) * static_cast<std::size_t>(part + 1) / parts;
        for (std::size_t i = first + (last - first) * static_cast<std::size_t>(part) / parts;
             i < end; ++i) {
            const std::size_t row = rowAt(i);
            if (i + kFetchAhead < end) {
                Prefetch(round <= entryRounds ? Entry(rowAt(i + kFetchAhead))
                                              : Texts(rowAt(i + kFetchAhead)));
            }
            if (round <= entryRounds) {
                std::memcpy(block + (i - first) * ClientFile2::kEntrySize, Entry(row),
                            ClientFile2::kEntrySize);
            } else {
                std::memcpy(block + (out[i] - out[first]), Texts(row), TextBytesOf(Entry(row)));
            }
        }
    };
    std::size_t biggest = kTextsAt;
    for (std::size_t round = 1; round < rounds; ++round) {
        biggest = std::max(biggest, bytesOf(round));
    }
    std::vector<unsigned char, UnsetAllocator<unsigned char>> blocks[3];
    for (auto& block : blocks) {
        block.resize(biggest);
    }
    // Three rounds at once: one thread writes a round while another adds the next to the
    // checksum and the others gather the one after.
    ContentHasher hasher;
    // Fills the pipeline before the loop: its first step writes round 0 and sums round 1, so the
    // one must be summed and the other gathered by now.
    gather(0, blocks[0].data(), 0, 1);
    hasher.Add(blocks[0].data(), bytesOf(0));
    if (rounds > 1) {
        RunInParallel(threads, [&](int part) { gather(1, blocks[1].data(), part, threads); });
    }
    for (std::size_t round = 0; round < rounds; ++round) {
        bool written = true;
        // At round 4, block 1 is written, block 2 (round 5) summed and block 0 filled with round
        // 6, its round 3 having been written the step before. All parts must end before the next
        // step, when the blocks change roles.
        RunInParallel(threads + 2, [&](int part) {
            if (part == 0) {
                written = writer.Write(blocks[round % 3].data(), bytesOf(round));
            } else if (part == 1) {
                if (round + 1 < rounds) {
                    hasher.Add(blocks[(round + 1) % 3].data(), bytesOf(round + 1));
                }
            } else if (round + 2 < rounds) {
                gather(round + 2, blocks[(round + 2) % 3].data(), part - 2, threads);
            }
        });
        if (!written) {
            return writer.Failure();
        }
    }
    unsigned char trailer[ClientFile2::kTrailerSize];
    const std::uint64_t checksum = hasher.Result();
    // Low half first, as ReadSorted reads it back; the trailer itself is not part of the sum.
    PutInt32(trailer, static_cast<std::int32_t>(checksum));
    PutInt32(trailer + 4, static_cast<std::int32_t>(checksum >> 32));
    if (!writer.Write(trailer, sizeof(trailer))) {
        return writer.Failure();
    }
    return writer.Commit();
}
