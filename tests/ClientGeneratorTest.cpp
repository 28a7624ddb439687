// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientGenerator.h"
#include "ClientArchive.h"
#include "ClientDuplicates.h"
#include "ClientFile.h"
#include "ClientRecord.h"
#include "ClientTable.h"
#include "Cp1251.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks generated client tables from several sides: the rows follow from the seed, they fit the
// record fields, they come back unchanged from the stored file and from the TSV text, and the
// repeats planted among them are found by the duplicate search. Each test fills its own
// ClientTable with AppendGeneratedClients, so no state passes between tests. Rows are compared as
// vectors of cell text, so one unlike cell makes two rows differ.
std::vector<std::string> Cells(const ClientTable& table, int row) {
    std::vector<std::string> cells;
    for (int column = 0; column < ClientTable::kCellCount; ++column) {
        cells.push_back(table.GetCellText(row, column));
    }
    return cells;
}

TEST(ClientGenerator, SameSeedGivesSameClientsAndSmallerCountsArePrefixes) {
    ClientTable large;
    ClientTable small;
    ClientTable other;
    AppendGeneratedClients(large, 2000);
    AppendGeneratedClients(small, 500);
    AppendGeneratedClients(other, 500, kClientSeed + 1);
    ASSERT_EQ(large.GetRowCount(), 2000);
    ASSERT_EQ(small.GetRowCount(), 500);
    int differing = 0;
    for (int row = 0; row < 500; ++row) {
        ASSERT_EQ(Cells(small, row), Cells(large, row)) << row;
        differing += Cells(small, row) != Cells(other, row);
    }
    // Two seeds may give the same client by chance: at least 491 of the 500 rows must differ, so
    // up to 9 may coincide.
    EXPECT_GT(differing, 490);
}

TEST(ClientGenerator, ClientsFitTheirRecordsAndSurviveTheFile) {
    ClientTable table;
    AppendGeneratedClients(table, 20000);
    int cyrillic = 0;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        const std::string name = table.GetCellText(row, 1);
        const std::string postal = table.GetCellText(row, 2);
        ASSERT_FALSE(name.empty()) << row;
        // The text must leave at least one byte of its field free.
        ASSERT_LE(name.size(), ClientRecord::kNameSize - 1) << row;
        ASSERT_LE(postal.size(), ClientRecord::kPostalSize - 1) << row;
        for (const int column : {0, 3, 4}) {
            const std::string cell = table.GetCellText(row, column);
            NumberBuffer buffer;
            // The parsed number must format back to the very same text, so a cell with characters
            // that the parse drops would fail here.
            ASSERT_EQ(FormatNumber(TextToNumber(cell), buffer), cell) << row;
            ASSERT_GE(TextToNumber(cell), 0) << row;
        }
        const int year = TextToNumber(table.CellView(row, 4));
        ASSERT_TRUE(year >= 1991 && year <= 2024) << year;
        for (const auto& text : {name, postal}) {
            // A tab or line break inside a cell would shift the columns or rows of the TSV text.
            ASSERT_EQ(text.find_first_of("\t\n\r\\"), std::string::npos) << row;
        }
        // In Windows-1251 the letters from А to я take 0xC0 to 0xFF. Without the cast a signed
        // char would be negative there and never reach 0xC0. Reading name[0] relies on the check
        // above that the name is not empty.
        cyrillic += static_cast<unsigned char>(name[0]) >= 0xC0;
    }
    EXPECT_GT(cyrillic, table.GetRowCount() * 8 / 10);

    std::string bytes;
    // The result is false on success. The sink returns true to let the writing go on.
    ASSERT_FALSE(StoreClients(table, [&](std::string_view more) {
        bytes.append(more);
        return true;
    }));
    MemoryReader reader(bytes);
    ClientTable loaded;
    ASSERT_FALSE(LoadClients(reader, loaded));
    ASSERT_EQ(loaded.GetRowCount(), table.GetRowCount());
    for (int row = 0; row < table.GetRowCount(); ++row) {
        ASSERT_EQ(Cells(loaded, row), Cells(table, row)) << row;
    }
}

TEST(ClientGenerator, TsvHoldsTheSameClientsInUtf8) {
    ClientTable table;
    AppendGeneratedClients(table, 300);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(WriteClientsTsv(table, file));
    // The position after writing is the length in bytes, so it must be read before the rewind.
    std::string text(static_cast<std::size_t>(std::ftell(file)), '\0');
    // A stream must also be repositioned between writing and reading.
    std::rewind(file);
    ASSERT_EQ(std::fread(text.data(), 1, text.size(), file), text.size());
    std::fclose(file);

    std::istringstream lines(text);
    std::string line;
    int row = 0;
    while (std::getline(lines, line)) {
        std::string expected;
        for (int column = 0; column < ClientTable::kCellCount; ++column) {
            expected += Cp1251ToUtf8(table.CellView(row, column));
            // Tabs stand between cells and not after the last: five cells, four tabs.
            expected += column + 1 < ClientTable::kCellCount ? "\t" : "";
        }
        ASSERT_EQ(line, expected) << row;
        ++row;
    }
    EXPECT_EQ(row, table.GetRowCount());
}

// Each kind of planted repeat is found by its lane, and is no plain copy of its original.
TEST(ClientGenerator, PlantedRepeatsAreFoundByTheirLanes) {
    ClientTable table;
    AppendGeneratedClients(table, 20000);
    const PlantedDuplicates planted = PlantDuplicates(table, 150);
    // Four kinds of 150 repeats on top of 20000 clients: 20000 + 4 * 150 = 20600.
    ASSERT_EQ(table.GetRowCount(), 20600);
    const std::pair<DuplicateLane, const PlantedDuplicates::Pairs*> lanes[] = {
        {DuplicateLane::Number, &planted.number},
        {DuplicateLane::Name, &planted.name},
        {DuplicateLane::Account, &planted.account},
        {DuplicateLane::Similar, &planted.similar},
    };
    for (const auto& [lane, pairs] : lanes) {
        ASSERT_EQ(pairs->size(), 150u);
        const auto groups = FindDuplicates(table, lane);
        ASSERT_TRUE(groups.has_value());
        EXPECT_EQ(PairsFound(*groups, *pairs, table.GetRowCount()), 150) << static_cast<int>(lane);
    }
    int renamed = 0;
    for (const auto& pairs : {planted.name, planted.similar}) {
        for (const auto& [original, repeat] : pairs) {
            renamed += table.GetCellText(original, 1) != table.GetCellText(repeat, 1);
        }
    }
    // Of the 300 pairs looked at, at least 271 must differ in the name's bytes, so up to 29 may
    // share a name.
    EXPECT_GT(renamed, 270);
}

} // namespace
