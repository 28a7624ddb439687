// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ClientListModel.h"
#include "ClientColumns.h"
#include "ClientSort.h"
#include "ClientTable.h"
#include "Cp1251.h"
#include "ShellTestSupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Checks a Qt list model against the ClientTable it shows. The fixture passes the table's changes
// to the model's OnTableChange, so a test changes the table and then reads the model or counts its
// signals with QSignalSpy. Meanwhile a QAbstractItemModelTester watches the model, and its
// complaints arrive through the Qt message handler in this list. The fixture empties the list at
// the start and expects it to be still empty at the end. Handler and list belong to the whole
// process, so the fixture puts the earlier handler back.
QStringList g_modelWarnings;

// Qt takes the handler as a plain function pointer, which cannot carry the fixture, hence the
// global list. Messages of other categories are dropped while the handler is installed. The
// category may be null, so it is tested before it is compared.
void CollectModelWarnings(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (context.category != nullptr && QByteArray(context.category) == "qt.modeltest") {
        g_modelWarnings.append(message);
    }
}

// Puts a row with this number back at position, as an undone delete does.
void PutBack(ClientTable& table, int position, std::string_view number) {
    StoredRows rows;
    rows.Add(position, {number, "", "", "", ""}, false);
    table.InsertRows(rows);
}

class ClientListModelTest : public testing::Test {
protected:
    // The handler is installed before the tester is made in the body, so complaints from the
    // tester's first look at the model are collected too.
    ClientListModelTest() : m_previousHandler(qInstallMessageHandler(CollectModelWarnings)) {
        g_modelWarnings.clear();
        m_table.SetObserver(
            [this](const ClientTable::Change& change) { m_model.OnTableChange(change); });
        m_model.SetHeadings(&kClientHeadings);
        // In Warning mode a broken model rule is logged and the test runs on, so the destructor
        // can show the complaints together. The headings are set before this, so the tester starts
        // on a model that already has them.
        m_tester = std::make_unique<QAbstractItemModelTester>(
            &m_model, QAbstractItemModelTester::FailureReportingMode::Warning);
    }

    ~ClientListModelTest() override {
        // The tester goes first, while the handler still collects. The earlier handler is back
        // before the list is judged.
        m_tester.reset();
        qInstallMessageHandler(m_previousHandler);
        EXPECT_TRUE(g_modelWarnings.isEmpty()) << g_modelWarnings.join('\n').toStdString();
    }

    // What the model shows is what the table holds, cell by cell, under the headings given.
    void ExpectMirrorsTable(const std::string& after, const ClientHeadings& headings) {
        // The sizes must agree before the cells are walked. A failed ASSERT leaves just this
        // helper, and the calling test goes on.
        ASSERT_EQ(m_model.rowCount(), m_table.GetRowCount()) << after;
        ASSERT_EQ(m_model.columnCount(), ClientTable::kCellCount) << after;
        for (int column = 0; column < ClientTable::kCellCount; ++column) {
            EXPECT_EQ(m_model.headerData(column, Qt::Horizontal).toString().toStdString(),
                      headings[column])
                << after;
        }
        for (int row = 0; row < m_table.GetRowCount(); ++row) {
            for (int column = 0; column < ClientTable::kCellCount; ++column) {
                // The table holds Windows-1251 bytes and the model gives Unicode text, so both
                // sides are brought to UTF-8.
                ASSERT_EQ(m_model.index(row, column).data().toString().toStdString(),
                          Cp1251ToUtf8(m_table.CellView(row, column)))
                    << after << " at " << row << "," << column;
            }
        }
    }

    ClientTable m_table;
    // Built from m_table, so it must stay declared after it. Members die in reverse order, so the
    // model goes before the table.
    ClientListModel m_model{m_table};
    QtMessageHandler m_previousHandler;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

TEST_F(ClientListModelTest, FollowsEveryKindOfChange) {
    const ClientRows clients = {{"5", "Петров", "Тверь", "300", "20010101"},
                                {"2", "Алексеев", "Омск", "100", "19990505"},
                                {"9", "сидоров", "Пермь", "200", "20051212"},
                                {"2", "Борисов", "Уфа", "400", "19980101"},
                                {"7", "Яковлев", "Сочи", "500", "20100101"}};
    // One change to the table, with a name for failure messages. The steps share one table, so
    // each starts from the rows the step before it left, and moving one changes what the later
    // ones do.
    struct Step {
        const char* name;
        std::function<void(ClientTable&)> apply;
        // The headings then given to the model, as the view does after a New or an open; none:
        // those it had.
        const ClientHeadings* headings = nullptr;
    };
    const Step steps[] = {
        {"append", [&](ClientTable& t) { AddClients(t, clients); }},
        {"insert first", [](ClientTable& t) { PutBack(t, 0, "1"); }},
        {"insert inside", [](ClientTable& t) { PutBack(t, 3, "3"); }},
        {"insert at the end",
         [](ClientTable& t) {
             t.AppendRow({"8", "", "", "", ""});
         }},
        {"set a cell", [](ClientTable& t) { t.SetCellText(2, 1, "\xC8\xE2\xE0\xED\xEE\xE2"); }},
        {"delete inside", [](ClientTable& t) { t.DeleteRows({4}); }},
        {"delete several runs",
         [](ClientTable& t) {
             // By now the numbers are 1, 5, 2, 3, 2, 7, 8, so rows 0, 2 and 4 go: three separate
             // runs in one call, leaving 5, 3, 7, 8.
             t.DeleteRowsWhere([](std::string_view n) { return n == "2" || n == "1"; });
         }},
        {"select", [](ClientTable& t) { t.SelectRow(1); }},
        {"sort by name", [](ClientTable& t) { SortByColumn(t, 1); }},
        {"sort by number", [](ClientTable& t) { SortByColumn(t, 0); }},
        {"emptied, other headings", [](ClientTable& t) { t.DeleteAllRows(); }, &kClientHeadings},
        {"rows again", [&](ClientTable& t) { AddClients(t, clients); }},
        {"emptied in one batch",
         [](ClientTable& t) {
             // The batch closes as the lambda returns, before the step's headings are set and the
             // model is compared.
             ClientTable::Batch batch(t);
             t.DeleteAllRows();
         },
         &kClientHeadings},
        {"replace",
         [&](ClientTable& t) {
             ClientTable loaded;
             AddClients(loaded, clients);
             t.ReplaceWith(loaded);
         },
         &kClientHeadings},
        {"delete all", [](ClientTable& t) { t.DeleteAllRows(); }},
    };
    // Keeps the headings last given to the model, since steps without their own must leave them as
    // they were.
    const ClientHeadings* shown = &kClientHeadings;
    for (const Step& step : steps) {
        step.apply(m_table);
        if (step.headings != nullptr) {
            m_model.SetHeadings(step.headings);
            shown = step.headings;
        }
        ExpectMirrorsTable(step.name, *shown);
    }
}

// Rows removed or put back in many runs at once reach the views as one layout change, and the
// persistent indexes stay on their clients: a kept row's index follows it, a removed row's goes.
TEST_F(ClientListModelTest, ManyRunsAreOneLayoutChangeThatKeepsIndexesOnTheirRows) {
    ClientRows clients;
    for (int i = 0; i < 40; ++i) {
        clients.push_back({std::to_string(i), "x"});
    }
    AddClients(m_table, clients);
    // Matches 0 to 9 and 25: 11 clients in two runs, with kept rows between and after them.
    const auto removed = [](std::string_view number) {
        return number.size() == 1 || number == "25";
    };
    const QPersistentModelIndex gone = m_model.index(3, 1);
    const QPersistentModelIndex kept = m_model.index(30, 2);
    const QPersistentModelIndex firstKept = m_model.index(10, 0);
    // Both spies start after the table is filled, so the appends are not counted.
    QSignalSpy layout(&m_model, &QAbstractItemModel::layoutChanged);
    QSignalSpy rowsGone(&m_model, &QAbstractItemModel::rowsRemoved);
    // Takes the removed rows while Capturing lives. It is declared outside the block because
    // InsertRows needs it afterwards.
    ClientTable::Capture capture;
    {
        ClientTable::Capturing capturing(m_table, capture);
        ASSERT_EQ(m_table.DeleteRowsWhere(removed), 11);
    }
    ExpectMirrorsTable("deleted", kClientHeadings);
    EXPECT_EQ(layout.count(), 1);
    EXPECT_EQ(rowsGone.count(), 0);
    EXPECT_FALSE(gone.isValid());
    ASSERT_TRUE(kept.isValid());
    // Eleven rows above it went, ten at the top and number 25, so row 30 becomes 30 - 11 = 19.
    EXPECT_EQ(kept.row(), 19);
    EXPECT_EQ(kept.column(), 2);
    // The index itself is in column 2, so the client's number is read from its sibling in column
    // 0.
    EXPECT_EQ(kept.sibling(kept.row(), 0).data().toString(), "30");
    EXPECT_EQ(firstKept.row(), 0);

    QSignalSpy rowsBack(&m_model, &QAbstractItemModel::rowsInserted);
    m_table.InsertRows(capture.removed);
    ExpectMirrorsTable("put back", kClientHeadings);
    // The spy keeps a running total: one change for the delete and one for the insert.
    EXPECT_EQ(layout.count(), 2);
    EXPECT_EQ(rowsBack.count(), 0);
    EXPECT_EQ(kept.row(), 30);
    EXPECT_EQ(kept.sibling(kept.row(), 0).data().toString(), "30");
    EXPECT_EQ(firstKept.row(), 10) << "below the rows put back above it";
}

TEST_F(ClientListModelTest, SortIsOneChangeOfAllCells) {
    AddClients(m_table, {{"3", "В"}, {"1", "Б"}, {"2", "А"}});
    QSignalSpy changed(&m_model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&m_model, &QAbstractItemModel::modelReset);
    SortByColumn(m_table, 0);
    // A fatal check, because the signal's arguments are read from changed[0] below.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(changed[0][0].toModelIndex(), m_model.index(0, 0));
    // The signal carries the top left and bottom right cells. With three rows and five columns the
    // last cell is row 2, column 4.
    EXPECT_EQ(changed[0][1].toModelIndex(), m_model.index(2, 4));
    EXPECT_EQ(m_model.index(0, 1).data().toString(), "Б");
}

TEST_F(ClientListModelTest, BatchedResetIsOneReset) {
    AddClients(m_table, {{"1"}, {"2"}});
    QSignalSpy reset(&m_model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&m_model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy headers(&m_model, &QAbstractItemModel::headerDataChanged);
    {
        // Three changes, rows among them that come and go, must reach the views as a single reset
        // once the batch closes.
        ClientTable::Batch batch(m_table);
        m_table.DeleteAllRows();
        m_table.AppendRow({"3", "", "", "", ""});
        m_table.DeleteAllRows();
    }
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(headers.count(), 0);
    EXPECT_EQ(m_model.rowCount(), 0);
    // New headings over the same five columns are a header change, not another reset.
    m_model.SetHeadings(&kClientHeadings);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(headers.count(), 1);
    EXPECT_EQ(m_model.headerData(2, Qt::Horizontal).toString(), "Почтовые реквизиты");
}

TEST_F(ClientListModelTest, ShowsWindows1251AsTextAndNothingIsEditable) {
    // The byte 0xB9 is "№" in Windows-1251. The literal is split after it, as a "1" directly
    // behind would be read as part of the hex escape.
    m_table.AppendRow({"12",
                       "\xC8\xE2\xE0\xED\xEE\xE2 \xB9"
                       "1",
                       "", "", ""});
    const QModelIndex name = m_model.index(0, 1);
    EXPECT_EQ(name.data().toString(), "Иванов №1");
    EXPECT_FALSE(m_model.flags(name).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(m_model.flags(name).testFlag(Qt::ItemIsSelectable));
    EXPECT_FALSE(m_model.setData(name, "x"));
    // The role's value may hold a vertical part as well, so the mask leaves just the horizontal
    // one to compare.
    EXPECT_EQ(m_model.headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
}

} // namespace
