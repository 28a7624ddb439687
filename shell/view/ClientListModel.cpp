// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ClientListModel.h"

#include "document/Cp1251Text.h"
#include "document/HeadingText.h"

#include <algorithm>

// Presents the client table to Qt's views, either whole or, while m_match holds a filter, as the
// table rows listed in ascending order in m_shown. The table changes first, and OnTableChange then
// turns the change into the model signals views need. Because views still count in old rows until
// a change is announced, the model keeps its own row count, and TableRow bridges the gap. Filter
// changes go through ChangeShownRows, which carries persistent indexes over; Reset rebuilds
// everything.
ClientListModel::ClientListModel(ClientTable& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(table), m_rowCount(table.GetRowCount()) {}

void ClientListModel::SetHeadings(const ClientHeadings* headings) {
    m_pHeadings = headings;
    m_headingTexts =
        headings != nullptr ? HeadingTexts(*headings, ClientTable::kMaxCellCount) : QStringList();
    // A changed number of columns needs a full reset, as headerDataChanged covers only headings
    // that already exist.
    if (ColumnCount() != m_columnCount) {
        Reset();
    } else if (m_columnCount > 0) {
        emit headerDataChanged(Qt::Horizontal, 0, m_columnCount - 1);
    }
}

// A view asks for many rows' indexes at once; skipping the generic checks, which
// go through three virtual calls, keeps an insertion into a million rows quick.
QModelIndex ClientListModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= ShownCount() || column < 0 ||
        column >= m_columnCount) {
        return QModelIndex();
    }
    return createIndex(row, column);
}

int ClientListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ShownCount();
}

int ClientListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columnCount;
}

// Gives the table row behind a model row, or -1 when there is none to read. Without a filter the
// two are equal except while OnTableChange announces a run the table already reflects: with rows 3
// to 4 inserted, old row 3 is read from 5; with rows 3 to 4 removed, rows 3 and 4 give -1 and old
// row 5 is read from 3.
int ClientListModel::TableRow(int row) const {
    if (m_match) {
        return row >= 0 && row < ShownCount() ? m_shown[row] : -1;
    }
    if (m_shift == 0 || row < m_shiftFrom) {
        return row;
    }
    if (m_shift < 0 && row <= m_goneLast) {
        return -1;
    }
    return row + m_shift;
}

QVariant ClientListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return QVariant();
    }
    const int row = TableRow(index.row());
    // A view may still ask for a row while its removal is being announced; the cell is then empty.
    if (row < 0) {
        return QVariant();
    }
    return FromCp1251(m_table.CellView(row, index.column()));
}

QVariant ClientListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columnCount) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (role) {
    case Qt::DisplayRole:
        return m_headingTexts.value(section);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

Qt::ItemFlags ClientListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

// The reverse of TableRow, -1 for a row not shown. The binary search relies on m_shown being
// ascending: with rows 1, 4 and 7 shown, table row 4 is model row 1.
int ClientListModel::ModelRow(int tableRow) const {
    if (!m_match) {
        return tableRow >= 0 && tableRow < m_rowCount ? tableRow : -1;
    }
    const auto at = std::lower_bound(m_shown.begin(), m_shown.end(), tableRow);
    return at != m_shown.end() && *at == tableRow ? static_cast<int>(at - m_shown.begin()) : -1;
}

std::vector<int> ClientListModel::ShownRows() const {
    if (m_match) {
        return m_shown;
    }
    std::vector<int> rows(static_cast<std::size_t>(m_rowCount));
    for (int row = 0; row < m_rowCount; ++row) {
        rows[row] = row;
    }
    return rows;
}

// Rows and columns are reread between the begin and end calls, and a filter is applied anew, since
// the row numbers in m_shown belong to the old contents.
void ClientListModel::Reset() {
    emit ShownRowsAboutToChange();
    beginResetModel();
    m_rowCount = m_table.GetRowCount();
    m_columnCount = ColumnCount();
    if (m_match) {
        m_shown = MatchingRows(m_table, *m_match);
    }
    endResetModel();
    emit ShownRowsChanged();
}

// Runs change, which alters the filter or m_shown, and keeps persistent indexes on their rows:
// each is noted by its table row under the old mapping and looked up again under the new one. An
// index whose row is no longer shown becomes invalid.
template <class Change> void ClientListModel::ChangeShownRows(Change change) {
    emit ShownRowsAboutToChange();
    // The header keeps its columns through a vertical change.
    emit layoutAboutToBeChanged({}, VerticalSortHint);
    // Taken after layoutAboutToBeChanged, because selection models create persistent indexes in
    // answer to that signal.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> tableRows(before.size());
    std::transform(before.begin(), before.end(), tableRows.begin(),
                   [this](const QModelIndex& index) { return TableRow(index.row()); });
    change();
    m_rowCount = m_table.GetRowCount();
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int row = ModelRow(tableRows[i]);
        after << (row < 0 ? QModelIndex() : createIndex(row, before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, VerticalSortHint);
    emit ShownRowsChanged();
}

void ClientListModel::SetFilterText(const std::string& text) {
    if (text == m_filterText) {
        return;
    }
    ClientMatch match(text);
    // Has to be worked out before m_filterText is overwritten. When the new text extends the old
    // one, only the rows already shown are tested again instead of the whole table.
    const bool narrow = m_match && Extends(m_filterText, text);
    m_filterText = text;
    // Every row is shown before and after, so views need no signal; the text is still kept for the
    // next comparison.
    if (match.MatchesAll() && !m_match) {
        return;
    }
    ChangeShownRows([&] {
        if (match.MatchesAll()) {
            m_match.reset();
            m_shown = std::vector<int>(); // gives the memory back
        } else if (narrow) {
            KeepMatchingRows(m_table, match, m_shown);
            m_match = std::move(match);
        } else {
            m_shown = MatchingRows(m_table, match);
            m_match = std::move(match);
        }
    });
}

void ClientListModel::Refilter() {
    if (m_match) {
        ChangeShownRows([this] { m_shown = MatchingRows(m_table, *m_match); });
    }
}

void ClientListModel::OnFilteredChange(const ClientTable::Change& change) {
    using Kind = ClientTable::ChangeKind;
    if (change.kind == Kind::CellsChanged && change.first == change.last) {
        // An edited row stays shown, matching or not, until the filter text changes.
        const int row = ModelRow(change.first);
        if (row >= 0 && m_columnCount > 0) {
            emit dataChanged(index(row, 0), index(row, m_columnCount - 1), {Qt::DisplayRole});
        }
    } else if (change.kind == Kind::CellsChanged) {
        Refilter(); // a sort, or many rows rewritten
    } else if (change.kind == Kind::RowsInserted) {
        InsertShown(change.first, change.last);
    } else if (change.kind == Kind::RowsRemoved) {
        RemoveShown(change.first, change.last);
    }
}

// The table already holds the new rows, so the shown rows from first on are renumbered before
// views are told. With rows 1, 4 and 7 shown and 3 to 4 inserted, the list becomes 1, 6, 9; if
// only row 4 matches, it goes in at model row 1, giving 1, 4, 6, 9.
void ClientListModel::InsertShown(int first, int last) {
    const auto at = std::lower_bound(m_shown.begin(), m_shown.end(), first);
    const int modelFirst = static_cast<int>(at - m_shown.begin());
    const int count = last - first + 1;
    std::for_each(at, m_shown.end(), [count](int& row) { row += count; });
    std::vector<int> added;
    for (int row = first; row <= last; ++row) {
        if (m_match->Matches(m_table, row)) {
            added.push_back(row);
        }
    }
    m_rowCount = m_table.GetRowCount();
    if (!added.empty()) {
        m_announcing = true;
        beginInsertRows(QModelIndex(), modelFirst, modelFirst + static_cast<int>(added.size()) - 1);
        m_announcing = false;
        m_shown.insert(m_shown.begin() + modelFirst, added.begin(), added.end());
        endInsertRows();
    }
    // Sent even when no new row matched, as the table rows behind the shown ones may have moved.
    emit ShownRowsChanged();
}

// With rows 1, 4 and 7 shown and 3 to 5 removed, model row 1 goes: m_shown is 1, -1, 4 during the
// announcement and 1, 4 after it.
void ClientListModel::RemoveShown(int first, int last) {
    const auto gone = std::lower_bound(m_shown.begin(), m_shown.end(), first);
    const auto kept = std::upper_bound(gone, m_shown.end(), last);
    const int count = last - first + 1;
    std::for_each(kept, m_shown.end(), [count](int& row) { row -= count; });
    m_rowCount = m_table.GetRowCount();
    if (gone != kept) {
        const int modelFirst = static_cast<int>(gone - m_shown.begin());
        const int modelLast = static_cast<int>(kept - m_shown.begin()) - 1;
        // While the removal is announced the gone rows show nothing, the others their new rows.
        std::fill(gone, kept, -1);
        m_announcing = true;
        beginRemoveRows(QModelIndex(), modelFirst, modelLast);
        m_announcing = false;
        m_shown.erase(m_shown.begin() + modelFirst, m_shown.begin() + modelLast + 1);
        endRemoveRows();
    }
    emit ShownRowsChanged();
}

void ClientListModel::OnTableChange(const ClientTable::Change& change) {
    using Kind = ClientTable::ChangeKind;
    // A reset skips the filtered path because Reset applies the filter itself.
    if (m_match && change.kind != Kind::Reset) {
        OnFilteredChange(change);
        return;
    }
    const int count = change.last - change.first + 1;
    const bool rows = change.kind == Kind::RowsInserted || change.kind == Kind::RowsRemoved;
    // Runs flagged with more are collected, and the closing one, with more unset, joins them, so
    // the batch is announced at once. A run that comes alone goes on to the switch.
    if (rows && (change.more || !m_runs.empty())) {
        m_runs.emplace_back(change.first, change.last);
        if (!change.more) {
            AnnounceRuns(change.kind);
        }
        return;
    }
    switch (change.kind) {
    case Kind::RowsInserted:
        // The shift is on only while beginInsertRows runs, when views still use old row numbers
        // against the changed table. m_rowCount grows after that call, since Qt expects the old
        // count until it returns.
        m_shiftFrom = change.first;
        m_shift = count;
        beginInsertRows(QModelIndex(), change.first, change.last);
        m_shift = 0;
        m_rowCount += count;
        endInsertRows();
        break;
    case Kind::RowsRemoved:
        m_shiftFrom = change.first;
        m_goneLast = change.last;
        m_shift = -count;
        beginRemoveRows(QModelIndex(), change.first, change.last);
        m_shift = 0;
        m_rowCount -= count;
        endRemoveRows();
        break;
    case Kind::CellsChanged:
        if (count > 0 && m_columnCount > 0) {
            emit dataChanged(index(change.first, 0), index(change.last, m_columnCount - 1),
                             {Qt::DisplayRole});
        }
        break;
    case Kind::Reset:
        Reset();
        break;
    case Kind::SelectionChanged:
        break;
    }
}

void ClientListModel::AnnounceRuns(ClientTable::ChangeKind kind) {
    // A table view's header visits every row for each inserted or removed run; a thousand runs
    // over a million rows would take seconds, one layout change takes a pass.
    std::vector<int> positions; // removed: as they were; inserted: as they are now
    for (const auto& [first, last] : m_runs) {
        for (int row = first; row <= last; ++row) {
            positions.push_back(row);
        }
    }
    m_runs.clear();
    // Runs may come in any order, but the binary search and the counting loop below need ascending
    // positions.
    std::sort(positions.begin(), positions.end());
    const bool removed = kind == ClientTable::ChangeKind::RowsRemoved;
    m_announcing = true;
    emit layoutAboutToBeChanged({}, VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before) {
        const int row = index.row();
        int moved = row;
        if (removed) {
            const auto at = std::lower_bound(positions.begin(), positions.end(), row);
            // A row moves up by the number of removed rows before it: with 2 and 5 removed, row 7
            // becomes 5 and row 5 is gone.
            moved = at != positions.end() && *at == row
                        ? -1
                        : row - static_cast<int>(at - positions.begin());
        } else {
            // Each new row at or above the old row's new place pushes it down by one.
            for (std::size_t k = 0; k < positions.size() && positions[k] <= moved; ++k) {
                // With new rows at 2 and 5, old row 1 stays, 3 becomes 4, and 4 becomes 5 and then
                // 6, because position 5 is now reached too.
                ++moved;
            }
        }
        after << (moved < 0 ? QModelIndex() : createIndex(moved, index.column()));
    }
    const int count = static_cast<int>(positions.size());
    m_rowCount += removed ? -count : count;
    changePersistentIndexList(before, after);
    emit layoutChanged({}, VerticalSortHint);
    m_announcing = false;
}
