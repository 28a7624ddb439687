// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientTable.h"
#include "ShellTestSupport.h"
#include "app/MainFrm.h"
#include "app/Quendo.h"
#include "document/QuendoDoc.h"
#include "view/ClientListModel.h"
#include "view/FilterLine.h"
#include "view/QuendoView.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTest>
#include <QUndoStack>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Forty clients; every fourth one's name holds "кот", the filter of the tests below.
ClientRows FortyClients() {
    ClientRows rows;
    for (int i = 0; i < 40; ++i) {
        // The numbers start at 100, so client "105" is row 5. The names with "кот" are those of
        // rows 0, 4, 8 and so on to 36, ten in all.
        rows.push_back({std::to_string(100 + i),
                        (i % 4 == 0 ? "Котов " : "Иванов ") + std::to_string(i), "Омск", "1",
                        "2001"});
    }
    return rows;
}

// Compares two records of one selection: the marks kept in the table by table row, and the list's
// selection model, which counts shown rows. The two numberings part as soon as a filter hides
// rows.
class ListSelectionTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
        AddClients(Table(), FortyClients());
        Doc().SetModifiedFlag(false);
    }

    ClientListModel& Model() const { return View().Model(); }
    QItemSelectionModel& Selection() const { return *View().selectionModel(); }
    void Filter(const QString& text) const { View().GetFilterLine()->setText(text); }
    // The user's own selection of shown rows first to last, as a drag or Shift+click makes it.
    void UserSelects(int first, int last) const {
        // This goes through the selection model and not the table, so it tests the way from the
        // list to the marks. Select without Clear adds to what is selected already, and Rows
        // widens column 0 to the whole row.
        Selection().select(QItemSelection(Model().index(first, 0), Model().index(last, 0)),
                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The list's selection, whole rows, is exactly the marks of the rows it shows.
    void ExpectSelectionIsMarks(const std::string& step) const {
        // TableRow turns a shown row into the table's row. A marked row that the filter hides is
        // never looked at, so its mark is not expected in the selection.
        std::vector<int> marked;
        for (int row = 0; row < Model().rowCount(); ++row) {
            if (Table().IsRowSelected(Model().TableRow(row))) {
                marked.push_back(row);
            }
        }
        std::vector<int> selected;
        for (const QModelIndex& index : Selection().selectedRows()) {
            selected.push_back(index.row());
        }
        // selectedRows promises no order, while the marks were gathered from top to bottom.
        std::sort(selected.begin(), selected.end());
        EXPECT_EQ(selected, marked) << step;
        // selectedRows leaves out a row with only some of its cells selected, so the cells are
        // counted too: 3 marked rows of 5 columns must give 15.
        EXPECT_EQ(Selection().selectedIndexes().size(),
                  static_cast<qsizetype>(marked.size()) * Model().columnCount())
            << step << ": rows selected only in part";
    }
};

struct Step {
    const char* what;
    std::function<void()> change;
};

TEST_F(ListSelectionTest, TheSelectionIsTheShownRowsMarksAfterEveryChange) {
    // The steps run in this order on one table, each starting from what the last one left. The
    // first delete, for instance, takes the marked rows 3, 5, 10, 20, 21, 30 to 33 and 39, and the
    // undo two steps later needs it on top of the stack.
    const Step steps[] = {
        {"marks set one by one, as a search sets them",
         [&] {
             for (const int row : {3, 4, 5, 10, 20, 21, 39}) {
                 Table().SelectRow(row);
             }
         }},
        {"a mark cleared inside a marked run", [&] { Table().SetRowSelected(4, false); }},
        {"the user selects a run", [&] { UserSelects(30, 33); }},
        {"the selected rows deleted", [&] { Doc().DeleteSelectedClients(); }},
        {"a row marked after the delete", [&] { Table().SelectRow(0); }},
        {"the delete undone: its marks come back beside the new one",
         [&] { Doc().UndoStack().undo(); }},
        {"only rows 7 to 9 marked", [&] { Table().SelectOnlyRows(7, 9); }},
        {"rows removed below and above the marks",
         [&] {
             // Row 8 goes with its mark. Row 7 becomes 6, and row 9 becomes 7, as two rows before
             // it are gone.
             Table().DeleteRows({2, 8, 30});
         }},
        {"a filter on: hidden rows keep their marks unshown", [&] { Filter("кот"); }},
        {"a hidden row and a shown one marked",
         [&] {
             Table().SelectRow(1);
             Table().SelectRow(12);
         }},
        {"the user selects shown rows", [&] { UserSelects(0, 2); }},
        {"the selected shown rows deleted and the delete undone",
         [&] {
             Doc().DeleteSelectedClients();
             Doc().UndoStack().undo();
         }},
        {"the filter off: every mark shows", [&] { Filter(""); }},
        {"every mark cleared but the last row's",
         [&] { Table().SelectOnlyRows(Table().GetRowCount() - 1, Table().GetRowCount() - 1); }}};
    for (const Step& step : steps) {
        step.change();
        ExpectSelectionIsMarks(step.what);
    }
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    // Qt drops an event filter when the filter object is destroyed, so a counter made anew for
    // each change starts at 0 and leaves nothing behind.
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        // False passes the event on, so the widget still paints as usual.
        return false;
    }
};

// Runs the event loop until nothing is left to do now: posted events, zero timers, the paints
// they bring.
void Settle() {
    // Handling one event may post others or start a zero timer, which a single pass could miss.
    // The fixed number of passes keeps a widget that updates itself without end from hanging the
    // test.
    for (int pass = 0; pass < 20; ++pass) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// A change of a million rows is laid out again from a timer unless the list does it at once;
// then the change is painted twice, the second time for nothing.
TEST_F(ListSelectionTest, AChangeIsPaintedOnce) {
    QHeaderView& header = *View().horizontalHeader();
    const Step changes[] = {
        {"add",
         [&] {
             // A failed ASSERT leaves only this lambda; the loop below still counts the paints.
             ASSERT_TRUE(Doc().AddClient({"7", "Новиков", "", "1", "2000"}).changed);
         }},
        {"delete by number", [&] { EXPECT_EQ(Doc().DeleteClient("105"), 1); }},
        {"delete of selected rows",
         [&] {
             // No events are processed between the marks and the delete, so their repaints can
             // merge into the one that is expected.
             Table().SelectRow(3);
             Table().SelectRow(9);
             EXPECT_EQ(Doc().DeleteSelectedClients(), 2);
         }},
        {"undo", [&] { Doc().UndoStack().undo(); }},
        {"redo", [&] { Doc().UndoStack().redo(); }},
        {"a heading click",
         [&] {
             QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                               QPoint(header.sectionViewportPosition(1) + 5, header.height() / 2));
         }},
        {"a filter", [&] { Filter("кот"); }},
        {"the filter off", [&] { Filter(""); }}};
    for (const Step& change : changes) {
        // Paints still due from the change before must happen now, or the new counter would count
        // them.
        Settle();
        // A scroll area's contents are painted on its viewport, so the counter watches that and
        // not the view.
        PaintCounter counter(*View().viewport());
        change.change();
        Settle();
        EXPECT_EQ(counter.paints, 1) << change.what;
    }
}

} // namespace
