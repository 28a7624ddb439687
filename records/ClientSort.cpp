#include "ClientSort.h"

#include "ClientCompare.h"
#include "ClientPrefetch.h"
#include "ClientRecord.h"
#include "ClientTable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

bool IsNumericColumn(int column) {
    return column == 0 || column == 3 || column == 4;
}

// A numeric key: the value offset to unsigned order above the row, so that keys are distinct
// and their plain order is the stable order of the values.
std::uint64_t NumberKey(std::string_view cell, int row) {
    const auto value = static_cast<std::uint32_t>(TextToNumber(cell)) ^ 0x80000000u;
    return (std::uint64_t{value} << 32) | static_cast<std::uint32_t>(row);
}

// Stable least-significant-digit radix sort on the upper 32 bits, 11 bits a pass; a pass whose
// digit is the same for every key is skipped.
void RadixSortByValue(std::vector<std::uint64_t>& keys) {
    constexpr int kBits = 11;
    constexpr std::size_t kBuckets = std::size_t{1} << kBits;
    std::vector<std::uint64_t> scratch(keys.size());
    for (int shift = 32; shift < 64; shift += kBits) {
        std::array<std::size_t, kBuckets> start{};
        for (const std::uint64_t key : keys) {
            ++start[(key >> shift) & (kBuckets - 1)];
        }
        if (std::find(start.begin(), start.end(), keys.size()) != start.end()) {
            continue;
        }
        std::size_t sum = 0;
        for (std::size_t& bucket : start) {
            sum += std::exchange(bucket, sum);
        }
        for (const std::uint64_t key : keys) {
            scratch[start[(key >> shift) & (kBuckets - 1)]++] = key;
        }
        keys.swap(scratch);
    }
}

std::vector<int> SortNumbers(const ClientTable& table, int column, std::vector<char>& movesDown) {
    const int count = table.GetRowCount();
    std::vector<std::uint64_t> keys(count);
    for (int row = 0; row < count; ++row) {
        keys[row] = NumberKey(table.CellView(row, column), row);
    }
    // A row travels down exactly when a strictly smaller value lies somewhere below it.
    std::uint64_t smallest = keys.back() >> 32;
    for (int row = count - 2; row >= 0; --row) {
        const std::uint64_t value = keys[row] >> 32;
        movesDown[row] = smallest < value;
        smallest = std::min(smallest, value);
    }
    RadixSortByValue(keys);
    std::vector<int> order(count);
    for (int i = 0; i < count; ++i) {
        order[i] = static_cast<int>(keys[i] & 0xFFFFFFFFu);
    }
    return order;
}

// A text key compares sixteen folded bytes at a time from some depth into the text. Texts that
// tie on those bytes and both go on are then sorted among themselves by the next sixteen.
struct TextKey {
    std::uint64_t high; // the first eight folded bytes, big-endian, zero past the end of the text
    std::uint64_t low;  // the next eight
    std::uint64_t tie;  // the bytes left from the depth, at most kGoesOn, above the row
    const char* text;
    std::size_t size;
};

constexpr std::size_t kChunkBytes = 16;
constexpr std::uint64_t kGoesOn = kChunkBytes + 1; // more bytes left than one chunk holds
constexpr std::size_t kFetchAhead = 8;

std::uint64_t FoldedBytes(const char* text, std::size_t left) {
    std::uint64_t bytes = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        const unsigned char byte = i < left ? FoldAscii(static_cast<unsigned char>(text[i])) : 0;
        bytes = (bytes << 8) | byte;
    }
    return bytes;
}

void SetChunk(TextKey& key, std::size_t depth) {
    const std::size_t left = key.size > depth ? key.size - depth : 0;
    key.high = left > 0 ? FoldedBytes(key.text + depth, left) : 0;
    key.low = left > 8 ? FoldedBytes(key.text + depth + 8, left - 8) : 0;
    key.tie = (std::min<std::uint64_t>(left, kGoesOn) << 32) | (key.tie & 0xFFFFFFFFu);
}

bool TextKeyLess(const TextKey& a, const TextKey& b) {
    if (a.high != b.high) {
        return a.high < b.high;
    }
    return a.low != b.low ? a.low < b.low : a.tie < b.tie;
}

std::vector<int> SortTexts(const ClientTable& table, int column, std::vector<char>& movesDown) {
    const int count = table.GetRowCount();
    std::vector<TextKey> keys(count);
    for (int row = 0; row < count; ++row) {
        const std::string_view cell = table.CellView(row, column);
        keys[row] = TextKey{0, 0, static_cast<std::uint32_t>(row), cell.data(), cell.size()};
    }
    std::string_view smallest(keys.back().text, keys.back().size);
    for (int row = count - 2; row >= 0; --row) {
        const std::string_view cell(keys[row].text, keys[row].size);
        movesDown[row] = CompareCaseless(smallest, cell) < 0;
        if (!movesDown[row]) {
            smallest = cell;
        }
    }

    // Level by level: every range of keys that tied so far gets its next chunk, then is sorted.
    struct Range {
        std::size_t begin;
        std::size_t end;
    };
    std::vector<Range> ranges{{0, keys.size()}};
    for (std::size_t depth = 0; !ranges.empty(); depth += kChunkBytes) {
        for (const Range& range : ranges) {
            for (std::size_t i = range.begin; i < range.end; ++i) {
                // The texts of sorted keys lie anywhere in memory; fetch them well ahead.
                if (i + kFetchAhead < range.end) {
                    Prefetch(keys[i + kFetchAhead].text + depth);
                }
                SetChunk(keys[i], depth);
            }
        }
        std::vector<Range> tied;
        for (const Range& range : ranges) {
            const auto first = keys.begin() + static_cast<std::ptrdiff_t>(range.begin);
            std::sort(first, first + static_cast<std::ptrdiff_t>(range.end - range.begin),
                      TextKeyLess);
            for (std::size_t begin = range.begin; begin < range.end;) {
                std::size_t end = begin + 1;
                while (end < range.end && keys[end].high == keys[begin].high &&
                       keys[end].low == keys[begin].low && (keys[end].tie >> 32) == kGoesOn &&
                       (keys[begin].tie >> 32) == kGoesOn) {
                    ++end;
                }
                if (end - begin > 1) {
                    tied.push_back({begin, end});
                }
                begin = end;
            }
        }
        ranges = std::move(tied);
    }
    std::vector<int> order(count);
    for (int i = 0; i < count; ++i) {
        order[i] = static_cast<int>(keys[i].tie & 0xFFFFFFFFu);
    }
    return order;
}

// Whether "%d" of the text's value gives the text back; far cheaper than rendering it.
bool IsRenderedNumber(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view digits = text.substr(negative ? 1 : 0);
    if (digits.empty() || digits.size() > 10) {
        return false;
    }
    if (digits[0] == '0') {
        return text.size() == 1;
    }
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return digits.size() < 10 || digits <= (negative ? "2147483648" : "2147483647");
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

} // namespace

void SortByColumn(ClientTable& table, int column) {
    const int count = table.GetRowCount();
    if (column < 0 || column >= ClientTable::kCellCount || count < 2) {
        return; // a column that does not exist reads as empty everywhere: nothing moves
    }
    std::vector<char> movesDown(count, 0);
    const std::vector<int> order = IsNumericColumn(column) ? SortNumbers(table, column, movesDown)
                                                           : SortTexts(table, column, movesDown);
    bool moved = false;
    for (int i = 0; i < count && !moved; ++i) {
        moved = order[i] != i;
    }
    if (!moved) {
        return;
    }
    ClientTable::Batch batch(table);
    for (int row = 0; row < count; ++row) {
        if (movesDown[row]) {
            NormaliseNumbers(table, row);
        }
    }
    table.ReorderRows(order);
}
