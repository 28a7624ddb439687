// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

using Cells = std::array<std::string, ClientTable::kCellCount>;

// The row count is checked before the cells, because the loops run over the table's rows and index
// the model with them. step serves only as a label in the messages: the callers pass a step
// number, -1 for the final comparison, or a thread count.
void ExpectSame(const ClientTable& table, const std::vector<Cells>& model, int step) {
    ASSERT_EQ(table.GetRowCount(), static_cast<int>(model.size())) << step;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        for (int column = 0; column < ClientTable::kCellCount; ++column) {
            ASSERT_EQ(table.CellView(row, column), model[row][column])
                << "step " << step << " row " << row << " column " << column;
        }
    }
}

// Texts of a few hundred bytes, so that the table's storage fills several blocks and reclaims
// the bytes of deleted and rewritten rows many times over.
std::string Text(std::mt19937& random) {
    // Both ends are included, so empty texts occur. The bytes take all values from 0 to 255, so a
    // text may hold zero bytes and its length must not be found by looking for one.
    const std::size_t length = std::uniform_int_distribution<std::size_t>(0, 600)(random);
    std::string text(length, '\0');
    for (char& c : text) {
        c = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
    }
    return text;
}

// count distinct positions below end, ascending.
std::vector<int> Positions(std::mt19937& random, int count, int end) {
    // Positions are drawn again until they differ, so count must not exceed end, or the loop would
    // not finish. The callers keep to this: a delete asks for at most 3 positions out of 50 or
    // more rows.
    std::vector<int> positions;
    while (static_cast<int>(positions.size()) < count) {
        const int at = std::uniform_int_distribution<int>(0, end - 1)(random);
        if (std::find(positions.begin(), positions.end(), at) == positions.end()) {
            positions.push_back(at);
        }
    }
    std::sort(positions.begin(), positions.end());
    return positions;
}

// Each edit is made both to the table and to a plain vector of rows, and the two are compared now
// and then. An edit that damages another row's text shows up at a later comparison, whose label
// gives the step by which it had happened.
TEST(ClientTableStorage, KeepsEveryTextThroughEditsDeletesAndReclaiming) {
    std::mt19937 random(7);
    ClientTable table;
    std::vector<Cells> model;
    for (int step = 0; step < 40000; ++step) {
        const int count = static_cast<int>(model.size());
        const int row = count == 0 ? 0 : std::uniform_int_distribution<int>(0, count - 1)(random);
        const int column = std::uniform_int_distribution<int>(0, 4)(random);
        // With fewer than 50 rows the step is an append. The other cases can therefore rely on row
        // being valid and on there being enough rows to delete.
        switch (count < 50 ? 0 : std::uniform_int_distribution<int>(0, 5)(random)) {
        case 0: {
            Cells cells{Text(random), Text(random), Text(random), Text(random), Text(random)};
            table.AppendRow({cells[0], cells[1], cells[2], cells[3], cells[4]});
            model.push_back(cells);
            break;
        }
        case 1: {
            // Rows put back between the others, as an undone delete puts them: ascending
            // positions in the table they make.
            StoredRows back;
            const int added = std::uniform_int_distribution<int>(1, 3)(random);
            // Positions are those in the enlarged table, hence count + added. Being ascending,
            // each is within the model when its turn comes: with 50 rows and positions 10 and 51,
            // the first insertion makes 51 rows, and the second goes at the end.
            for (const int at : Positions(random, added, count + added)) {
                const Cells cells{Text(random), Text(random), Text(random), Text(random),
                                  Text(random)};
                back.Add(at, {cells[0], cells[1], cells[2], cells[3], cells[4]}, false);
                model.insert(model.begin() + at, cells);
            }
            table.InsertRows(back);
            break;
        }
        case 2: {
            const std::string text = Text(random);
            table.SetCellText(row, column, text);
            model[row][column] = text;
            break;
        }
        case 3: {
            // The new text is another cell of the same row, read in place.
            const int from = (column + 1) % ClientTable::kCellCount;
            // The argument is a view of the table's own text, so the table has to cope with
            // writing a cell while the source lies in the storage it is changing.
            table.SetCellText(row, column, table.CellView(row, from));
            model[row][column] = model[row][from];
            break;
        }
        case 4: {
            const std::vector<int> rows =
                Positions(random, std::uniform_int_distribution<int>(1, 3)(random), count);
            table.DeleteRows(rows);
            // The model is erased from the last position back, so the earlier positions still
            // hold: for 2 and 5, erasing 2 first would move the row meant by 5 to 4.
            for (auto at = rows.rbegin(); at != rows.rend(); ++at) {
                model.erase(model.begin() + *at);
            }
            break;
        }
        case 5: {
            // The byte is copied out, so the test does not depend on a model row that is about to
            // be erased. An empty number gives '\0' here, yet matches refuses empty texts, so rows
            // with empty numbers stay.
            const char first = model[row][0].empty() ? '\0' : model[row][0][0];
            const auto matches = [first](std::string_view number) {
                return !number.empty() && number[0] == first;
            };
            table.DeleteRowsWhere(matches);
            std::erase_if(model, [&](const Cells& cells) { return matches(cells[0]); });
            break;
        }
        }
        // This runs at step 0 and then every 997 steps, 41 times in all. order[i] is the old
        // position of the row that goes to i, and the model is rebuilt by the same reading.
        if (step % 997 == 0) {
            std::vector<int> order(model.size());
            std::iota(order.begin(), order.end(), 0);
            std::shuffle(order.begin(), order.end(), random);
            table.ReorderRows(order);
            std::vector<Cells> reordered;
            for (const int from : order) {
                reordered.push_back(model[from]);
            }
            model = std::move(reordered);
            ExpectSame(table, model, step);
        }
    }
    ExpectSame(table, model, -1);
}

TEST(ClientTableStorage, MarksStayWithPositionsAndReplaceMovesEverything) {
    ClientTable source;
    for (int i = 0; i < 5000; ++i) {
        source.AppendRow({std::to_string(i), std::string(300, 'x'), "", "", ""});
    }
    // Marks go on rows 0, 3, 6 up to 4998, which are just the 1667 rows the deletion below keeps.
    // So each remaining row must be marked, and row r must hold the number 3r.
    for (int row = 0; row < 5000; row += 3) {
        source.SelectRow(row);
    }
    // Dropping two thirds of the rows reclaims their bytes; the marks must follow their rows.
    source.DeleteRowsWhere(
        [](std::string_view number) { return std::stoi(std::string(number)) % 3 != 0; });
    ASSERT_EQ(source.GetRowCount(), 1667);
    for (int row = 0; row < source.GetRowCount(); ++row) {
        ASSERT_EQ(source.CellView(row, 0), std::to_string(row * 3));
        ASSERT_TRUE(source.IsRowSelected(row)) << row;
    }

    ClientTable target;
    target.AppendRow({"old", "", "", "", ""});
    // The old row of target goes, and source is left empty. The last row, 1666, carries 1666 * 3 =
    // 4998.
    target.ReplaceWith(source);
    EXPECT_EQ(source.GetRowCount(), 0);
    ASSERT_EQ(target.GetRowCount(), 1667);
    EXPECT_EQ(target.CellView(1666, 0), "4998");
    EXPECT_EQ(target.CellView(1666, 1), std::string(300, 'x'));
    // The emptied table is usable again.
    source.AppendRow({"new", "a", "b", "c", "d"});
    EXPECT_EQ(source.CellView(0, 4), "d");
}

// Rows appended at once by several threads land in order, each whole, after the rows there
// were, with one notification for all of them.
TEST(ClientTableStorage, AppendRowsGivesWhatAppendRowGivesOnAnyThreadCount) {
    std::mt19937 random(11);
    std::vector<Cells> model(5000);
    for (Cells& cells : model) {
        for (std::string& cell : cells) {
            cell = std::bernoulli_distribution(0.2)(random) ? "" : Text(random);
        }
    }
    for (const int threads : {1, 3, 8}) {
        ClientTable table;
        table.AppendRow({"first", "", "", "", ""});
        std::vector<ClientTable::Change> changes;
        // The observer is set after the first row is in, so that row's own notification is not
        // counted.
        table.SetObserver([&](const ClientTable::Change& change) { changes.push_back(change); });
        table.AppendRows(model.size() - 1, threads,
                         [&](std::size_t i, ClientTable::CellScratch&) -> ClientTable::Cells {
                             const Cells& cells = model[i + 1];
                             return {cells[0], cells[1], cells[2], cells[3], cells[4]};
                         });
        std::vector<Cells> want = model;
        want[0] = {"first", "", "", "", ""};
        ExpectSame(table, want, threads);
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].kind, ClientTable::ChangeKind::RowsInserted);
        EXPECT_EQ(changes[0].first, 1);
        // The range includes both ends: 4999 new rows after row 0 are 1..4999.
        EXPECT_EQ(changes[0].last, static_cast<int>(model.size()) - 1);
    }
}

} // namespace
