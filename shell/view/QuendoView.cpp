// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/QuendoView.h"

#include "ClientColumns.h"
#include "Resource.h"
#include "document/CountText.h"
#include "document/DocumentUser.h"
#include "document/QuendoDoc.h"
#include "view/ClientListModel.h"
#include "view/ClientListPrinter.h"
#include "view/ColumnLayout.h"
#include "view/FilterLine.h"
#include "view/ListItemDelegate.h"

#include <QDir>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPrinter>
#include <QScrollBar>

#include <algorithm>

CQuendoView::CQuendoView(CQuendoDoc& document, QWidget* parent)
    : QTableView(parent), m_document(document),
      m_pModel(new ClientListModel(document.Table(), this)), m_pFilterLine(new FilterLine(this)) {
    setAccessibleName(tr("Список клиентов"));
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setItemDelegate(new ListItemDelegate(this));
    setModel(m_pModel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ApplyRowHeight();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    connect(&document, &CQuendoDoc::TableChanged, this, [this](const ClientTable::Change& change) {
        m_pModel->OnTableChange(change);
        if (change.kind == ClientTable::ChangeKind::SelectionChanged) {
            OnTableSelectionChanged(change.first, change.last);
        }
    });
    m_pColumns = new ColumnLayout(*this);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &CQuendoView::OnColumnClick);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CQuendoView::OnUserSelectionChanged);

    m_pFilterLine->hide();
    connect(m_pModel, &ClientListModel::ShownRowsAboutToChange, this, [this] {
        // The marks stay; the selection is made again from them once the rows are shown.
        m_bSyncingSelection = true;
        selectionModel()->clearSelection();
        m_bSyncingSelection = false;
    });
    connect(m_pModel, &ClientListModel::ShownRowsChanged, this, [this] {
        SelectMarkedRows();
        emit CountChanged(CountStatus());
    });
    // Every way the count of clients, or of those shown, may change.
    for (const auto rowsChanged :
         {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        connect(m_pModel, rowsChanged, this, [this] { emit CountChanged(CountStatus()); });
    }
    connect(m_pModel, &QAbstractItemModel::modelReset, this,
            [this] { emit CountChanged(CountStatus()); });
    connect(m_pFilterLine, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_pModel->SetFilterText(text.toStdString());
        scrollToTop();
    });
    connect(m_pFilterLine, &FilterLine::Dismissed, this, &CQuendoView::OnFilterDismissed);
    connect(m_pFilterLine, &FilterLine::LeftDown, this, [this] { setFocus(); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CQuendoView::SelectionMarksChanged);
    connect(this, &QAbstractItemView::doubleClicked, &document, &CQuendoDoc::OnClientEdit);
    connect(&document, &CQuendoDoc::ClientsArrived, this, &CQuendoView::ShowRows);
    connect(&document, &CQuendoDoc::SortedColumnChanged, this, &CQuendoView::ShowSortIndicator);
    ShowSortIndicator(-1);
}

void CQuendoView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_document.OnClientEdit();
        return;
    }
    const QModelIndex before = currentIndex();
    QTableView::keyPressEvent(event);
    // The list starts with its first row current but nothing selected, and Qt selects only on a
    // move: Home there, or Down on the last row, selects the current row, so that Enter, F4 and
    // Del have a client to act on.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool moveKey = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down ||
                         event->key() == Qt::Key_Home || event->key() == Qt::Key_End ||
                         event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
    if (plain && moveKey && before.isValid() && currentIndex() == before &&
        !selectionModel()->isRowSelected(before.row(), QModelIndex())) {
        selectionModel()->select(before,
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

CQuendoView::~CQuendoView() = default;

QModelIndex CQuendoView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    const int column = current.isValid() ? current.column() : 0;
    switch (action) {
    case MoveHome:
        return m_pModel->index(0, column);
    case MoveEnd:
        return m_pModel->index(m_pModel->rowCount() - 1, column);
    case MoveLeft:
    case MoveRight: {
        // A list's rows have no cells to step through: the arrows scroll sideways.
        QScrollBar& scroll = *horizontalScrollBar();
        const int step = action == MoveLeft ? -scroll.singleStep() : scroll.singleStep();
        scroll.setValue(scroll.value() + step);
        return current;
    }
    default:
        return QTableView::moveCursor(action, modifiers);
    }
}

void CQuendoView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        ApplyRowHeight();
    }
}

void CQuendoView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                              const QList<int>& roles) {
    // Qt works out the changed area index by index; after a sort of a million rows that alone
    // takes longer than the sort. Repainting what is on screen gives the same picture.
    if (bottomRight.row() - topLeft.row() > 256) {
        viewport()->update();
        return;
    }
    QTableView::dataChanged(topLeft, bottomRight, roles);
}

ClientTable& CQuendoView::Table() const {
    return m_document.Table();
}

void CQuendoView::OnInitialUpdate() {
    m_pModel->SetHeadings(m_document.Headings());
}

void CQuendoView::OnColumnClick(int column) {
    m_document.SortClients(column);
    // The header turns its mark over on a click; every click sorts ascending.
    ShowSortIndicator(m_document.SortedColumn());
}

void CQuendoView::ShowSortIndicator(int column) {
    horizontalHeader()->setSortIndicatorShown(column >= 0);
    horizontalHeader()->setSortIndicator(column, Qt::AscendingOrder);
}

int CQuendoView::EditRow() const {
    const ClientTable& table = Table();
    const int current = m_pModel->TableRow(currentIndex().row());
    if (table.IsRowSelected(current)) {
        return current;
    }
    const std::vector<int> selected = SelectedShownRows();
    return selected.empty() ? -1 : selected.front();
}

std::vector<CommandHandler> CQuendoView::CommandHandlers() {
    return {{ID_CLIENT_FILTER, [this] { OnClientFilter(); }},
            {ID_VIEW_SORT_NUMBER, [this] { OnColumnClick(0); }},
            {ID_VIEW_SORT_NAME, [this] { OnColumnClick(1); }},
            {ID_VIEW_SORT_POSTAL, [this] { OnColumnClick(2); }},
            {ID_VIEW_SORT_ACCOUNT, [this] { OnColumnClick(3); }},
            {ID_VIEW_SORT_DATE, [this] { OnColumnClick(4); }},
            {ID_VIEW_SORT_BIK, [this] { OnColumnClick(5); }}};
}

FilterLine* CQuendoView::GetFilterLine() const {
    return m_pFilterLine;
}

void CQuendoView::OnClientFilter() {
    m_pFilterLine->show();
    m_pFilterLine->setFocus(Qt::ShortcutFocusReason);
    m_pFilterLine->selectAll();
}

void CQuendoView::OnFilterDismissed() {
    m_pFilterLine->hide();
    setFocus();
}

void CQuendoView::ShowRows(int first, int last) {
    // The first of them the filter shows; the rest follow it.
    for (int row = first; row <= last; ++row) {
        if (const int shown = m_pModel->ModelRow(row); shown >= 0) {
            // The scroll range takes in the new rows only at the next layout, which is now.
            updateGeometries();
            scrollTo(m_pModel->index(shown, 0), QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

QString CQuendoView::CountStatus() const {
    const QString all = GroupedNumber(Table().GetRowCount());
    if (!m_pModel->IsFiltered()) {
        return tr("Клиентов: %1").arg(all);
    }
    return tr("Показано %1 из %2").arg(GroupedNumber(m_pModel->rowCount()), all);
}

std::vector<int> CQuendoView::ShownRows() const {
    return m_pModel->ShownRows();
}

std::vector<int> CQuendoView::SelectedShownRows() const {
    const ClientTable& table = Table();
    std::vector<int> rows;
    for (int row = table.NextSelectedRow(0); row >= 0; row = table.NextSelectedRow(row + 1)) {
        if (m_pModel->ModelRow(row) >= 0) {
            rows.push_back(row);
        }
    }
    return rows;
}

std::unique_ptr<ClientListPrinter> CQuendoView::ListPrinter() const {
    QStringList headings;
    ClientListPrinter::Widths widths;
    for (int column = 0; column < m_pModel->columnCount(); ++column) {
        headings << m_pModel->headerData(column, Qt::Horizontal).toString();
        widths.push_back(horizontalHeader()->sectionSize(column));
    }
    QString title = m_document.GetTitle();
    if (m_pModel->IsFiltered()) {
        title += "  " + tr("Отбор: «%1»").arg(QString::fromStdString(m_pModel->FilterText()));
    }
    auto printer = std::make_unique<ClientListPrinter>(Table(), headings, widths,
                                                       ResourceText(kWindowTitle), title);
    if (m_pModel->IsFiltered()) {
        printer->SetRows(ShownRows());
    }
    printer->SetColumns(m_pColumns->ShownColumns());
    return printer;
}

bool CQuendoView::PrintList(QPagedPaintDevice& device) const {
    return ListPrinter()->Print(device);
}

void CQuendoView::ReportPrintFailure(const QPrinter& printer) const {
    const QString file = printer.outputFileName();
    m_document.User().ShowError(file.isEmpty()
                                    ? tr("Не удалось напечатать список клиентов на принтере «%1».")
                                          .arg(printer.printerName())
                                    : tr("Не удалось напечатать список клиентов в файл\n%1")
                                          .arg(QDir::toNativeSeparators(file)));
}

void CQuendoView::ApplyRowHeight() {
    // The height a list gives a row of one line of text, not a table's taller default.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = "Ёy"; // the tallest letter and a descender, measured: not translated
    verticalHeader()->setDefaultSectionSize(
        style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height());
}

namespace {

// Whether every range of selection lies between the first and the last row of rows.
bool WithinRows(const QItemSelection& selection, const QItemSelection& rows) {
    if (rows.isEmpty()) {
        return selection.isEmpty();
    }
    const int top = rows.constFirst().top();
    const int bottom = rows.constLast().bottom();
    return std::all_of(selection.cbegin(), selection.cend(), [&](const QItemSelectionRange& range) {
        return range.top() >= top && range.bottom() <= bottom;
    });
}

} // namespace

void CQuendoView::OnTableSelectionChanged(int first, int last) {
    if (m_bSyncingSelection) {
        return; // the user's own change coming back
    }
    // One selection call for each kind of run: a call per row would repaint row by row. Rows
    // next to each other in the table are next to each other in the list, less the hidden ones.
    const ClientTable& table = Table();
    const int lastColumn = std::max(m_pModel->columnCount() - 1, 0);
    QItemSelection marked;
    QItemSelection unmarked;
    for (int row = first; row <= last;) {
        const int shown = m_pModel->ModelRow(row);
        if (shown < 0) {
            ++row; // hidden by the filter: its mark waits until it is shown again
            continue;
        }
        const bool selected = table.IsRowSelected(row);
        int end = row;
        while (end < last && table.IsRowSelected(end + 1) == selected &&
               m_pModel->ModelRow(end + 1) == shown + (end + 1 - row)) {
            ++end;
        }
        (selected ? marked : unmarked)
            .select(m_pModel->index(shown, 0), m_pModel->index(shown + end - row, lastColumn));
        row = end + 1;
    }
    m_bSyncingSelection = true;
    if (marked.isEmpty() && WithinRows(selectionModel()->selection(), unmarked)) {
        // Taking a selection apart range by range costs the square of its ranges.
        selectionModel()->clearSelection();
    } else {
        // Nothing selected has nothing to take apart: a deselection would still be merged range
        // by range with the selection that follows it.
        if (selectionModel()->hasSelection()) {
            selectionModel()->select(unmarked,
                                     QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        }
        selectionModel()->select(marked, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    m_bSyncingSelection = false;
}

void CQuendoView::OnUserSelectionChanged(const QItemSelection& selected,
                                         const QItemSelection& deselected) {
    // Rows going away are reported deselected; the table dropped them and their marks already.
    if (m_bSyncingSelection || m_pModel->IsAnnouncingRows()) {
        return;
    }
    ClientTable& table = Table();
    m_bSyncingSelection = true;
    for (const auto& [ranges, mark] : {std::pair{&deselected, false}, std::pair{&selected, true}}) {
        for (const QItemSelectionRange& range : *ranges) {
            for (int row = range.top(); row <= range.bottom(); ++row) {
                table.SetRowSelected(m_pModel->TableRow(row), mark);
            }
        }
    }
    m_bSyncingSelection = false;
}

void CQuendoView::SelectMarkedRows() {
    const ClientTable& table = Table();
    // Runs of marked rows that are shown next to each other, found mark by mark.
    QItemSelection marked;
    int runFirst = -1;
    int runLast = -1;
    const auto endRun = [&] {
        if (runFirst >= 0) {
            marked.select(m_pModel->index(runFirst, 0), m_pModel->index(runLast, 0));
        }
    };
    for (int row = table.NextSelectedRow(0); row >= 0; row = table.NextSelectedRow(row + 1)) {
        const int shown = m_pModel->ModelRow(row);
        if (shown < 0) {
            continue;
        }
        if (shown != runLast + 1 || runFirst < 0) {
            endRun();
            runFirst = shown;
        }
        runLast = shown;
    }
    endRun();
    if (marked.isEmpty()) {
        return;
    }
    m_bSyncingSelection = true;
    selectionModel()->select(marked, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    m_bSyncingSelection = false;
}
