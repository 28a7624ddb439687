#include "ClientTable.h"

#include <algorithm>
#include <cstring>

ClientTable::Row ClientTable::MakeRow(const std::array<std::string_view, kCellCount>& cells) {
    std::size_t total = 0;
    for (const auto cell : cells) {
        total += cell.size();
    }
    Row row;
    row.data = std::make_unique_for_overwrite<char[]>(total == 0 ? 1 : total);
    std::uint32_t offset = 0;
    for (int i = 0; i < kCellCount; ++i) {
        if (!cells[i].empty()) {
            std::memcpy(row.data.get() + offset, cells[i].data(), cells[i].size());
        }
        offset += static_cast<std::uint32_t>(cells[i].size());
        row.end[i] = offset;
    }
    return row;
}

bool ClientTable::HasCell(int row, int column) const {
    return row >= 0 && row < GetRowCount() && column >= 0 && column < kCellCount;
}

std::string_view ClientTable::CellView(int row, int column) const {
    if (!HasCell(row, column)) {
        return {};
    }
    const Row& r = m_rows[row];
    const std::uint32_t begin = column == 0 ? 0 : r.end[column - 1];
    return {r.data.get() + begin, r.end[column] - begin};
}

std::string ClientTable::GetCellText(int row, int column) const {
    return std::string(CellView(row, column));
}

int ClientTable::InsertRow(int position, std::string_view text) {
    const int at = std::clamp(position, 0, GetRowCount());
    m_rows.insert(m_rows.begin() + at, MakeRow({text, {}, {}, {}, {}}));
    m_selected.insert(m_selected.begin() + at, 0);
    Notify(ChangeKind::RowsInserted, at, at);
    return at;
}

void ClientTable::AppendRow(const std::array<std::string_view, kCellCount>& cells) {
    m_rows.push_back(MakeRow(cells));
    m_selected.push_back(0);
    Notify(ChangeKind::RowsInserted, GetRowCount() - 1, GetRowCount() - 1);
}

bool ClientTable::SetCellText(int row, int column, std::string_view text) {
    if (!HasCell(row, column)) {
        return false;
    }
    std::array<std::string_view, kCellCount> cells;
    for (int i = 0; i < kCellCount; ++i) {
        cells[i] = i == column ? text : CellView(row, i);
    }
    // Build the new row before dropping the old one: text may point into it.
    Row replacement = MakeRow(cells);
    m_rows[row] = std::move(replacement);
    Notify(ChangeKind::CellsChanged, row, row);
    return true;
}

bool ClientTable::DeleteRow(int row) {
    if (row < 0 || row >= GetRowCount()) {
        return false;
    }
    m_rows.erase(m_rows.begin() + row);
    m_selected.erase(m_selected.begin() + row);
    Notify(ChangeKind::RowsRemoved, row, row);
    return true;
}

int ClientTable::DeleteRowsWhere(const std::function<bool(std::string_view)>& test) {
    const int count = GetRowCount();
    std::vector<std::pair<int, int>> runs; // removed positions, as they were before
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        if (test(CellView(i, 0))) {
            if (!runs.empty() && runs.back().second == i - 1) {
                runs.back().second = i;
            } else {
                runs.emplace_back(i, i);
            }
            continue;
        }
        if (kept != i) {
            m_rows[kept] = std::move(m_rows[i]);
            m_selected[kept] = m_selected[i];
        }
        ++kept;
    }
    m_rows.resize(kept);
    m_selected.resize(kept);
    // Last run first, so that each range still names the rows a follower has not yet dropped.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        Notify(ChangeKind::RowsRemoved, run->first, run->second);
    }
    return count - kept;
}

void ClientTable::DeleteAllRows() {
    const int count = GetRowCount();
    m_rows.clear();
    m_selected.clear();
    if (count > 0) {
        Notify(ChangeKind::RowsRemoved, 0, count - 1);
    }
}

void ClientTable::ReserveRows(std::size_t count) {
    m_rows.reserve(count);
    m_selected.reserve(count);
}

bool ClientTable::SelectRow(int row) {
    if (row < 0 || row >= GetRowCount()) {
        return false;
    }
    SetRowSelected(row, true);
    return true;
}

bool ClientTable::IsRowSelected(int row) const {
    return row >= 0 && row < GetRowCount() && m_selected[row] != 0;
}

void ClientTable::SetRowSelected(int row, bool selected) {
    if (row < 0 || row >= GetRowCount() || (m_selected[row] != 0) == selected) {
        return;
    }
    m_selected[row] = selected ? 1 : 0;
    Notify(ChangeKind::SelectionChanged, row, row);
}

void ClientTable::SetReportMode() {
    m_reportMode = true;
}

void ClientTable::RemoveColumn(int column) {
    if (column < 0 || column >= GetColumnCount()) {
        return;
    }
    m_columns.erase(m_columns.begin() + column);
    Notify(ChangeKind::Columns, 0, -1);
}

void ClientTable::AddColumn(int column, std::string_view heading, int width) {
    const int at = std::clamp(column, 0, GetColumnCount());
    m_columns.insert(m_columns.begin() + at, Column{std::string(heading), width});
    Notify(ChangeKind::Columns, 0, -1);
}

void ClientTable::ReorderRows(const std::vector<int>& order) {
    std::vector<Row> rows;
    rows.reserve(m_rows.size());
    for (const int from : order) {
        rows.push_back(std::move(m_rows[from]));
    }
    m_rows = std::move(rows);
    if (!m_rows.empty()) {
        Notify(ChangeKind::CellsChanged, 0, GetRowCount() - 1);
    }
}

void ClientTable::ReplaceWith(ClientTable& other) {
    m_rows = std::move(other.m_rows);
    m_selected = std::move(other.m_selected);
    m_columns = std::move(other.m_columns);
    m_reportMode = other.m_reportMode;
    other.m_rows.clear();
    other.m_selected.clear();
    other.m_columns.clear();
    other.m_reportMode = false;
    Notify(ChangeKind::Reset, 0, GetRowCount() - 1);
}

void ClientTable::Notify(ChangeKind kind, int first, int last) {
    if (m_batchDepth > 0) {
        if (kind == ChangeKind::CellsChanged) {
            m_batchFirst = m_batchLast < m_batchFirst ? first : std::min(m_batchFirst, first);
            m_batchLast = std::max(m_batchLast, last);
        } else {
            m_batchReset = true;
        }
        return;
    }
    if (m_observer) {
        m_observer(Change{kind, first, last});
    }
}

ClientTable::Batch::Batch(ClientTable& table) : m_table(table) {
    if (m_table.m_batchDepth++ == 0) {
        m_table.m_batchReset = false;
        m_table.m_batchFirst = 0;
        m_table.m_batchLast = -1;
    }
}

ClientTable::Batch::~Batch() {
    if (--m_table.m_batchDepth > 0) {
        return;
    }
    if (m_table.m_batchReset) {
        m_table.Notify(ChangeKind::Reset, 0, m_table.GetRowCount() - 1);
    } else if (m_table.m_batchLast >= m_table.m_batchFirst) {
        m_table.Notify(ChangeKind::CellsChanged, m_table.m_batchFirst, m_table.m_batchLast);
    }
}
