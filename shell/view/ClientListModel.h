#pragma once

#include "ClientTable.h"

#include <QAbstractTableModel>

// The client table as Qt's views see it. The table tells of a change after it has happened, so
// the model keeps the row and column counts the view last heard of, and while a row insertion
// or removal is being announced it still shows the rows as they were.
class ClientListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ClientListModel(ClientTable& table, QObject* parent = nullptr);

    QModelIndex index(int row, int column,
                      const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    ClientTable& Table() const { return m_table; }
    // To be called for every change the table reports.
    void OnTableChange(const ClientTable::Change& change);
    // While rows are being announced as inserted or removed: the table has already changed.
    bool IsAnnouncingRows() const { return m_shift != 0; }

private:
    void Reset();
    // The table row that model row shows; -1 for a row the table no longer has.
    int TableRow(int row) const;

    ClientTable& m_table;
    int m_rowCount = 0;
    int m_columnCount = 0;
    // While rows are announced: model rows from m_shiftFrom on show table row + m_shift.
    int m_shiftFrom = 0;
    int m_shift = 0;
    int m_goneLast = -1;
};
