// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClientColumns.h"
#include "ClientMatch.h"
#include "ClientTable.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

// The client table as Qt's views see it. The table tells of a change after it has happened, so
// the model keeps the row and column counts the view last heard of, and while a row insertion
// or removal is being announced it still shows the rows as they were.
//
// With a filter on, the model shows only the matching rows, held as their positions in the table
// in table order; the table itself stays whole. Rows added are shown when they match, rows
// removed go, and after a sort or a reload the whole table is matched again; an edited row stays
// shown until the filter text changes.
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
    // The five headings shown above the columns; none: no columns.
    void SetHeadings(const ClientHeadings* headings);
    // To be called for every change the table reports.
    void OnTableChange(const ClientTable::Change& change);
    // While rows are being announced as inserted or removed: the table has already changed.
    bool IsAnnouncingRows() const { return m_shift != 0 || m_announcing; }

    // UTF-8, as typed; a text with no words shows every row. A text that extends the last one
    // only looks again at the rows shown now.
    void SetFilterText(const std::string& text);
    const std::string& FilterText() const { return m_filterText; }
    bool IsFiltered() const { return m_match.has_value(); }
    // The table row that model row shows; -1 for a row the table no longer has.
    int TableRow(int row) const;
    // The model row showing that table row; -1 when it is hidden.
    int ModelRow(int tableRow) const;
    // The table positions of the rows shown, in order: every row when no filter is on.
    std::vector<int> ShownRows() const;
    // Matches the whole table again: after the rows have changed in a way the model cannot follow
    // row by row, such as an undo.
    void Refilter();

signals:
    // Around every change of which rows are shown; the selection is not kept across it.
    void ShownRowsAboutToChange();
    void ShownRowsChanged();

private:
    void Reset();
    // Runs change, which updates which rows are shown, inside one layout change that keeps every
    // persistent index on its table row (or drops it, when that row is hidden now).
    template <class Change> void ChangeShownRows(Change change);
    void OnFilteredChange(const ClientTable::Change& change);
    // The runs of one insertion or removal gathered so far, as one layout change.
    void AnnounceRuns(ClientTable::ChangeKind kind);
    // Rows inserted into or removed from the table while a filter is on: the shown rows move
    // with them, the new ones shown when they match, without a scan of the rest.
    void InsertShown(int first, int last);
    void RemoveShown(int first, int last);
    int ShownCount() const { return m_match ? static_cast<int>(m_shown.size()) : m_rowCount; }
    // The columns the headings give.
    // Every cell of the list's format: a format-2 list also shows its БИК.
    int ColumnCount() const { return m_pHeadings != nullptr ? m_table.CellCount() : 0; }

    ClientTable& m_table;
    const ClientHeadings* m_pHeadings = nullptr;
    // The headings as shown, in the interface language, the БИК's last; looked up once.
    QStringList m_headingTexts;
    int m_rowCount = 0;
    int m_columnCount = 0;
    // While rows are announced: model rows from m_shiftFrom on show table row + m_shift.
    int m_shiftFrom = 0;
    int m_shift = 0;
    int m_goneLast = -1;
    std::vector<std::pair<int, int>> m_runs; // of a change with more runs to come
    std::string m_filterText;
    std::optional<ClientMatch> m_match; // none: every row shown
    std::vector<int> m_shown;           // with a match: the table rows shown
    bool m_announcing = false;
};
