// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientTable.h"
#include "Resource.h"
#include "ShellTestSupport.h"
#include "app/MainFrm.h"
#include "app/Quendo.h"
#include "document/QuendoDoc.h"
#include "view/ClientListModel.h"
#include "view/ListItemDelegate.h"
#include "view/QuendoView.h"

#include <QAction>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTest>
#include <QUndoStack>

namespace {

using ListViewTest = ShellTest;

// The click goes to the header's viewport, where the headings are drawn, in that viewport's
// coordinates. It lands 5 pixels inside the column's left edge at half the header's height, so the
// column must not be scrolled out of sight.
void ClickHeading(QHeaderView& header, int column) {
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                      QPoint(header.sectionViewportPosition(column) + 5, header.height() / 2));
}

// No column is in ascending order, so a sort by any of them moves rows. The small letter of
// "борисов" shows that case does not count: it is expected between "Алексеев" and "Яковлев",
// though by character codes it would come last.
const ClientRows kUnsorted = {{"30", "Яковлев", "Тверь", "3", "2003"},
                              {"10", "борисов", "Омск", "1", "2001"},
                              {"20", "Алексеев", "Уфа", "2", "2002"}};

TEST_F(ListViewTest, IsAFlatReadOnlyListOfWholeRows) {
    EXPECT_FALSE(View().verticalHeader()->isVisible()) << "no row numbers";
    EXPECT_FALSE(View().showGrid());
    EXPECT_FALSE(View().wordWrap());
    EXPECT_FALSE(View().tabKeyNavigation()) << "Tab leaves the list";
    EXPECT_FALSE(View().horizontalHeader()->highlightSections());
    // Whole rows together with extended selection are what let Ctrl and Shift add rows to the
    // selection, as the key and mouse tests below expect.
    EXPECT_EQ(View().selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(View().selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(View().editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(ListViewTest, RowsAreAsHighAsOneLineOfText) {
    AddClients(Table(), kUnsorted);
    const int height = View().rowHeight(0);
    // One line of text must fit without being cut, and a second one must not.
    EXPECT_GE(height, View().fontMetrics().height());
    EXPECT_LT(height, 2 * View().fontMetrics().height());
    EXPECT_EQ(View().rowHeight(2), height);
}

TEST_F(ListViewTest, KeysMoveAsInAList) {
    const int count = 60;
    {
        // The batch ends with this block, before the list is resized, shown and sent keys.
        ClientTable::Batch batch(Table());
        for (int i = 0; i < count; ++i) {
            // Eighty letters in one cell make the columns wider than the 200 pixels the list gets
            // below. Without that there would be nothing to scroll sideways.
            Table().AppendRow({std::to_string(i), std::string(80, 'x'), "", "", ""});
        }
    }
    View().resize(200, 300);
    View().show();
    View().setCurrentIndex(View().model()->index(5, 0));
    QScrollBar& sideways = *View().horizontalScrollBar();
    ASSERT_GT(sideways.maximum(), 0) << "the columns are wider than the list";
    ASSERT_EQ(sideways.value(), 0);

    QTest::keyClick(&View(), Qt::Key_Right);
    EXPECT_EQ(View().currentIndex().row(), 5);
    EXPECT_GT(sideways.value(), 0) << "Right scrolls the list, the row stays";
    QTest::keyClick(&View(), Qt::Key_Left);
    EXPECT_EQ(sideways.value(), 0);
    EXPECT_EQ(View().currentIndex().row(), 5);

    QTest::keyClick(&View(), Qt::Key_End);
    EXPECT_EQ(View().currentIndex().row(), count - 1);
    EXPECT_TRUE(Table().IsRowSelected(count - 1));
    // Shift+Home stretches the selection from the row where End left it, 59, up to row 0. The
    // first, middle and last rows stand for the whole range.
    QTest::keyClick(&View(), Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(View().currentIndex().row(), 0);
    for (const int row : {0, count / 2, count - 1}) {
        EXPECT_TRUE(Table().IsRowSelected(row)) << "Shift+Home selects up to the first row";
    }
    // A plain move drops the range and selects only the row it comes to.
    QTest::keyClick(&View(), Qt::Key_Down);
    EXPECT_EQ(View().currentIndex().row(), 1);
    EXPECT_FALSE(Table().IsRowSelected(0));
    EXPECT_TRUE(Table().IsRowSelected(1));
}

// The first row is current before anything is selected; a move key that keeps the current row
// where it is selects it, as a move would, and F4 then edits it.
TEST_F(ListViewTest, AMoveKeyThatCannotMoveSelectsTheCurrentRow) {
    AddClients(Table(), kUnsorted);
    View().show();
    const struct {
        int row;
        Qt::Key key;
    } cases[] = {{0, Qt::Key_Home}, {0, Qt::Key_Up},   {0, Qt::Key_PageUp},
                 {2, Qt::Key_End},  {2, Qt::Key_Down}, {2, Qt::Key_PageDown}};
    for (const auto& [row, key] : cases) {
        // The key pressed in the case before has selected a row, so the selection is emptied each
        // time. NoUpdate then makes the row current without selecting it.
        View().clearSelection();
        View().selectionModel()->setCurrentIndex(View().model()->index(row, 0),
                                                 QItemSelectionModel::NoUpdate);
        // Editing is off while nothing is selected, which proves that it is the key that turns it
        // on.
        ASSERT_FALSE(Frame().Action(ID_CLIENT_EDIT)->isEnabled());
        QTest::keyClick(&View(), key);
        EXPECT_EQ(View().SelectedShownRows(), std::vector<int>{row}) << key;
        EXPECT_TRUE(Frame().Action(ID_CLIENT_EDIT)->isEnabled()) << key;
    }
    // Ctrl moves the current row without selecting, as Qt has it, even where it cannot move.
    View().clearSelection();
    View().selectionModel()->setCurrentIndex(View().model()->index(0, 0),
                                             QItemSelectionModel::NoUpdate);
    QTest::keyClick(&View(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(View().SelectedShownRows(), std::vector<int>{});
}

// The heading of the column last sorted by shows the ascending mark, click after click, until a
// change may break the order; a delete keeps it.
TEST_F(ListViewTest, TheSortedColumnsHeadingShowsTheAscendingMark) {
    ASSERT_TRUE(App().OpenDocumentFile(MakeFile("u.qdo", kUnsorted)));
    QHeaderView* header = View().horizontalHeader();
    const auto click = [header](int column) { ClickHeading(*header, column); };
    // Gives the marked column, or -1 when no heading is marked. The ascending order is checked on
    // every call, not only after the first click.
    const auto marked = [&]() -> int {
        if (!header->isSortIndicatorShown()) {
            return -1;
        }
        EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
        return header->sortIndicatorSection();
    };
    EXPECT_EQ(marked(), -1);
    click(1);
    EXPECT_EQ(marked(), 1);
    // A second click on the same heading sorts the same way again, where a Qt heading commonly
    // turns its order round.
    click(1);
    EXPECT_EQ(marked(), 1);
    EXPECT_EQ(Column(RowsOf(Table()), 1),
              (std::vector<std::string>{"Алексеев", "борисов", "Яковлев"}));
    // Taking a row out cannot put the others out of order, so the mark may stay. An added client
    // may land anywhere in the order, so the mark must go.
    ASSERT_EQ(Doc().DeleteClient("20"), 1);
    EXPECT_EQ(marked(), 1);
    Doc().AddClient({"40", "Аверин", "Тула", "4", "2004"});
    EXPECT_EQ(marked(), -1);
    click(2);
    EXPECT_EQ(marked(), 2);
    // After the sort by column 2 the first row holds "Омск". "Яя" in its place belongs after
    // "Тула", so the rows are no longer sorted.
    Doc().EditClient(0, {"40", "Аверин", "Яя", "4", "2004"});
    EXPECT_EQ(marked(), -1);
    click(0);
    EXPECT_EQ(marked(), 0);
    // This takes back the sort by column 0 itself, so its mark must not outlive it.
    Doc().UndoStack().undo();
    EXPECT_EQ(marked(), -1);
    click(0);
    EXPECT_EQ(marked(), 0);
    // The document has unsaved changes by now, so a new file brings a prompt. Its answer has to be
    // queued before the trigger, which runs the prompt.
    m_prompts.answers.push_back(DocumentUser::Answer::No);
    Trigger(ID_FILE_NEW);
    EXPECT_EQ(marked(), -1);
}

TEST_F(ListViewTest, HeadingClickSortsByThatColumn) {
    ASSERT_TRUE(App().OpenDocumentFile(MakeFile("u.qdo", kUnsorted)));
    QHeaderView* header = View().horizontalHeader();
    const auto click = [header](int column) { ClickHeading(*header, column); };
    click(1);
    EXPECT_EQ(Column(RowsOf(Table()), 1),
              (std::vector<std::string>{"Алексеев", "борисов", "Яковлев"}));
    // The sort reorders the rows in the table itself, not just their display, so it counts as a
    // change to save.
    EXPECT_TRUE(Doc().IsModified());
    click(0);
    EXPECT_EQ(Column(RowsOf(Table()), 0), (std::vector<std::string>{"10", "20", "30"}));
}

// The keyboard's way to sort: the same order and the same undo step as a click on the heading.
TEST_F(ListViewTest, SortItemsDoWhatAHeadingClickDoes) {
    const ClientRows clients = {{"30", "Яковлев", "Тверь", "1", "2003"},
                                {"10", "борисов", "Омск", "3", "2001"},
                                {"20", "Алексеев", "Уфа", "2", "2004"}};
    ASSERT_TRUE(App().OpenDocumentFile(MakeFile("u.qdo", clients)));
    // The items stand in the order of the columns, as the loop uses one index for both.
    const int items[] = {ID_VIEW_SORT_NUMBER, ID_VIEW_SORT_NAME, ID_VIEW_SORT_POSTAL,
                         ID_VIEW_SORT_ACCOUNT, ID_VIEW_SORT_DATE};
    QUndoStack& stack = Doc().UndoStack();
    for (int column = 0; column < 5; ++column) {
        Trigger(items[column]);
        const ClientRows byItem = RowsOf(Table());
        const QString step = stack.undoText();
        EXPECT_TRUE(Doc().IsModified()) << column;
        // Both ways must start from the same order, so the item's sort is undone before the
        // heading's is tried. The check after it stops the test if the undo did not bring the
        // first order back.
        stack.undo();
        ASSERT_EQ(RowsOf(Table()), clients) << column;
        View().OnColumnClick(column);
        EXPECT_EQ(byItem, RowsOf(Table())) << column;
        // The rows alone do not tell every sort apart: columns 2 and 4 both give 10, 30, 20. The
        // step's text, which names the column, does.
        EXPECT_EQ(step, stack.undoText()) << column;
        EXPECT_NE(byItem, clients) << column << ": the clients were in this order already";
        stack.undo();
    }
}

// The БИК's item is a format-2 list's only, and sorts as a click on the БИК heading does.
TEST_F(ListViewTest, TheBikSortItemIsAFormat2ListsOnly) {
    ASSERT_TRUE(App().OpenDocumentFile(MakeFile("b.qdo", {{"30", "Яковлев", "Тверь", "1", "2003"},
                                                          {"10", "Борисов", "Омск", "3", "2001"},
                                                          {"20", "Аверин", "Уфа", "2", "2004"}})));
    QAction* item = Frame().Action(ID_VIEW_SORT_BIK);
    EXPECT_FALSE(item->isVisible());
    EXPECT_FALSE(item->isEnabled());
    // No value means that the conversion went through; it adds the БИК as column 5.
    ASSERT_EQ(Doc().ConvertFormat(ClientFormat::Two), std::nullopt);
    EXPECT_TRUE(item->isVisible());
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->text(), "&6 БИК");
    // The empty БИК sorts first, then 044525225, then 049805746, which puts the clients in the
    // order 10, 20, 30.
    const char* const biks[] = {"049805746", "", "044525225"};
    for (int row = 0; row < 3; ++row) {
        Table().SetCellText(row, 5, biks[row]);
    }
    QUndoStack& stack = Doc().UndoStack();
    Trigger(ID_VIEW_SORT_BIK);
    EXPECT_EQ(Column(RowsOf(Table()), 0), (std::vector<std::string>{"10", "20", "30"}));
    EXPECT_EQ(stack.undoText(), "сортировку по «БИК»");
    const ClientRows byItem = RowsOf(Table());
    stack.undo();
    View().OnColumnClick(5);
    EXPECT_EQ(RowsOf(Table()), byItem);
    EXPECT_EQ(stack.undoText(), "сортировку по «БИК»");
    // The first undo takes back the heading's sort and the second the conversion. The cells
    // written straight into the table have left no step of their own between them.
    stack.undo();
    stack.undo(); // the conversion
    EXPECT_FALSE(item->isVisible());
    EXPECT_FALSE(item->isEnabled());
}

TEST_F(ListViewTest, SelectionAndMarksAreOneThing) {
    AddClients(Table(), kUnsorted);
    // Clears whatever filling the table did to the flag, so that the last check speaks of
    // selecting alone.
    Doc().SetModifiedFlag(false);
    Table().SelectRow(1); // as a search does
    QItemSelectionModel& selection = *View().selectionModel();
    EXPECT_TRUE(selection.isRowSelected(1, {}));
    EXPECT_FALSE(selection.isRowSelected(0, {}));

    // Any cell will do for the clicks, since they select whole rows; this one is in the middle of
    // its row.
    const QModelIndex first = View().model()->index(0, 2);
    QTest::mouseClick(View().viewport(), Qt::LeftButton, Qt::ControlModifier,
                      View().visualRect(first).center());
    EXPECT_TRUE(Table().IsRowSelected(0));
    EXPECT_TRUE(Table().IsRowSelected(1));
    // Without Ctrl the click replaces the selection, and the mark of row 1 must go with it.
    QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, View().visualRect(first).center());
    EXPECT_TRUE(Table().IsRowSelected(0));
    EXPECT_FALSE(Table().IsRowSelected(1));
    View().selectAll();
    for (int row = 0; row < Table().GetRowCount(); ++row) {
        EXPECT_TRUE(Table().IsRowSelected(row)) << row;
    }
    EXPECT_FALSE(Doc().IsModified()) << "selecting is no change to save";
}

TEST_F(ListViewTest, RemovedRowsTakeOnlyTheirOwnMarks) {
    AddClients(Table(), kUnsorted);
    AddClients(Table(), kUnsorted);
    for (const int row : {1, 2, 4}) {
        Table().SelectRow(row);
    }
    // The six rows are 30, 10, 20, 30, 10, 20. Without row 1 they are 30, 20, 30, 10, 20 with
    // marks at 1 and 3, and both clients numbered 30 then go, one before each mark.
    Table().DeleteRows({1});
    Table().DeleteRowsWhere([](std::string_view number) { return number == "30"; });
    // Left: 20 (was 2, marked), 10 (was 4, marked), 20.
    const std::vector<bool> marked = {true, true, false};
    ASSERT_EQ(Table().GetRowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(Table().IsRowSelected(row), marked[row]) << row;
        EXPECT_EQ(View().selectionModel()->isRowSelected(row, {}), marked[row]) << row;
    }
}

// The list's cells paint as the style's own delegate paints them: panel, selection, text and
// the cut of a text too wide for its column.
TEST_F(ListViewTest, CellsLookAsTheStylePaintsThem) {
    // The rows give a short text, one too long for its column, an empty cell and letters with
    // marks above them.
    AddClients(Table(),
               {{"1", "Иванов", "", "", ""},
                {"123456789012", "Константинопольский Вольдемар Аполлинариевич", "", "", ""},
                {"", "Ёжиков Пётр Ильич, 101000, Москва, Мира 1-1", "", "", ""}});
    View().resize(500, 200);
    View().show();
    Table().SelectRow(1);
    const QStyledItemDelegate style;
    const ListItemDelegate list;
    // Paints one cell into an image of its own. Both delegates get an option filled in the same
    // way, so a difference between the images can come only from the delegates.
    const auto paint = [&](const QAbstractItemDelegate& delegate, const QModelIndex& index,
                           int width) {
        QStyleOptionViewItem option;
        option.initFrom(&View());
        option.widget = &View();
        option.rect = QRect(0, 0, width, View().rowHeight(0));
        option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        option.textElideMode = Qt::ElideRight;
        option.features = QStyleOptionViewItem::None;
        option.showDecorationSelected = true;
        // initFrom takes its state from the widget, which knows nothing of a single cell, so the
        // selection has to be added here.
        if (View().selectionModel()->isSelected(index)) {
            option.state |= QStyle::State_Selected;
        }
        QImage image(option.rect.size(), QImage::Format_ARGB32);
        // A new QImage holds arbitrary pixels. Without the fill, spots that a delegate leaves
        // alone could differ by chance.
        image.fill(Qt::white);
        QPainter painter(&image);
        delegate.paint(&painter, option, index);
        return image;
    };
    for (int row = 0; row < Table().GetRowCount(); ++row) {
        for (const int column : {0, 1}) {
            // The widths run from one that hardly holds a few letters to one with room for a short
            // text, so both cut and whole texts are compared.
            for (const int width : {20, 50, 150, 400}) {
                const QModelIndex index = View().model()->index(row, column);
                EXPECT_EQ(paint(list, index, width), paint(style, index, width))
                    << "row " << row << ", column " << column << ", " << width << " px";
            }
        }
    }
}

// Counts the cells a view asks for.
class CountingProxy : public QIdentityProxyModel {
public:
    QVariant data(const QModelIndex& index, int role) const override {
        ++m_asked;
        return QIdentityProxyModel::data(index, role);
    }
    // data() is const, so the count has to be mutable to grow there.
    mutable int m_asked = 0;
};

TEST_F(ListViewTest, ShowingAndSortingManyRowsReadsOnlyTheCellsOnScreen) {
    const int rows = 200000;
    {
        ClientTable::Batch batch(Table());
        // The numbers run downwards, so the sort by number has to turn the whole list round and
        // bring "1" to the top.
        for (int i = rows; i > 0; --i) {
            const std::string number = std::to_string(i);
            Table().AppendRow({number, "x", "", "", ""});
        }
    }
    // The proxy stands between the view and the view's own model, so it counts only what the view
    // asks for. Cells that a sort reads straight from the table do not pass through it.
    CountingProxy proxy;
    proxy.setSourceModel(&View().Model());
    View().setModel(&proxy);
    View().resize(400, 300);
    View().show();
    QCoreApplication::processEvents();
    View().OnColumnClick(0);
    // repaint() paints at once, so the cells read after the sort are in the count before it is
    // checked.
    View().viewport()->repaint();
    EXPECT_EQ(Table().CellView(0, 0), "1");
    // A count of 0 would mean that the view does not read through the proxy, and the limit below
    // would then prove nothing.
    EXPECT_GT(proxy.m_asked, 0);
    // The list has 200000 rows of 5 columns, a million cells. The limit leaves room for two
    // paintings of a small window, with several roles asked for in each cell, but not for a pass
    // over all the rows.
    EXPECT_LT(proxy.m_asked, 5000) << "cells read ahead of painting";
}

} // namespace
