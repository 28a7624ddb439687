// SPDX-License-Identifier: GPL-3.0-or-later
// The format-2 sort straight on a file's entries and texts against the table's load, sort and
// save.
#include "ClientRecords2.h"
#include "AtomicFile.h"
#include "ClientArchive.h"
#include "ClientFile.h"
#include "ClientFile2.h"
#include "ClientSort.h"
#include "ClientTable.h"
#include "RecordsTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Many equal values in every column, empty cells, leading zeros, accounts of every length up to
// 20 digits (past 64 bits), years beside dates of the same year, the extreme numbers.
// With real accounts, every account has 20 digits and they differ in the last twelve: past 32
// bits, short of 64 once the smallest is taken from them.
std::vector<Cells6> Clients(int count, bool realAccounts = false) {
    std::vector<Cells6> rows;
    std::uint32_t seed = 4242;
    const auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    const char* const dates[] = {"",           "2016", "05.06.2016", "01.01.2016",
                                 "31.12.1999", "1999", "29.02.2000", "7"};
    const std::string numbers[] = {std::to_string(INT_MIN), std::to_string(INT_MAX), "-1", "0"};
    for (int i = 0; i < count; ++i) {
        std::string account;
        switch (next() % 6) {
        case 0:
            break;
        case 1:
            account = std::to_string(next() % 1000);
            break;
        case 2:
            account = "000" + std::to_string(next() % 1000);
            break;
        case 3:
            account = "99999999999999999999";
            break;
        default:
            account = std::to_string(next() % 10) + std::to_string(40000 + next() % 8) +
                      std::string(9, '0') + std::to_string(next() % 100000);
        }
        if (realAccounts) {
            account = "40702810" + std::to_string(100000000000ULL + next() % 1000 * 791900000ULL);
        }
        const std::string bik = next() % 3 == 0 ? "" : "0498" + std::to_string(10000 + next() % 3);
        rows.push_back({i % 17 == 0 ? numbers[i % 4] : std::to_string(int(next() % 50) - 25),
                        "name " + std::to_string(i % 13), std::string(i % 40, 'p'), account,
                        dates[next() % 8], bik});
    }
    return rows;
}

std::string Stored2(const std::vector<Cells6>& rows) {
    ClientTable table;
    table.SetFormat(ClientFormat::Two);
    AppendRows6(table, rows);
    std::string bytes;
    EXPECT_EQ(StoreClients(table, StoreInto(bytes)), std::nullopt);
    return bytes;
}

// What loading the bytes into a table, sorting it and storing it gives.
std::string ThroughTable(const std::string& bytes, int column) {
    ClientTable table;
    MemoryReader reader(bytes);
    EXPECT_EQ(LoadClients(reader, table), std::nullopt);
    SortByColumn(table, column);
    std::string stored;
    EXPECT_EQ(StoreClients(table, StoreInto(stored)), std::nullopt);
    return stored;
}

// A folder of this process's own, gone with everything in it at the end of the test.
struct Scratch {
    fs::path dir = fs::path(testing::TempDir()) / ("records2-" + std::to_string(getpid()));
    Scratch() { fs::create_directories(dir); }
    ~Scratch() { fs::remove_all(dir); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // What reading bytes from a file, sorting and saving gives; nothing when it will not sort.
    std::optional<std::string> Sorted(const std::string& bytes, int column) const {
        const fs::path in = dir / "in.qdo";
        const fs::path out = dir / "out.qdo";
        std::ofstream(in, std::ios::binary) << bytes;
        ClientRecords2 records;
        if (!records.ReadSorted(in.string(), column)) {
            return std::nullopt;
        }
        AtomicFileWriter writer;
        EXPECT_EQ(records.Save(writer, out.string()), std::nullopt);
        std::ifstream saved(out, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(saved), {});
    }
};

TEST(ClientRecords2, EverySortedColumnGivesWhatTheTableGives) {
    const Scratch scratch;
    // Small lists, and one big enough for every thread and many rounds of the save.
    for (const auto& [count, realAccounts] : std::vector<std::pair<int, bool>>{
             {0, false}, {1, false}, {2, false}, {300, false}, {70000, false}, {20000, true}}) {
        const std::string bytes = Stored2(Clients(count, realAccounts));
        for (const int column : {0, 3, 4, 5}) {
            EXPECT_EQ(scratch.Sorted(bytes, column), ThroughTable(bytes, column))
                << count << " clients, column " << column;
        }
    }
}

// Whatever a load refuses is left to the load, which then says why; so are the text columns and
// a format-1 file.
TEST(ClientRecords2, WhatALoadRefusesDoesNotSort) {
    const Scratch scratch;
    const std::string good = Stored2(Clients(500));
    std::string badChecksum = good;
    badChecksum[good.size() - 3] ^= 1;
    std::string badText = good;
    badText[badText.size() - 8 - 20] = 'x'; // inside the last client's texts
    SetClientFile2Checksum(badText);
    std::string badEntry = good;
    badEntry[32 + 12 * 7 + 10] = 1; // a reserved byte of the eighth entry
    SetClientFile2Checksum(badEntry);
    std::string laterVersion = good;
    laterVersion[8] = 2;
    SetClientFile2Checksum(laterVersion);
    const std::string cases[] = {badChecksum,          badText,   badEntry, laterVersion,
                                 good.substr(0, 1000), good + "x"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        ClientTable table;
        MemoryReader reader(cases[i]);
        EXPECT_NE(LoadClients(reader, table), std::nullopt) << i;
        EXPECT_EQ(scratch.Sorted(cases[i], 3), std::nullopt) << i;
    }
    EXPECT_EQ(scratch.Sorted(good, 1), std::nullopt);
    EXPECT_EQ(scratch.Sorted(Le32(1) + Record(1, "a", "b", 2, 3), 0), std::nullopt);
    EXPECT_TRUE(scratch.Sorted(good, 4).has_value());
}

} // namespace
