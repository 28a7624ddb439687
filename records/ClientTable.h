// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClientFormat.h"
#include "StoredRows.h"
#include "UnsetAllocator.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The ordered rows of the client list: five Windows-1251 text cells per row in format 1, six in
// format 2, and a selected mark per row position. The only store of client data; what the list
// shows of it (headings, widths) is the document's and the view's.
class ClientTable {
public:
    // The cells of a format-1 row; a format-2 row has one more, the БИК, after them.
    static constexpr int kCellCount = 5;
    static constexpr int kMaxCellCount = 6;

    // What a view needs to follow the table. Row ranges are inclusive and refer to the table
    // after the change (for RowsRemoved: the positions the rows had before it).
    enum class ChangeKind { RowsInserted, RowsRemoved, CellsChanged, SelectionChanged, Reset };
    struct Change {
        ChangeKind kind;
        int first = 0;
        int last = -1;
        // Another run of the same insertion or removal follows at once, before anything else.
        bool more = false;
    };
    using Observer = std::function<void(const Change&)>;

    ClientTable() = default;
    ClientTable(const ClientTable&) = delete;
    ClientTable& operator=(const ClientTable&) = delete;

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    // A copy of the cell; empty for a row or column that does not exist.
    std::string GetCellText(int row, int column) const;
    // The same without a copy; valid until the rows next change.
    std::string_view CellView(int row, int column) const;
    // The row's cells without a copy, likewise; a format-1 row's sixth is empty.
    StoredRows::Cells RowCells(int row) const;
    // The row's texts back to back, and where cell k ends in them: a scan over every cell
    // of a million rows looks at each row once. The row must exist; valid as CellView is.
    std::string_view RowText(int row) const { return {m_rows[row].data, m_rows[row].Size()}; }
    std::uint32_t CellEnd(int row, int column) const { return m_rows[row].End(column); }
    // The format decides how many cells a row has: CellCount() of them are read and written, the
    // sixth of a format-1 row stays empty.
    ClientFormat Format() const { return m_format; }
    int CellCount() const { return m_format == ClientFormat::Two ? kMaxCellCount : kCellCount; }
    // True when every row's numbers (cells 0, 3 and 4) are known to be "%d" texts of their
    // values, as a loaded file's are: a sort then has none to rewrite. False means not known.
    bool NumbersRendered() const { return m_numbersRendered; }
    // Changing the format keeps every row as it is; a conversion sees to the cells first.
    void SetFormat(ClientFormat format);
    using Cells = std::array<std::string_view, kMaxCellCount>;
    // Appends a whole row in one step.
    void AppendRow(const Cells& cells);
    // Room for cells that a row source renders on the fly, such as numbers.
    using CellScratch = std::array<char, 48>;
    // Appends count rows at once, row i holding cellsOf(i, scratch). cellsOf is called twice for
    // each row (to measure, then to copy), from up to threads threads at once, and must give the
    // same cells each time. numbersRendered: the caller vouches that every row's numbers are
    // "%d" texts, as a file's records give them; else the table no longer knows its are.
    void AppendRows(std::size_t count, int threads,
                    const std::function<Cells(std::size_t, CellScratch&)>& cellsOf,
                    bool numbersRendered = false);
    // The lengths of a row's cells, for rows whose bytes are written in place.
    using CellSizes = std::array<std::uint32_t, kMaxCellCount>;
    // The rows of one run, placed one after another: Place gives where the next row's cells go,
    // back to back; null once they would not fit in the run.
    class RunRows;
    // Appends rows whose bytes the caller writes straight into the table, as a loader that reads
    // them there does: part k of the new rows is [bounds[k], bounds[k + 1]) (bounds ascending from
    // 0), its rows in one run of runBytes[k] bytes. write(k, begin, end, run, rows) runs for
    // every part at once, a thread each, places every row of the part through rows and writes
    // its bytes; a part may be empty. When a write returns false or leaves rows or bytes of its
    // run unplaced, the new rows are taken away again and false returned, with nothing notified.
    using RunWriter = std::function<bool(int part, std::size_t begin, std::size_t end,
                                         std::span<char> run, RunRows& rows)>;
    bool AppendRowsInPlace(const std::vector<std::size_t>& bounds,
                           const std::vector<std::size_t>& runBytes, const RunWriter& write);
    // Appends a copy of every row of other, in order; a big table is copied on several threads.
    void AppendTable(const ClientTable& other);
    // Appends every row of other, in order, and leaves it empty; the texts stay where they are
    // (other's blocks become this table's), so tables filled side by side join without a copy.
    void TakeRowsOf(ClientTable& other);
    bool SetCellText(int row, int column, std::string_view text);
    // All the cells of the row at once; false for a row that does not exist.
    bool ReplaceRow(int row, const Cells& cells);
    // Removes the rows at these positions, ascending and distinct; returns how many went.
    int DeleteRows(const std::vector<int>& rows);
    // Puts rows back where their positions say, ascending positions in the table they make,
    // with their marks: the reverse of the delete that took them. One SelectionChanged covers
    // the marks that came back.
    void InsertRows(const StoredRows& rows);
    // The positions, ascending, of the rows whose column-0 text satisfies the test. A big table
    // is looked through by several threads at once, so the test must be safe to call so. With a
    // key the test can pass only where the number is the key but for the case of ASCII letters:
    // a row whose number differs in length or in its first bytes is passed over unread (after a
    // sort the texts lie anywhere in memory; what the scan then reads lies in the row entries).
    using NumberTest = std::function<bool(std::string_view number)>;
    std::vector<int> FindRows(const NumberTest& test,
                              std::optional<std::string_view> key = std::nullopt) const;
    // Removes every row FindRows(test, key) names; returns how many went.
    int DeleteRowsWhere(const NumberTest& test, std::optional<std::string_view> key = std::nullopt);
    void DeleteAllRows();
    void ReserveRows(std::size_t count);
    // A hint that the row's texts are about to be read; nothing for a row that does not exist.
    void PrefetchRow(int row) const;
    // The step before it, for rows read in another order than the table's: a hint that where the
    // row's texts lie is about to be read.
    void PrefetchRowEntry(int row) const;

    bool SelectRow(int row);
    bool IsRowSelected(int row) const;
    // The first selected row at or after from; -1 when there is none. Quick over a million rows
    // with few marks.
    int NextSelectedRow(int from) const;
    // The user's own clicks in the list; unlike SelectRow this can also clear a mark.
    void SetRowSelected(int row, bool selected);
    // Marks the rows first to last and no others; one SelectionChanged covers the change.
    void SelectOnlyRows(int first, int last);

    // Moves rows so that new row k is old row order[k]; marks stay with their positions. The
    // rows are gathered by up to threads threads.
    void ReorderRows(const std::vector<int>& order, int threads = 1);
    // Takes the rows and the format from other, which is left empty; one Reset notification.
    void ReplaceWith(ClientTable& other);

    void SetObserver(Observer observer) { m_observer = std::move(observer); }

    // What the changes made while it is set took away, so that they can be taken back: rows
    // removed (at the positions they had), each row's texts before its first change (at the
    // position it had then), and the order of the last reordering.
    struct Capture {
        StoredRows removed;
        StoredRows replaced;
        std::vector<int> order;
    };
    // Captures into capture for as long as it lives.
    class Capturing {
    public:
        Capturing(ClientTable& table, Capture& capture) : m_table(table) {
            m_table.m_capture = &capture;
        }
        ~Capturing() { m_table.m_capture = nullptr; }
        Capturing(const Capturing&) = delete;
        Capturing& operator=(const Capturing&) = delete;

    private:
        ClientTable& m_table;
    };
    // The bytes the rows take: texts, row entries and marks.
    std::size_t MemoryBytes() const;

    // Gathers the notifications of many changes into one, sent when the last batch ends.
    class Batch {
    public:
        explicit Batch(ClientTable& table);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        ClientTable& m_table;
    };

private:
    // 32 bytes, as a format-1 row took before there were six cells: a million rows are 32 MB.
    // Trivial, so that the table grows by rows unset until they are filled in.
    struct Row {
        char* data; // the texts back to back, in m_blocks
        std::array<std::uint32_t, kCellCount> end;
        std::uint32_t head : 24;    // NumberHead of the number
        std::uint32_t lastSize : 8; // the sixth cell's length
        std::uint32_t End(int column) const {
            return column < kCellCount ? end[column] : end[kCellCount - 1] + lastSize;
        }
        std::uint32_t Size() const { return end[kCellCount - 1] + lastSize; }
    };
    // The sixth cell holds at most 255 bytes (a БИК has nine); the others any number.
    static std::size_t CellSize(const Cells& cells, int column) {
        return column < kCellCount ? cells[column].size()
                                   : std::min<std::size_t>(cells[column].size(), 255);
    }
    static std::uint32_t RowSize(const Cells& cells);
    static void FillRow(Row& row, const Cells& cells);

    Row MakeRow(const Cells& cells);
    char* Allocate(std::size_t size);
    // A block of exactly size bytes of its own, leaving the last block's free end for later rows.
    char* AllocateRun(std::size_t size);
    // Forgets the row's bytes; they are reclaimed once unused bytes outweigh used ones.
    void Release(const Row& row);
    void CompactIfWasteful();
    bool HasCell(int row, int column) const {
        return row >= 0 && row < GetRowCount() && column >= 0 && column < CellCount();
    }
    void Notify(ChangeKind kind, int first, int last, bool more = false);
    // Gives the capture the row before it goes or changes.
    void CaptureRemoved(int row);
    void CaptureReplaced(int row);
    // Notifies each run of consecutive positions; descending runs for removed rows.
    void NotifyRuns(ChangeKind kind, const std::vector<int>& positions);

    using Rows = std::vector<Row, UnsetAllocator<Row>>;
    Rows m_rows;
    // The entries the rows had before the last reordering, kept for the next one: a million
    // entries gathered into fresh memory waited longer for its pages than for the gathering.
    Rows m_spareRows;
    // Rows' texts are packed into large blocks instead of one allocation per row, so that a
    // million rows load, sort and go away in a fraction of the time and memory.
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_free = nullptr; // the unused end of the last block
    std::size_t m_freeSize = 0;
    std::size_t m_lastBlockSize = 0; // the size the last block would have had without a big row
    std::size_t m_usedBytes = 0;
    std::size_t m_unusedBytes = 0;
    std::vector<char> m_selected;
    bool m_numbersRendered = true;
    ClientFormat m_format = ClientFormat::One;
    Observer m_observer;
    Capture* m_capture = nullptr;

    int m_batchDepth = 0;
    bool m_batchReset = false;
    int m_batchFirst = 0;
    int m_batchLast = -1;
};

class ClientTable::RunRows {
public:
    RunRows(Row* rows, std::span<char> run)
        : m_rows(rows), m_at(run.data()), m_end(run.data() + run.size()) {}
    char* Place(const CellSizes& sizes);
    std::size_t Placed() const { return m_placed; }
    bool Full() const { return m_at == m_end; }

private:
    Row* m_rows;
    char* m_at;
    char* m_end;
    std::size_t m_placed = 0;
};

// Inline: a store or a paint reads millions of cells.
inline std::string_view ClientTable::CellView(int row, int column) const {
    if (!HasCell(row, column)) {
        return {};
    }
    const Row& r = m_rows[row];
    const std::uint32_t begin = column == 0 ? 0 : r.end[column - 1];
    return {r.data + begin, r.End(column) - begin};
}
