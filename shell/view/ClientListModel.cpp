#include "view/ClientListModel.h"

#include "Cp1251.h"

ClientListModel::ClientListModel(ClientTable& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(table), m_rowCount(table.GetRowCount()),
      m_columnCount(table.GetColumnCount()) {}

// The tree view asks for every row's index on each layout; skipping the generic checks, which
// go through three virtual calls, keeps an insertion into a million rows quick.
QModelIndex ClientListModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= m_rowCount || column < 0 || column >= m_columnCount) {
        return QModelIndex();
    }
    return createIndex(row, column);
}

int ClientListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rowCount;
}

int ClientListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columnCount;
}

int ClientListModel::TableRow(int row) const {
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
    if (row < 0) {
        return QVariant();
    }
    return QString::fromStdString(Cp1251ToUtf8(m_table.CellView(row, index.column())));
}

QVariant ClientListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columnCount ||
        section >= m_table.GetColumnCount()) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(Cp1251ToUtf8(m_table.GetColumn(section).heading));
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

void ClientListModel::Reset() {
    beginResetModel();
    m_rowCount = m_table.GetRowCount();
    m_columnCount = m_table.GetColumnCount();
    endResetModel();
}

void ClientListModel::OnTableChange(const ClientTable::Change& change) {
    using Kind = ClientTable::ChangeKind;
    const int count = change.last - change.first + 1;
    switch (change.kind) {
    case Kind::RowsInserted:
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
    case Kind::Columns:
        if (m_table.GetColumnCount() != m_columnCount) {
            Reset();
        } else if (m_columnCount > 0) {
            emit headerDataChanged(Qt::Horizontal, 0, m_columnCount - 1);
        }
        break;
    case Kind::Reset:
        Reset();
        break;
    case Kind::SelectionChanged:
        break;
    }
}
