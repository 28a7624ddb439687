// SPDX-License-Identifier: GPL-3.0-or-later
// A file's count must not make the loader allocate for clients the file cannot hold. This runs
// in an executable of its own because it replaces the global operator new to watch allocations.
#include "ClientArchive.h"
#include "ClientFile.h"
#include "ClientTable.h"
#include "RecordsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>

namespace {

std::size_t g_largestAllocation = 0;

} // namespace

void* operator new(std::size_t size) {
    g_largestAllocation = std::max(g_largestAllocation, size);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

// Hides the stream's size, so the loader cannot check the count up front.
class SizelessReader : public MemoryReader {
public:
    using MemoryReader::MemoryReader;
    std::optional<std::uint64_t> Remaining() const override { return std::nullopt; }
};

// Far below what a hundred million rows would take, well above a working buffer.
constexpr std::size_t kBound = std::size_t{8} << 20;

TEST(LoadAllocation, HugeCountInATinyFileAllocatesNoRows) {
    const std::string record = Record(1, "x", "y", 2, 3);
    for (const std::int32_t count : {100'000'000, 0x7FFFFFFF}) {
        const std::string file = Le32(count) + record;
        for (const bool knownSize : {true, false}) {
            ClientTable table;
            MemoryReader memory(file);
            SizelessReader sizeless(file);
            g_largestAllocation = 0;
            const ClientFileError error =
                LoadClients(knownSize ? static_cast<MemoryReader&>(memory) : sizeless, table);
            EXPECT_LT(g_largestAllocation, kBound) << count << " known size " << knownSize;
            EXPECT_TRUE(error.has_value());
            EXPECT_EQ(table.GetRowCount(), 0);
        }
    }
}

TEST(LoadAllocation, TheWatchSeesLargeAllocations) {
    g_largestAllocation = 0;
    ClientTable table;
    table.ReserveRows(kBound);
    EXPECT_GE(g_largestAllocation, kBound);
}

} // namespace
