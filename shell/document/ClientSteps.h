// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClientFormat.h"
#include "ClientTable.h"
#include "StoredRows.h"

#include <QUndoCommand>

#include <cstddef>
#include <vector>

// One change to the client list, pushed once it has been made: the first redo, which the undo
// stack runs on push, does nothing. Undo puts back the very bytes, order and marks.
class ClientStep : public QUndoCommand {
public:
    void redo() final;
    // What the step holds, so that the history can be kept within bounds.
    virtual std::size_t MemoryBytes() const = 0;

protected:
    ClientStep(ClientTable& table, const QString& name);
    virtual void Redo() = 0;

    ClientTable& m_table;

private:
    bool m_bDone = true;
};

// Rows that were added (an add, an import, a paste) or removed (a delete), at their positions.
// Their texts are held only while they are out of the table.
class RowsStep : public ClientStep {
public:
    enum class Kind { Added, Removed };
    // Added: the positions the new rows have. Removed: the rows the delete took out.
    RowsStep(ClientTable& table, const QString& name, std::vector<int> added);
    RowsStep(ClientTable& table, const QString& name, StoredRows removed);

    void undo() override;
    std::size_t MemoryBytes() const override;

protected:
    void Redo() override;

private:
    void PutIn();
    void TakeOut();

    Kind m_kind;
    std::vector<int> m_positions;
    StoredRows m_out;
};

// Rows whose cells were replaced in place (an edit): their texts before and after; for a merge,
// also the rows it removed, held only while they are out of the table.
class RowsReplacedStep : public ClientStep {
public:
    RowsReplacedStep(ClientTable& table, const QString& name, StoredRows before, StoredRows after,
                     StoredRows removed = {});

    void undo() override;
    std::size_t MemoryBytes() const override;

protected:
    void Redo() override;

private:
    StoredRows m_before;
    StoredRows m_after;
    std::vector<int> m_removedPositions;
    StoredRows m_removed;
};

// A heading sort: the order it made and the rows it rewrote, as they were before it. Redo sorts
// again, which from the same rows gives the same result.
class SortStep : public ClientStep {
public:
    SortStep(ClientTable& table, const QString& name, int column, ClientTable::Capture capture);

    void undo() override;
    std::size_t MemoryBytes() const override;

protected:
    void Redo() override;

private:
    int m_column;
    std::vector<int> m_order;
    StoredRows m_rewritten;
};

// A change of the list's format: the rows the conversion rewrote, as they were before it. Undo
// puts them back and the format with them; redo converts again, which from the same rows gives
// the same result.
class ConversionStep : public ClientStep {
public:
    ConversionStep(ClientTable& table, const QString& name, ClientFormat from, ClientFormat to,
                   StoredRows rewritten);

    void undo() override;
    std::size_t MemoryBytes() const override;

protected:
    void Redo() override;

private:
    ClientFormat m_from;
    ClientFormat m_to;
    StoredRows m_rewritten;
};
