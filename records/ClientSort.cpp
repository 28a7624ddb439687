// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientSort.h"

#include "ClientPrefetch.h"
#include "ClientRecord.h"
#include "ClientTable.h"
#include "ClientWorkers.h"
#include "RequisiteSort.h"
#include "RussianCollation.h"
#include "UnsetAllocator.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

bool IsNumberColumn(int column) {
    return column == 0 || column == 3 || column == 4;
}

namespace {

// Parts of a table smaller than this are not worth a thread of their own.
constexpr int kRowsPerThread = 32768;

// Marks each row that a strictly smaller key lies below, so that the sort moves it down.
// smaller(a, b) compares rows a and b. Each part is scanned from its end, starting from the
// smallest key of the parts below it.
template <typename Smaller>
void MarkTravellers(int count, int threads, std::vector<char>& movesDown, Smaller smaller) {
    // The row holding the smallest key of [begin, end), starting from below; -1 for none.
    const auto scan = [&](std::size_t begin, std::size_t end, int below, bool mark) {
        for (std::size_t row = end; row-- > begin;) {
            const int r = static_cast<int>(row);
            const bool moves = below >= 0 && smaller(below, r);
            if (mark) {
                movesDown[row] = moves;
            }
            if (!moves) {
                below = r;
            }
        }
        return below;
    };
    const auto size = static_cast<std::size_t>(count);
    const auto parts = static_cast<std::size_t>(threads);
    std::vector<int> smallest(parts + 1, -1);
    ForEachPart(size, threads, [&](int part, std::size_t begin, std::size_t end) {
        smallest[part] = scan(begin, end, -1, false);
    });
    for (std::size_t part = parts; part-- > 0;) {
        const int below = smallest[part + 1];
        if (smallest[part] < 0 || (below >= 0 && smaller(below, smallest[part]))) {
            smallest[part] = below;
        }
    }
    // smallest[p] now holds the smallest key from part p down; part p starts from p + 1's.
    ForEachPart(size, threads, [&](int part, std::size_t begin, std::size_t end) {
        scan(begin, end, smallest[part + 1], true);
    });
}

// A numeric key: the value offset to unsigned order above the row, so that keys are distinct
// and their plain order is the stable order of the values.
std::uint64_t NumberKey(std::string_view cell, int row) {
    const auto value = static_cast<std::uint32_t>(TextToNumber(cell)) ^ 0x80000000u;
    return (std::uint64_t{value} << 32) | static_cast<std::uint32_t>(row);
}

} // namespace

// Least-significant-digit radix sort, 11 bits a pass; a pass whose digit is the same for every
// key is skipped. Each part of the keys is counted and scattered by a thread of its own, into
// the places a single pass would have given it.
void RadixSortByValue(std::vector<std::uint64_t>& keys, int threads) {
    constexpr int kBits = 11;
    constexpr std::size_t kBuckets = std::size_t{1} << kBits;
    using Counts = std::array<std::size_t, kBuckets>;
    const std::size_t size = keys.size();
    const auto parts = static_cast<std::size_t>(threads);
    std::vector<std::uint64_t> scratch(size);
    std::vector<Counts> start(parts);
    for (int shift = 32; shift < 64; shift += kBits) {
        const auto digit = [shift](std::uint64_t key) { return (key >> shift) & (kBuckets - 1); };
        ForEachPart(size, threads, [&](int part, std::size_t begin, std::size_t end) {
            Counts& counts = start[part];
            counts.fill(0);
            for (std::size_t i = begin; i < end; ++i) {
                ++counts[digit(keys[i])];
            }
        });
        std::size_t sum = 0;
        bool single = false;
        for (std::size_t bucket = 0; bucket < kBuckets; ++bucket) {
            const std::size_t before = sum;
            for (Counts& counts : start) {
                sum += std::exchange(counts[bucket], sum);
            }
            single = single || sum - before == size;
        }
        if (single) {
            continue;
        }
        ForEachPart(size, threads, [&](int part, std::size_t begin, std::size_t end) {
            Counts& next = start[part];
            for (std::size_t i = begin; i < end; ++i) {
                scratch[next[digit(keys[i])]++] = keys[i];
            }
        });
        keys.swap(scratch);
    }
}

namespace {

std::vector<int> SortNumbers(const ClientTable& table, int column, std::vector<char>& movesDown,
                             int threads) {
    const int count = table.GetRowCount();
    std::vector<std::uint64_t> keys(count);
    ForEachPart(keys.size(), threads, [&](int, std::size_t begin, std::size_t end) {
        for (std::size_t row = begin; row < end; ++row) {
            const int r = static_cast<int>(row);
            keys[row] = NumberKey(table.CellView(r, column), r);
        }
    });
    // A row travels down exactly when a strictly smaller value lies somewhere below it.
    if (!movesDown.empty()) {
        MarkTravellers(count, threads, movesDown,
                       [&](int a, int b) { return (keys[a] >> 32) < (keys[b] >> 32); });
    }
    RadixSortByValue(keys, threads);
    std::vector<int> order(count);
    ForEachPart(keys.size(), threads, [&](int, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            order[i] = static_cast<int>(keys[i] & 0xFFFFFFFFu);
        }
    });
    return order;
}

// A text key compares sixteen level-1 weights at a time from some depth into the text's
// weights. Texts that tie on those weights and both go on are then sorted among themselves by
// the next sixteen; texts whose weights all tie are sorted by the levels beyond.
struct TextKey {
    std::uint64_t high; // the first eight weights, big-endian, zero past the last weight
    std::uint64_t low;  // the next eight
    std::uint64_t tie;  // how many weights the chunk holds, kGoesOn when more follow; the row
    const char* text;
    std::uint32_t size;
    std::uint32_t cursor; // where the next chunk's weights start: the byte, doubled, plus one
                          // when that byte's first weight is in this chunk
    std::string_view Text() const { return {text, size}; }
};

using TextKeys = std::vector<TextKey, UnsetAllocator<TextKey>>;

constexpr std::size_t kChunkWeights = 16;
constexpr std::uint64_t kGoesOn = kChunkWeights + 1;
constexpr std::size_t kFetchAhead = 8;

std::uint64_t BigEndian(const unsigned char* bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

// The next chunk of the key's weights, from where the last one ended.
void SetChunk(TextKey& key) {
    const std::string_view text = key.Text();
    PrimaryCursor cursor{key.cursor >> 1, (key.cursor & 1) != 0};
    unsigned char weights[kChunkWeights] = {};
    const std::size_t taken = TakePrimaryWeights(text, cursor, weights, kChunkWeights);
    key.cursor = cursor.offset << 1 | static_cast<std::uint32_t>(cursor.second);
    const bool goesOn = taken == kChunkWeights && HasPrimaryWeights(text, cursor);
    key.high = BigEndian(weights);
    key.low = BigEndian(weights + 8);
    key.tie = (std::uint64_t{goesOn ? kGoesOn : taken} << 32) | (key.tie & 0xFFFFFFFFu);
}

std::uint32_t RowOf(const TextKey& key) {
    return static_cast<std::uint32_t>(key.tie & 0xFFFFFFFFu);
}

// Keys are distinct (the row decides the last tie), so any correct sort gives the same order.
// An object rather than a function, so that the sorts inline it.
constexpr auto kTextKeyLess = [](const TextKey& a, const TextKey& b) {
    if (a.high != b.high) {
        return a.high < b.high;
    }
    return a.low != b.low ? a.low < b.low : a.tie < b.tie;
};

struct Range {
    std::size_t begin;
    std::size_t end;
};

bool AllTheSameText(const TextKeys& keys, Range range) {
    for (std::size_t i = range.begin + 1; i < range.end; ++i) {
        if (keys[i].Text() != keys[range.begin].Text()) {
            return false;
        }
    }
    return true;
}

// After a range is sorted by a chunk: the runs of keys that tie on it and all go on past it
// go to tied; a run whose level-1 weights have all tied is put in order by the levels beyond,
// then by row, at once.
void SettleTies(TextKeys& keys, Range range, std::vector<Range>& tied) {
    for (std::size_t begin = range.begin; begin < range.end;) {
        std::size_t end = begin + 1;
        while (end < range.end && keys[end].high == keys[begin].high &&
               keys[end].low == keys[begin].low &&
               (keys[end].tie >> 32) == (keys[begin].tie >> 32)) {
            ++end;
        }
        if (end - begin > 1) {
            if ((keys[begin].tie >> 32) == kGoesOn) {
                tied.push_back({begin, end});
            } else if (!AllTheSameText(keys, {begin, end})) { // else the rows' order stands
                const auto first = keys.begin() + static_cast<std::ptrdiff_t>(begin);
                std::sort(first, first + static_cast<std::ptrdiff_t>(end - begin),
                          [](const TextKey& a, const TextKey& b) {
                              const int order = CompareRussianBeyondPrimary(a.Text(), b.Text());
                              return order != 0 ? order < 0 : RowOf(a) < RowOf(b);
                          });
            }
        }
        begin = end;
    }
}

// Level by level: every range of keys that tied so far gets its next chunk, then is sorted.
void SortTiedTexts(TextKeys& keys, std::vector<Range> ranges) {
    while (!ranges.empty()) {
        for (const Range& range : ranges) {
            for (std::size_t i = range.begin; i < range.end; ++i) {
                // The texts of sorted keys lie anywhere in memory; fetch them well ahead.
                if (i + kFetchAhead < range.end) {
                    const TextKey& ahead = keys[i + kFetchAhead];
                    Prefetch(ahead.text + (ahead.cursor >> 1));
                }
                SetChunk(keys[i]);
            }
        }
        std::vector<Range> tied;
        for (const Range& range : ranges) {
            const auto first = keys.begin() + static_cast<std::ptrdiff_t>(range.begin);
            std::sort(first, first + static_cast<std::ptrdiff_t>(range.end - range.begin),
                      kTextKeyLess);
            SettleTies(keys, range, tied);
        }
        ranges = std::move(tied);
    }
}

// Keys go straight into buckets by their first two weights, so that each bucket can be sorted
// on its own, in place: no merge, and no second array of keys.
constexpr int kBucketBits = 16;
using BucketCounts = std::vector<std::uint32_t>;

std::size_t BucketOf(std::string_view cell) {
    PrimaryCursor cursor;
    unsigned char weights[2] = {};
    TakePrimaryWeights(cell, cursor, weights, 2);
    return std::size_t{weights[0]} << 8 | weights[1];
}

} // namespace

std::vector<int> RussianOrder(std::size_t size, int threads,
                              const std::function<std::string_view(std::size_t)>& cellOf) {
    threads = std::clamp(threads, 1, static_cast<int>(std::max<std::size_t>(size, 1)));
    // One thread has one bucket; more share the buckets out, each sorting whole buckets.
    const std::size_t buckets = threads > 1 ? std::size_t{1} << kBucketBits : 1;
    const auto bucketOf = [&](std::string_view cell) { return buckets > 1 ? BucketOf(cell) : 0; };
    std::vector<BucketCounts> next(static_cast<std::size_t>(threads), BucketCounts(buckets));
    ForEachPart(size, threads, [&](int part, std::size_t begin, std::size_t end) {
        BucketCounts& counts = next[static_cast<std::size_t>(part)];
        for (std::size_t row = begin; row < end; ++row) {
            ++counts[bucketOf(cellOf(row))];
        }
    });
    std::vector<std::size_t> bucketStart(buckets + 1);
    std::uint32_t sum = 0;
    for (std::size_t bucket = 0; bucket < buckets; ++bucket) {
        bucketStart[bucket] = sum;
        for (BucketCounts& counts : next) {
            sum += std::exchange(counts[bucket], sum);
        }
    }
    bucketStart[buckets] = sum;
    TextKeys keys(size);
    ForEachPart(size, threads, [&](int part, std::size_t begin, std::size_t end) {
        BucketCounts& counts = next[static_cast<std::size_t>(part)];
        for (std::size_t row = begin; row < end; ++row) {
            const std::string_view cell = cellOf(row);
            TextKey& key = keys[counts[bucketOf(cell)]++];
            key = TextKey{0, 0, row, cell.data(), static_cast<std::uint32_t>(cell.size()), 0};
            SetChunk(key);
        }
    });
    next.clear();

    std::atomic<std::size_t> nextBucket{0};
    RunInParallel(threads, [&](int) {
        for (std::size_t bucket; (bucket = nextBucket++) < buckets;) {
            const Range range{bucketStart[bucket], bucketStart[bucket + 1]};
            if (range.end - range.begin < 2) {
                continue;
            }
            const auto first = keys.begin() + static_cast<std::ptrdiff_t>(range.begin);
            std::sort(first, first + static_cast<std::ptrdiff_t>(range.end - range.begin),
                      kTextKeyLess);
            std::vector<Range> tied;
            SettleTies(keys, range, tied);
            SortTiedTexts(keys, std::move(tied));
        }
    });
    std::vector<int> order(size);
    ForEachPart(keys.size(), threads, [&](int, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            order[i] = static_cast<int>(keys[i].tie & 0xFFFFFFFFu);
        }
    });
    return order;
}

namespace {

std::vector<int> SortTexts(const ClientTable& table, int column, std::vector<char>& movesDown,
                           int threads) {
    const int count = table.GetRowCount();
    const auto cellOf = [&](std::size_t row) {
        return table.CellView(static_cast<int>(row), column);
    };
    if (!movesDown.empty()) {
        MarkTravellers(count, threads, movesDown, [&](int a, int b) {
            return CompareRussian(cellOf(static_cast<std::size_t>(a)),
                                  cellOf(static_cast<std::size_t>(b))) < 0;
        });
    }
    return RussianOrder(static_cast<std::size_t>(count), threads, cellOf);
}

bool HasRenderedNumbers(const ClientTable& table, int row) {
    for (const int column : {0, 3, 4}) {
        if (!IsRenderedNumber(table.CellView(row, column))) {
            return false;
        }
    }
    return true;
}

void NormaliseNumbers(ClientTable& table, int row) {
    for (const int column : {0, 3, 4}) {
        const std::string_view cell = table.CellView(row, column);
        if (!IsRenderedNumber(cell)) {
            NumberBuffer buffer;
            table.SetCellText(row, column, FormatNumber(TextToNumber(cell), buffer));
        }
    }
}

// Finding the few rows whose numbers need rewriting reads every travelling row; only the
// rewriting itself changes the table, one row after another.
void RewriteTravellers(ClientTable& table, const std::vector<char>& movesDown, int threads) {
    const int count = table.GetRowCount();
    std::vector<char> rewrite(count, 0);
    ForEachPart(
        static_cast<std::size_t>(count), threads, [&](int, std::size_t begin, std::size_t end) {
            for (std::size_t row = begin; row < end; ++row) {
                rewrite[row] = movesDown[row] && !HasRenderedNumbers(table, static_cast<int>(row));
            }
        });
    for (int row = 0; row < count; ++row) {
        if (rewrite[row]) {
            NormaliseNumbers(table, row);
        }
    }
}

} // namespace

int SortThreads(int rows) {
    return std::clamp(rows / kRowsPerThread, 1, WorkerCount());
}

void RedoSort(ClientTable& table, const std::vector<int>& order,
              const std::vector<int>& rewritten) {
    ClientTable::Batch batch(table);
    for (const int row : rewritten) {
        NormaliseNumbers(table, row);
    }
    table.ReorderRows(order, SortThreads(table.GetRowCount()));
}

void SortByColumn(ClientTable& table, int column) {
    SortByColumn(table, column, SortThreads(table.GetRowCount()));
}

void SortByColumn(ClientTable& table, int column, int threads) {
    const int count = table.GetRowCount();
    if (column < 0 || column >= table.CellCount() || count < 2) {
        return; // a column that does not exist reads as empty everywhere: nothing moves
    }
    threads = std::clamp(threads, 1, count);
    // Which rows travel down matters only for rewriting their numbers. A format-2 list keeps its
    // cells as they were entered; a table whose numbers are all "%d" texts already, as a loaded
    // file's are, has none to rewrite.
    const bool rewrites = table.Format() != ClientFormat::Two && !table.NumbersRendered();
    std::vector<char> movesDown(rewrites ? count : 0, 0);
    const std::vector<int> order =
        IsRequisiteColumn(table, column) ? SortRequisites(table, column, threads)
        : IsNumberColumn(column)         ? SortNumbers(table, column, movesDown, threads)
                                         : SortTexts(table, column, movesDown, threads);
    bool moved = false;
    for (int i = 0; i < count && !moved; ++i) {
        moved = order[i] != i;
    }
    if (!moved) {
        return;
    }
    ClientTable::Batch batch(table);
    if (rewrites) {
        RewriteTravellers(table, movesDown, threads);
    }
    table.ReorderRows(order, threads);
}
