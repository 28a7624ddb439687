// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/ClientSteps.h"

#include "ClientConvert.h"
#include "ClientSort.h"

namespace {

// Writes the stored rows over the rows now at their positions, so the table must already have the
// row count and order it had when they were recorded. Callers hold a Batch of their own, so
// batches nest here.
void ReplaceRows(ClientTable& table, const StoredRows& rows) {
    ClientTable::Batch batch(table);
    for (int i = 0; i < rows.Count(); ++i) {
        table.ReplaceRow(rows.Position(i), rows.Row(i));
    }
}

} // namespace

ClientStep::ClientStep(ClientTable& table, const QString& name) : m_table(table) {
    setText(name);
}

void ClientStep::redo() {
    // The flag is cleared for good, so every later redo reaches Redo(). A step pushed before its
    // change was made would lose that change here.
    if (m_bDone) {
        m_bDone = false;
        return;
    }
    Redo();
}

RowsStep::RowsStep(ClientTable& table, const QString& name, std::vector<int> added)
    : ClientStep(table, name), m_kind(Kind::Added), m_positions(std::move(added)) {}

// m_positions is declared before m_out, so the positions are read before removed is moved from.
RowsStep::RowsStep(ClientTable& table, const QString& name, StoredRows removed)
    : ClientStep(table, name), m_kind(Kind::Removed), m_positions(removed.Positions()),
      m_out(std::move(removed)) {}

// Clearing m_out afterwards keeps the texts from being held twice, once in the table and once
// here.
void RowsStep::PutIn() {
    m_table.InsertRows(m_out);
    m_out.Clear();
}

// m_positions are the places the rows have while they are in the table, so the same list serves
// each time they are taken out.
void RowsStep::TakeOut() {
    ClientTable::Capture capture;
    {
        // The inner scope ends the capturing before its result is moved out.
        ClientTable::Capturing capturing(m_table, capture);
        m_table.DeleteRows(m_positions);
    }
    m_out = std::move(capture.removed);
}

void RowsStep::undo() {
    m_kind == Kind::Added ? TakeOut() : PutIn();
}

void RowsStep::Redo() {
    m_kind == Kind::Added ? PutIn() : TakeOut();
}

std::size_t RowsStep::MemoryBytes() const {
    return sizeof(*this) + m_positions.capacity() * sizeof(int) + m_out.MemoryBytes();
}

RowsReplacedStep::RowsReplacedStep(ClientTable& table, const QString& name, StoredRows before,
                                   StoredRows after, StoredRows removed)
    : ClientStep(table, name), m_before(std::move(before)), m_after(std::move(after)),
      m_removedPositions(removed.Positions()), m_removed(std::move(removed)) {}

// Reverses Redo step by step. The positions in m_before count the removed rows too, so those go
// back first: if row 1 was merged into row 4, the kept row now stands at 3 and returns to 4 only
// once row 1 is in again.
void RowsReplacedStep::undo() {
    ClientTable::Batch batch(m_table);
    if (!m_removedPositions.empty()) {
        m_table.InsertRows(m_removed);
        m_removed.Clear();
    }
    ReplaceRows(m_table, m_before);
}

void RowsReplacedStep::Redo() {
    ClientTable::Batch batch(m_table);
    // Replacing comes before deleting, because the positions in m_after are those from before the
    // delete.
    ReplaceRows(m_table, m_after);
    if (!m_removedPositions.empty()) {
        ClientTable::Capture capture;
        {
            ClientTable::Capturing capturing(m_table, capture);
            m_table.DeleteRows(m_removedPositions);
        }
        m_removed = std::move(capture.removed);
    }
}

std::size_t RowsReplacedStep::MemoryBytes() const {
    return sizeof(*this) + m_before.MemoryBytes() + m_after.MemoryBytes() +
           m_removedPositions.capacity() * sizeof(int) + m_removed.MemoryBytes();
}

SortStep::SortStep(ClientTable& table, const QString& name, int column,
                   ClientTable::Capture capture)
    : ClientStep(table, name), m_column(column), m_order(std::move(capture.order)),
      m_rewritten(std::move(capture.replaced)) {}

void SortStep::undo() {
    // Row k came from row m_order[k]; it goes back there.
    std::vector<int> back(m_order.size());
    for (std::size_t k = 0; k < m_order.size(); ++k) {
        // Inverts the permutation: an order of {2, 0, 1} turned A B C into C A B, and its inverse
        // {1, 2, 0} takes row 0 from row 1, which is A again.
        back[m_order[k]] = static_cast<int>(k);
    }
    ClientTable::Batch batch(m_table);
    m_table.ReorderRows(back);
    // The rewritten rows carry their positions from before the sort, so they can be written only
    // after the order is restored.
    ReplaceRows(m_table, m_rewritten);
}

void SortStep::Redo() {
    SortByColumn(m_table, m_column);
}

std::size_t SortStep::MemoryBytes() const {
    return sizeof(*this) + m_order.capacity() * sizeof(int) + m_rewritten.MemoryBytes();
}

ConversionStep::ConversionStep(ClientTable& table, const QString& name, ClientFormat from,
                               ClientFormat to, StoredRows rewritten)
    : ClientStep(table, name), m_from(from), m_to(to), m_rewritten(std::move(rewritten)) {}

void ConversionStep::undo() {
    ClientTable::Batch batch(m_table);
    ReplaceRows(m_table, m_rewritten);
    m_table.SetFormat(m_from);
}

void ConversionStep::Redo() {
    // The rewritten rows are not captured again: the list is as it was before the first
    // conversion, so m_rewritten still fits the next undo.
    ConvertClients(m_table, m_to);
}

std::size_t ConversionStep::MemoryBytes() const {
    return sizeof(*this) + m_rewritten.MemoryBytes();
}
