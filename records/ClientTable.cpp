// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientTable.h"

#include "ClientCompare.h"
#include "ClientPrefetch.h"
#include "ClientRecord.h"
#include "ClientWorkers.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <numeric>
#include <utility>

namespace {

// Plays two parts: the size at which doubling blocks stop growing, and the least number of unused
// bytes for which CompactIfWasteful bothers to repack.
constexpr std::size_t kBlockSize = std::size_t{1} << 20;
// A small table starts with a small block and each new block doubles up to kBlockSize, so that a
// table of a few rows does not pay for a megabyte it never uses.
constexpr std::size_t kFirstBlockSize = std::size_t{1} << 12;
// How many rows ahead a scan asks for the texts it is about to read.
constexpr int kScanAhead = 16;
// A table smaller than this is scanned faster by one thread than by several.
constexpr std::size_t kParallelScanRows = std::size_t{1} << 16;
// Caps the parts of a scan in FindRows: with 8 workers, never more than 32.
constexpr int kPartsPerWorker = 4;
// Sets how many parts a scan is cut into below that cap: 100,000 rows / 16,384 give 6.
constexpr std::size_t kRowsPerPart = std::size_t{1} << 14;
// Rows each thread copies when one table's rows are appended to another.
constexpr int kRowsPerAppendThread = 1 << 16;

// The first three bytes of a number, A-Z folded, zeros past its end: two numbers equal but for
// the case of ASCII letters have the same head.
std::uint32_t NumberHead(std::string_view number) {
    std::uint32_t head = 0;
    // The first byte lands in the lowest bits, so "12" gives 0x31 | 0x32 << 8 = 0x3231. Three
    // bytes fill exactly the 24 bits that Row::head has.
    for (std::size_t i = 0; i < std::min<std::size_t>(number.size(), 3); ++i) {
        head |= std::uint32_t{FoldAscii(static_cast<unsigned char>(number[i]))} << (8 * i);
    }
    return head;
}

} // namespace

// Bump allocation: the space is cut off the free end of a block, and nothing is ever handed back
// singly. Blocks already given out do not move, so texts in them stay readable while new ones are
// added.
char* ClientTable::Allocate(std::size_t size) {
    static char empty;
    // A row with no text still gets a pointer that is not null, and no block is made for it.
    if (size == 0) {
        return &empty;
    }
    // What is left of the old block is given up when the request does not fit. Neither byte count
    // includes that remainder.
    if (size > m_freeSize) {
        const std::size_t grown =
            m_blocks.empty() ? kFirstBlockSize : std::min(m_lastBlockSize * 2, kBlockSize);
        // A row bigger than the next step gets a block of just its own size. In an empty table a
        // first row of 10,000 bytes takes a 10,000-byte block, while m_lastBlockSize records
        // 4,096, so the next block is 8,192 and the growth is not thrown off by one big row.
        const std::size_t blockSize = std::max(size, grown);
        m_lastBlockSize = grown;
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(blockSize));
        m_free = m_blocks.back().get();
        m_freeSize = blockSize;
    }
    char* at = m_free;
    m_free += size;
    m_freeSize -= size;
    m_usedBytes += size;
    return at;
}

// Must agree with FillRow to the byte, since the space is reserved by this sum and written by that
// one. Both measure through CellSize, which cuts the sixth cell to 255.
std::uint32_t ClientTable::RowSize(const Cells& cells) {
    std::uint32_t total = 0;
    for (int i = 0; i < kMaxCellCount; ++i) {
        total += static_cast<std::uint32_t>(CellSize(cells, i));
    }
    return total;
}

// Expects row.data to point at RowSize(cells) free bytes. Ends add up from the row's start: cells
// "12", "AB", "" give ends 2, 4, 4, so an empty cell is one whose end equals the end before it.
void ClientTable::FillRow(Row& row, const Cells& cells) {
    std::uint32_t offset = 0;
    for (int i = 0; i < kMaxCellCount; ++i) {
        const std::size_t size = CellSize(cells, i);
        // An empty view may hold a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (size > 0) {
            std::memcpy(row.data + offset, cells[i].data(), size);
        }
        offset += static_cast<std::uint32_t>(size);
        // Only five ends are stored. The sixth is found by adding lastSize to the fifth, which is
        // what lets the entry stay at 32 bytes.
        if (i < kCellCount) {
            row.end[i] = offset;
        } else {
            row.lastSize = static_cast<std::uint32_t>(size);
        }
    }
    row.head = NumberHead(cells[0]);
}

ClientTable::Row ClientTable::MakeRow(const Cells& cells) {
    // One row with a number not in rendered form turns the flag off, and later rows cannot turn it
    // on again here. Emptying the table does, and ReplaceWith takes over the other table's flag.
    m_numbersRendered = m_numbersRendered && IsRenderedNumber(cells[0]) &&
                        IsRenderedNumber(cells[3]) && IsRenderedNumber(cells[4]);
    Row row{};
    row.data = Allocate(RowSize(cells));
    FillRow(row, cells);
    return row;
}

// Only the counts change. The bytes stay readable until a compaction, so the row must be dropped
// or overwritten in m_rows before CompactIfWasteful runs.
void ClientTable::Release(const Row& row) {
    m_usedBytes -= row.Size();
    m_unusedBytes += row.Size();
}

// Repacks the texts in row order once the unused bytes reach both 1 MiB and the number of used
// ones: 3 MiB used with 2 MiB unused is left alone, with 3 MiB unused it is packed. Views of cells
// taken earlier are invalid afterwards.
void ClientTable::CompactIfWasteful() {
    if (m_unusedBytes < kBlockSize || m_unusedBytes < m_usedBytes) {
        return;
    }
    // The block is sized by m_usedBytes alone, so that count must equal the sum of Size() over
    // m_rows at this point, or the copying below would run past the end.
    auto block = std::make_unique_for_overwrite<char[]>(std::max<std::size_t>(m_usedBytes, 1));
    char* at = block.get();
    for (Row& row : m_rows) {
        std::memcpy(at, row.data, row.Size());
        row.data = at;
        at += row.Size();
    }
    // The old blocks may go only now that every row points into the new one.
    m_blocks.clear();
    m_blocks.push_back(std::move(block));
    m_lastBlockSize = kBlockSize;
    // The new block is filled to its end, so the next text opens a block of its own.
    m_free = nullptr;
    m_freeSize = 0;
    m_unusedBytes = 0;
}

std::string ClientTable::GetCellText(int row, int column) const {
    return std::string(CellView(row, column));
}

void ClientTable::AppendRow(const Cells& cells) {
    m_rows.push_back(MakeRow(cells));
    m_selected.push_back(0);
    Notify(ChangeKind::RowsInserted, GetRowCount() - 1, GetRowCount() - 1);
}

// Works in three passes. The middle one stays on a single thread because Allocate moves the shared
// free pointer and may add a block; the outer two write only to the entries and bytes of their own
// rows.
void ClientTable::AppendRows(std::size_t count, int threads,
                             const std::function<Cells(std::size_t, CellScratch&)>& cellsOf,
                             bool numbersRendered) {
    if (count == 0) {
        return;
    }
    m_numbersRendered = m_numbersRendered && numbersRendered;
    const std::size_t first = m_rows.size();
    m_rows.resize(first + count);
    m_selected.resize(first + count, 0);
    // Stays valid through all three passes because m_rows is not resized again before they end.
    Row* rows = m_rows.data() + first;
    // The rows' sizes at once, then their places one after another (a bump of a pointer each),
    // then their texts at once.
    ForEachPart(count, threads, [&](int, std::size_t begin, std::size_t end) {
        // Each part has its own scratch, so cells rendered into it by one thread are not
        // overwritten by another.
        CellScratch scratch;
        for (std::size_t i = begin; i < end; ++i) {
            // The whole row's size, sixth cell included, is parked in the last end with lastSize
            // at 0, so that Size() returns it. FillRow later replaces both with the real values.
            rows[i].end[kCellCount - 1] = RowSize(cellsOf(i, scratch)); // for Size() alone
            rows[i].lastSize = 0;
        }
    });
    for (std::size_t i = 0; i < count; ++i) {
        rows[i].data = Allocate(rows[i].Size());
    }
    ForEachPart(count, threads, [&](int, std::size_t begin, std::size_t end) {
        CellScratch scratch;
        for (std::size_t i = begin; i < end; ++i) {
            FillRow(rows[i], cellsOf(i, scratch));
        }
    });
    Notify(ChangeKind::RowsInserted, static_cast<int>(first), GetRowCount() - 1);
}

// Since m_free is left alone, it may afterwards point into a block that is not the last in
// m_blocks. That does no harm, as blocks keep their addresses.
char* ClientTable::AllocateRun(std::size_t size) {
    if (size == 0) {
        return Allocate(0);
    }
    m_blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
    m_usedBytes += size;
    return m_blocks.back().get();
}

// Fills in the next row's entry from the lengths alone; the writer then puts the bytes at the
// returned address. A row that does not fit leaves m_placed and m_at as they were, so Placed() and
// Full() show that the part is incomplete.
char* ClientTable::RunRows::Place(const CellSizes& sizes) {
    Row& row = m_rows[m_placed];
    std::uint32_t offset = 0;
    for (int cell = 0; cell < kCellCount; ++cell) {
        offset += sizes[cell];
        row.end[cell] = offset;
    }
    // Cut to 255 as CellSize does, so the writer puts down no more of the sixth cell than that.
    row.lastSize = std::min<std::uint32_t>(sizes[kCellCount], 255);
    // The number's bytes are not there yet; AppendRowsInPlace works out the head after the writer
    // returns.
    row.head = 0;
    if (row.Size() > static_cast<std::size_t>(m_end - m_at)) {
        return nullptr;
    }
    row.data = m_at;
    m_at += row.Size();
    ++m_placed;
    return row.data;
}

// Part k owns a slice of the new entries and a slice of one shared run, so the threads need no
// locks. Bounds {0, 3, 3, 8} make three parts: rows 0-2, none, and rows 3-7 of the new ones.
bool ClientTable::AppendRowsInPlace(const std::vector<std::size_t>& bounds,
                                    const std::vector<std::size_t>& runBytes,
                                    const RunWriter& write) {
    const int parts = static_cast<int>(bounds.size()) - 1;
    if (parts <= 0) {
        return true;
    }
    const std::size_t first = m_rows.size();
    const std::size_t count = bounds.back();
    m_rows.resize(first + count);
    m_selected.resize(first + count, 0);
    Row* rows = m_rows.data() + first;
    const std::size_t bytes = std::accumulate(runBytes.begin(), runBytes.end(), std::size_t{0});
    char* run = AllocateRun(bytes);
    std::vector<char*> runs(static_cast<std::size_t>(parts));
    for (int part = 0; part < parts; ++part) {
        runs[part] = run;
        run += runBytes[part];
    }
    // One char per part rather than vector<bool>, whose neighbouring flags share a byte and could
    // not be written by several threads at once.
    std::vector<char> written(static_cast<std::size_t>(parts), 0);
    RunInParallel(parts, [&](int part) {
        const std::size_t begin = bounds[part];
        const std::size_t end = bounds[part + 1];
        RunRows placed(rows + begin, {runs[part], runBytes[part]});
        // The run must be full as well as every row placed: its bytes are already counted as used,
        // and compaction relies on that count matching the rows' sizes.
        if (!write(part, begin, end, {runs[part], runBytes[part]}, placed) ||
            placed.Placed() != end - begin || !placed.Full()) {
            return;
        }
        for (std::size_t i = begin; i < end; ++i) {
            rows[i].head = NumberHead({rows[i].data, rows[i].end[0]});
        }
        written[part] = 1;
    });
    if (std::find(written.begin(), written.end(), 0) != written.end()) {
        // The run is left to go with the table, which a failed load throws away.
        m_usedBytes -= bytes;
        m_unusedBytes += bytes;
        // Removes the entries and marks added above, so the table has its former rows again before
        // false is returned.
        m_rows.resize(first);
        m_selected.resize(first);
        return false;
    }
    m_numbersRendered = false; // nobody looked at what the writer wrote
    Notify(ChangeKind::RowsInserted, static_cast<int>(first), GetRowCount() - 1);
    return true;
}

// Texts are copied, marks are not: the new rows start unselected. The thread count follows the
// size: 200,000 rows / 65,536 give 3, held between 1 and WorkerCount().
void ClientTable::AppendTable(const ClientTable& other) {
    const int count = other.GetRowCount();
    AppendRows(
        static_cast<std::size_t>(count), std::clamp(count / kRowsPerAppendThread, 1, WorkerCount()),
        [&](std::size_t row, CellScratch&) { return other.RowCells(static_cast<int>(row)); },
        other.m_numbersRendered);
}

// Unlike AppendTable, brings the marks along and leaves this table's format as it is.
void ClientTable::TakeRowsOf(ClientTable& other) {
    if (other.m_rows.empty()) {
        return;
    }
    const int first = GetRowCount();
    // Copying the entries is enough: their pointers lead into heap arrays, which stay at the same
    // address when the unique_ptr owning them moves to m_blocks.
    m_rows.insert(m_rows.end(), other.m_rows.begin(), other.m_rows.end());
    m_selected.insert(m_selected.end(), other.m_selected.begin(), other.m_selected.end());
    // This table's last block keeps taking new rows; the ones taken are only kept.
    std::move(other.m_blocks.begin(), other.m_blocks.end(), std::back_inserter(m_blocks));
    m_usedBytes += other.m_usedBytes;
    m_unusedBytes += other.m_unusedBytes;
    // The taken table's arrays go now, not when it does: a reading in parts joins a dozen.
    other.m_rows = {};
    other.m_selected = {};
    other.m_blocks.clear();
    // The free end lies in a block this table now owns; keeping the pointer would let other write
    // its next rows there.
    other.m_free = nullptr;
    other.m_freeSize = 0;
    other.m_usedBytes = 0;
    other.m_unusedBytes = 0;
    Notify(ChangeKind::RowsInserted, first, GetRowCount() - 1);
}

// Rewrites the whole row even for one cell, because the texts lie back to back and a new length
// shifts those after it. The sixth column is refused while the format has five.
bool ClientTable::SetCellText(int row, int column, std::string_view text) {
    if (!HasCell(row, column)) {
        return false;
    }
    StoredRows::Cells cells = RowCells(row);
    cells[column] = text;
    return ReplaceRow(row, cells);
}

bool ClientTable::ReplaceRow(int row, const Cells& cells) {
    if (row < 0 || row >= GetRowCount()) {
        return false;
    }
    // Has to come first, while the entry still leads to the old texts.
    CaptureReplaced(row);
    // Build the new row before dropping the old one: a text may point into it.
    const Row replacement = MakeRow(cells);
    Release(m_rows[row]);
    m_rows[row] = replacement;
    // Must follow the assignment: compaction moves only what m_rows holds, so a replacement not
    // yet stored there would be left pointing into a freed block.
    CompactIfWasteful();
    Notify(ChangeKind::CellsChanged, row, row);
    return true;
}

// With a key, the length and head in the row entry rule rows out without touching their texts. A
// match there is no proof: "1234" and "1239" have the same length and head, so the test still
// decides.
std::vector<int> ClientTable::FindRows(const NumberTest& test,
                                       std::optional<std::string_view> key) const {
    const auto count = static_cast<std::size_t>(GetRowCount());
    // After a sort the texts lie all over memory: a scan waits on memory, not on the processor,
    // and threads waiting side by side finish sooner. Several parts a worker, taken as workers
    // come free: one that the system holds back delays the scan by a small part only.
    const int parts = count < kParallelScanRows ? 1
                                                : std::clamp(static_cast<int>(count / kRowsPerPart),
                                                             1, kPartsPerWorker * WorkerCount());
    const std::uint32_t keyHead = key ? NumberHead(*key) : 0;
    // A list for each part spares the threads a lock, and joining the lists in part order keeps
    // the positions ascending.
    std::vector<std::vector<int>> found(static_cast<std::size_t>(parts));
    ForEachPart(count, parts, [&](int part, std::size_t begin, std::size_t end) {
        for (auto i = static_cast<int>(begin); i < static_cast<int>(end); ++i) {
            if (key) {
                const Row& row = m_rows[i];
                if (row.end[0] != key->size() || row.head != keyHead) {
                    continue;
                }
            } else {
                // Asking past the last row is harmless, as PrefetchRow checks the range.
                PrefetchRow(i + kScanAhead);
            }
            if (test(CellView(i, 0))) {
                found[part].push_back(i);
            }
        }
    });
    std::vector<int> rows;
    for (const auto& part : found) {
        rows.insert(rows.end(), part.begin(), part.end());
    }
    return rows;
}

int ClientTable::DeleteRowsWhere(const NumberTest& test, std::optional<std::string_view> key) {
    const std::vector<int> rows = FindRows(test, key);
    // With no match DeleteRows is not entered, so nothing is notified.
    return rows.empty() ? 0 : DeleteRows(rows);
}

// Closes the gaps in one pass, walking the table and the list together, which is why the positions
// must be ascending and distinct. Of five rows with {1, 3} to go, row 2 moves to 1 and row 4 to 2;
// three are kept and 2 is returned.
int ClientTable::DeleteRows(const std::vector<int>& rows) {
    const int count = GetRowCount();
    // The rows' marks go first, in one notification: a view then lets go of its selection once
    // instead of carrying it through every removed run.
    int firstMarked = count;
    int lastMarked = -1;
    for (const int row : rows) {
        // Captured before the mark is cleared, so that the capture records whether the row was
        // selected.
        CaptureRemoved(row);
        if (m_selected[row] != 0) {
            m_selected[row] = 0;
            firstMarked = std::min(firstMarked, row);
            lastMarked = row;
        }
    }
    if (lastMarked >= 0) {
        Notify(ChangeKind::SelectionChanged, firstMarked, lastMarked);
    }
    // Rows above the first one to go stay where they are.
    int kept = rows.empty() ? count : rows.front();
    std::size_t next = 0;
    for (int i = kept; i < count; ++i) {
        if (next < rows.size() && rows[next] == i) {
            ++next;
            Release(m_rows[i]);
            continue;
        }
        if (kept != i) {
            m_rows[kept] = m_rows[i];
            m_selected[kept] = m_selected[i];
        }
        ++kept;
    }
    // Shrinks before compacting: the stale entries at the tail would otherwise be copied too, into
    // a block that has no room for them.
    m_rows.resize(kept);
    m_selected.resize(kept);
    CompactIfWasteful();
    NotifyRuns(ChangeKind::RowsRemoved, rows);
    return count - kept;
}

// Merges from the bottom up. With old rows A B C and new ones at 1 and 3, C goes to 4, the second
// new row to 3, B to 2 and the first to 1; A is never touched. While new rows remain, the target
// lies below the old row being moved, so no entry is overwritten before it has been read.
void ClientTable::InsertRows(const StoredRows& rows) {
    const int added = rows.Count();
    if (added == 0) {
        return;
    }
    const int total = GetRowCount() + added;
    m_rows.resize(total);
    m_selected.resize(total);
    // From the end down, each old row moves once to its final place; rows above the first new
    // one stay.
    int from = total - added - 1;
    std::vector<int> marked; // descending
    for (int to = total - 1, next = added - 1; next >= 0; --to) {
        if (next >= 0 && rows.Position(next) == to) {
            m_rows[to] = MakeRow(rows.Row(next));
            m_selected[to] = rows.IsSelected(next) ? 1 : 0;
            if (rows.IsSelected(next)) {
                marked.push_back(to);
            }
            --next;
        } else {
            m_rows[to] = m_rows[from];
            m_selected[to] = m_selected[from];
            --from;
        }
    }
    NotifyRuns(ChangeKind::RowsInserted, rows.Positions());
    // The list was filled from the end down, so its back is the lowest marked row and its front
    // the highest.
    if (!marked.empty()) {
        Notify(ChangeKind::SelectionChanged, marked.back(), marked.front());
    }
}

// The capture reads the rows' texts, so it runs before the blocks are freed. The format stays as
// it was.
void ClientTable::DeleteAllRows() {
    const int count = GetRowCount();
    for (int row = 0; m_capture != nullptr && row < count; ++row) {
        CaptureRemoved(row);
    }
    m_rows.clear();
    // Gives back the spare array's memory, whereas clear() above keeps the room in m_rows for the
    // next load.
    m_spareRows = Rows();
    m_selected.clear();
    m_numbersRendered = true;
    m_blocks.clear();
    m_free = nullptr;
    m_freeSize = 0;
    m_usedBytes = 0;
    m_unusedBytes = 0;
    if (count > 0) {
        Notify(ChangeKind::RowsRemoved, 0, count - 1);
    }
}

void ClientTable::ReserveRows(std::size_t count) {
    m_rows.reserve(count);
    m_selected.reserve(count);
}

// Asks for the first and the last byte because a row's texts may straddle two cache lines. Finding
// them reads the row's entry, which PrefetchRowEntry can bring in beforehand.
void ClientTable::PrefetchRow(int row) const {
    if (row >= 0 && row < GetRowCount()) {
        const Row& r = m_rows[row];
        Prefetch(r.data);
        Prefetch(r.data + r.Size() - 1);
    }
}

void ClientTable::PrefetchRowEntry(int row) const {
    if (row >= 0 && row < GetRowCount()) {
        Prefetch(&m_rows[row]);
    }
}

// Returns true for an existing row even if it was selected already; in that case no notification
// is sent.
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

int ClientTable::NextSelectedRow(int from) const {
    if (from < 0 || from >= GetRowCount()) {
        return -1;
    }
    // Searching for exactly 1 works because marks are stored only as 0 or 1.
    const auto at = std::find(m_selected.begin() + from, m_selected.end(), 1);
    return at == m_selected.end() ? -1 : static_cast<int>(at - m_selected.begin());
}

void ClientTable::SetRowSelected(int row, bool selected) {
    if (row < 0 || row >= GetRowCount() || (m_selected[row] != 0) == selected) {
        return;
    }
    m_selected[row] = selected ? 1 : 0;
    Notify(ChangeKind::SelectionChanged, row, row);
}

// The range is cut to the table; if nothing is left of it, all marks are just cleared.
void ClientTable::SelectOnlyRows(int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, GetRowCount() - 1);
    // Has to be read before the marks are wiped, since the notification must also cover rows that
    // lose theirs.
    const int before = NextSelectedRow(0);
    std::fill(m_selected.begin(), m_selected.end(), 0);
    if (first <= last) {
        std::fill(m_selected.begin() + first, m_selected.begin() + last + 1, 1);
    }
    // Where earlier marks ended is not looked up, so the notified range runs to the last row. With
    // row 10 marked out of 100, choosing 40 to 50 notifies 10 to 99.
    const int from = before < 0 ? first : std::min(before, first);
    if (GetRowCount() > 0 && (before >= 0 || first <= last)) {
        Notify(ChangeKind::SelectionChanged, std::max(from, 0), GetRowCount() - 1);
    }
}

// Moves only the 32-byte entries; the texts stay put. The order must name each old row exactly
// once: {2, 0, 1} turns A B C into C A B.
void ClientTable::ReorderRows(const std::vector<int>& order, int threads) {
    if (m_capture != nullptr) {
        m_capture->order = order;
    }
    m_spareRows.reserve(m_rows.capacity()); // keeps the room for clients added later
    m_spareRows.resize(order.size());
    ForEachPart(order.size(), threads, [&](int, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            // Gathered into a second array because any thread may read any old entry while others
            // write.
            m_spareRows[i] = m_rows[order[i]];
        }
    });
    // The old entries become the spare array for the next reordering.
    m_rows.swap(m_spareRows);
    if (!m_rows.empty()) {
        Notify(ChangeKind::CellsChanged, 0, GetRowCount() - 1);
    }
}

// The observer, the capture and any open batch remain this table's own. The rows it held are
// dropped without being captured, and other's observer is not told that its rows went.
void ClientTable::ReplaceWith(ClientTable& other) {
    m_rows = std::exchange(other.m_rows, {});
    m_spareRows = Rows();
    m_selected = std::exchange(other.m_selected, {});
    m_blocks = std::exchange(other.m_blocks, {});
    m_lastBlockSize = std::exchange(other.m_lastBlockSize, 0);
    m_free = std::exchange(other.m_free, nullptr);
    m_freeSize = std::exchange(other.m_freeSize, 0);
    m_usedBytes = std::exchange(other.m_usedBytes, 0);
    m_unusedBytes = std::exchange(other.m_unusedBytes, 0);
    m_format = std::exchange(other.m_format, ClientFormat::One);
    m_numbersRendered = std::exchange(other.m_numbersRendered, true);
    Notify(ChangeKind::Reset, 0, GetRowCount() - 1);
}

std::size_t ClientTable::MemoryBytes() const {
    static_assert(sizeof(Row) == 32, "a million rows take 32 MB of row entries");
    // The extra 1 is the row's byte in m_selected. Unused bytes, free ends of blocks and the spare
    // array are not counted.
    return m_usedBytes + m_rows.size() * (sizeof(Row) + 1);
}

StoredRows::Cells ClientTable::RowCells(int row) const {
    return {CellView(row, 0), CellView(row, 1), CellView(row, 2),
            CellView(row, 3), CellView(row, 4), CellView(row, 5)};
}

void ClientTable::SetFormat(ClientFormat format) {
    if (format != m_format) {
        m_format = format;
        Notify(ChangeKind::Reset, 0, GetRowCount() - 1);
    }
}

void ClientTable::CaptureRemoved(int row) {
    if (m_capture != nullptr) {
        m_capture->removed.Add(row, RowCells(row), m_selected[row] != 0);
    }
}

// Compares with the last captured row only, so setting several cells of row 7 one after another
// adds it once.
void ClientTable::CaptureReplaced(int row) {
    StoredRows* replaced = m_capture != nullptr ? &m_capture->replaced : nullptr;
    // A row's cells change one after another; its texts before the first change are the ones.
    if (replaced != nullptr &&
        (replaced->Empty() || replaced->Position(replaced->Count() - 1) != row)) {
        replaced->Add(row, RowCells(row), m_selected[row] != 0);
    }
}

// Expects ascending positions. {2, 3, 4, 8} becomes the runs 2-4 and 8-8; for a removal 8-8 is
// sent first with more set, then 2-4 without it.
void ClientTable::NotifyRuns(ChangeKind kind, const std::vector<int>& positions) {
    std::vector<std::pair<int, int>> runs;
    for (const int position : positions) {
        if (!runs.empty() && runs.back().second == position - 1) {
            runs.back().second = position;
        } else {
            runs.emplace_back(position, position);
        }
    }
    // Removed rows: last run first, so that each range still names rows a follower has.
    if (kind == ChangeKind::RowsRemoved) {
        std::reverse(runs.begin(), runs.end());
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        Notify(kind, runs[i].first, runs[i].second, i + 1 < runs.size());
    }
}

void ClientTable::Notify(ChangeKind kind, int first, int last, bool more) {
    if (m_batchDepth > 0) {
        // In a batch, changed cells only widen one range, while any other kind, a selection change
        // included, turns the whole batch into a Reset.
        if (kind == ChangeKind::CellsChanged) {
            // A last below first means the range is still empty; without this test the starting 0
            // would win every min. Changes to rows 5 and 9 give 5-5, then 5-9.
            m_batchFirst = m_batchLast < m_batchFirst ? first : std::min(m_batchFirst, first);
            m_batchLast = std::max(m_batchLast, last);
        } else {
            m_batchReset = true;
        }
        return;
    }
    if (m_observer) {
        m_observer(Change{kind, first, last, more});
    }
}

ClientTable::Batch::Batch(ClientTable& table) : m_table(table) {
    // Only the outermost batch clears what was gathered; a nested one adds to it.
    if (m_table.m_batchDepth++ == 0) {
        m_table.m_batchReset = false;
        m_table.m_batchFirst = 0;
        m_table.m_batchLast = -1;
    }
}

ClientTable::Batch::~Batch() {
    // The depth reaches 0 before Notify is called, so that the summary goes to the observer
    // instead of being gathered again. A batch in which nothing changed sends nothing.
    if (--m_table.m_batchDepth > 0) {
        return;
    }
    if (m_table.m_batchReset) {
        m_table.Notify(ChangeKind::Reset, 0, m_table.GetRowCount() - 1);
    } else if (m_table.m_batchLast >= m_table.m_batchFirst) {
        m_table.Notify(ChangeKind::CellsChanged, m_table.m_batchFirst, m_table.m_batchLast);
    }
}
