// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientDuplicates.h"

#include "ClientMatch.h"
#include "ClientWorkers.h"
#include "Cp1251.h"
#include "DuplicateParts.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <unordered_map>

namespace {

// Keys are computed this many rows at a time, between two reports of progress.
constexpr int kRowsPerRound = 1 << 16;
// Below this many rows a round is not worth a second thread.
constexpr int kRowsPerThread = 1 << 13;

// Letters of every alphabet Windows-1251 holds, and digits, the bytes words are made of, as
// their folded bytes; 0 for every other byte. Built on first use: the filter's folding it
// builds on is itself a table set up at start.
const std::array<unsigned char, 256>& WordFold() {
    // Initialising a local static is safe when several threads arrive at once, as they can while
    // ForEachKeyRun computes name keys.
    static const std::array<unsigned char, 256> fold = [] {
        std::array<unsigned char, 256> table{};
        for (int byte = 0; byte < 256; ++byte) {
            const char32_t c = Cp1251Char(static_cast<unsigned char>(byte));
            const bool word = (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') ||
                              (c >= U'a' && c <= U'z') || (c >= 0x0400 && c <= 0x04FF);
            // Zero doubles as the mark of a gap between words, which AppendFoldedWords tests for.
            table[byte] = word ? FoldCp1251(static_cast<unsigned char>(byte)) : 0;
        }
        return table;
    }();
    return fold;
}

// A row with the hash of its key, or row -1 when it has no key. Ordering by row within a hash is
// what makes the rows of a run ascend.
struct Keyed {
    std::uint64_t hash;
    int row;
    bool operator<(const Keyed& other) const {
        return hash != other.hash ? hash < other.hash : row < other.row;
    }
};

// The rows of a run of equal hashes, split by their actual keys; rows stay ascending. Hashes
// almost never collide: the keys are compared with the first one's first.
void SplitByKey(std::span<const Keyed> run, const std::vector<std::string_view>& keys,
                const std::function<void(std::span<const int>)>& onRun) {
    std::vector<int> rows(run.size());
    bool allEqual = true;
    for (std::size_t i = 0; i < run.size(); ++i) {
        rows[i] = run[i].row;
        allEqual = allEqual && keys[static_cast<std::size_t>(rows[i])] ==
                                   keys[static_cast<std::size_t>(rows[0])];
    }
    // The usual case needs no sorting: all the keys are equal and the rows already ascend.
    if (allEqual) {
        onRun(rows);
        return;
    }
    const auto keyOf = [&](int row) { return keys[static_cast<std::size_t>(row)]; };
    // A stable sort keeps the rows of one key ascending. Rows 3, 5, 9 with keys a, b, a become 3,
    // 9, 5; then 3 and 9 are handed on and 5, alone with its key, is dropped.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return keyOf(a) < keyOf(b); });
    for (std::size_t begin = 0, end = 0; begin < rows.size(); begin = end) {
        for (end = begin + 1; end < rows.size() && keyOf(rows[end]) == keyOf(rows[begin]); ++end) {
        }
        if (end - begin >= 2) {
            onRun(std::span<const int>(rows).subspan(begin, end - begin));
        }
    }
}

bool IsAllZeros(std::string_view text) {
    return text.find_first_not_of('0') == std::string_view::npos;
}

std::optional<std::string_view> CellKey(const ClientTable& table, int row, int column) {
    const std::string_view cell = table.CellView(row, column);
    // An account made of zeros stands for none, so such rows are not duplicates of one another. In
    // the other columns zeros are an ordinary key.
    if (cell.empty() || (column == 3 && IsAllZeros(cell))) {
        return std::nullopt;
    }
    return cell;
}

// Each run of rows with equal keys as one group.
std::optional<DuplicateGroups> GroupsOfEqualKeys(const ClientTable& table, const RowKey& keyOf,
                                                 SearchProgress& steps) {
    // A run as a slice of the shared rows vector. It holds a start index, not a pointer, because
    // the vector still grows and may move its storage.
    struct Run {
        int first;
        std::size_t begin;
        std::size_t size;
    };
    std::vector<int> rows;
    std::vector<Run> runs;
    const bool done = ForEachKeyRun(table, keyOf, steps, 0, 1, [&](std::span<const int> run) {
        runs.push_back({run[0], rows.size(), run.size()});
        // The span is valid only during the call, so its rows are copied.
        rows.insert(rows.end(), run.begin(), run.end());
    });
    // A stopped search gives no result at all, not the runs found so far.
    if (!done) {
        return std::nullopt;
    }
    // The runs arrive in hash order, which means nothing to a reader. A row belongs to one run at
    // most, so the first rows differ and the order is fully determined.
    std::sort(runs.begin(), runs.end(),
              [](const Run& a, const Run& b) { return a.first < b.first; });
    DuplicateGroups groups;
    for (const Run& run : runs) {
        groups.Append(std::span<const int>(rows).subspan(run.begin, run.size));
    }
    return groups;
}

// Sorts by hash, then row: on several threads for a big table, each sorting the keys whose hashes
// begin with its share of the top bits.
void SortKeyed(std::vector<Keyed>& keyed) {
    constexpr int kBits = 8;
    // One part for each full 65536 keys, within the number of workers: 200000 keys make 3 parts if
    // there are that many workers.
    const int parts = std::clamp(static_cast<int>(keyed.size() / kRowsPerRound), 1, WorkerCount());
    if (parts == 1) {
        std::sort(keyed.begin(), keyed.end());
        return;
    }
    // Counts go one place up, so that after the running sum starts[b] is where bucket b begins and
    // starts[b + 1] where it ends. Bucket sizes 2, 0, 3 give 0, 2, 2, 5.
    std::vector<std::size_t> starts((1 << kBits) + 1, 0);
    for (const Keyed& k : keyed) {
        ++starts[(k.hash >> (64 - kBits)) + 1];
    }
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<Keyed> bucketed(keyed.size());
    // The next free place in each bucket; a copy, because starts is needed again for the sorting.
    std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
    for (const Keyed& k : keyed) {
        bucketed[next[k.hash >> (64 - kBits)]++] = k;
    }
    // Buckets follow the top bits in ascending order, so sorting each thread's stretch of
    // neighbouring buckets leaves the whole vector sorted. The stretches do not overlap, so no
    // locking is needed.
    ForEachPart(1 << kBits, parts, [&](int, std::size_t begin, std::size_t end) {
        std::sort(bucketed.begin() + static_cast<std::ptrdiff_t>(starts[begin]),
                  bucketed.begin() + static_cast<std::ptrdiff_t>(starts[end]));
    });
    keyed.swap(bucketed);
}

} // namespace

void DuplicateGroups::Append(std::span<const int> rows) {
    m_rows.insert(m_rows.end(), rows.begin(), rows.end());
    // Only the end is stored; a group begins where the one before it ended.
    m_ends.push_back(m_rows.size());
}

// At first each row is its own root in a group of one. The length of m_size is taken from
// m_parent, so m_parent must be initialised first.
RowUnion::RowUnion(int rows)
    : m_parent(static_cast<std::size_t>(rows)), m_size(m_parent.size(), 1) {
    std::iota(m_parent.begin(), m_parent.end(), 0);
}

int RowUnion::Root(int row) {
    while (m_parent[row] != row) {
        // Pointing the row at its grandparent on the way up shortens the path for later calls;
        // this is why looking up a root changes the object.
        m_parent[row] = m_parent[m_parent[row]];
        row = m_parent[row];
    }
    return row;
}

void RowUnion::Join(int a, int b) {
    a = Root(a);
    b = Root(b);
    if (a == b) {
        return;
    }
    // The smaller tree goes under the larger, which keeps paths short. m_size is kept up to date
    // for roots only, so it must be read through Root.
    if (m_size[a] < m_size[b]) {
        std::swap(a, b);
    }
    m_parent[b] = a;
    m_size[a] += m_size[b];
}

DuplicateGroups RowUnion::Groups() {
    const int rows = static_cast<int>(m_parent.size());
    // A group's place in the result, by its root: the order its first row comes in.
    std::vector<int> groupOf(m_parent.size(), -1);
    std::vector<std::size_t> starts;
    std::size_t total = 0;
    std::vector<int> rootOf(m_parent.size());
    for (int row = 0; row < rows; ++row) {
        const int root = rootOf[row] = Root(row);
        // Rows on their own form no group. A group gets its number when its first row is met, and
        // its full size is reserved at once.
        if (m_size[root] >= 2 && groupOf[root] < 0) {
            groupOf[root] = static_cast<int>(starts.size());
            starts.push_back(total);
            total += static_cast<std::size_t>(m_size[root]);
        }
    }
    std::vector<int> flat(total);
    std::vector<std::size_t> next = starts;
    for (int row = 0; row < rows; ++row) {
        if (const int group = groupOf[rootOf[row]]; group >= 0) {
            // Rows are visited in ascending order, so each group is filled in ascending order. If
            // 0 and 3 are joined, and 1 and 4, starts is 0, 2 and flat becomes 0, 3, 1, 4.
            flat[next[static_cast<std::size_t>(group)]++] = row;
        }
    }
    DuplicateGroups groups;
    for (std::size_t group = 0; group < starts.size(); ++group) {
        const std::size_t end = group + 1 < starts.size() ? starts[group + 1] : total;
        groups.Append(std::span<const int>(flat).subspan(starts[group], end - starts[group]));
    }
    return groups;
}

bool SearchProgress::Report(double done) {
    m_done = std::clamp(done, 0.0, 1.0);
    // Once the callback has asked to stop it is not called again, and each later report returns
    // false too. Without a callback nothing stops the search.
    if (!m_stopped && m_progress && !m_progress(m_done)) {
        m_stopped = true;
    }
    return !m_stopped;
}

bool ForEachKeyRun(const ClientTable& table, const RowKey& keyOf, SearchProgress& progress,
                   double from, double to, const std::function<void(std::span<const int>)>& onRun) {
    const int rows = table.GetRowCount();
    // Computing keys takes the first 70% of the given range and checking the runs half of what is
    // left: from 0 to 1 the marks are 0.7 and 0.85.
    const double keysDone = from + (to - from) * 0.7;
    std::vector<Keyed> keyed(static_cast<std::size_t>(rows));
    // Each row's key, in the table or in the texts a thread built in a round.
    std::vector<std::string_view> keys(keyed.size());
    const int rounds = (rows + kRowsPerRound - 1) / kRowsPerRound;
    // One text for each part of each round, so no two threads share one. The vector is sized in
    // advance because keys points into these strings, and growing it could move them.
    std::vector<std::string> built(static_cast<std::size_t>(rounds * WorkerCount()));
    for (int first = 0, round = 0; first < rows; first += kRowsPerRound, ++round) {
        const int count = std::min(kRowsPerRound, rows - first);
        // 20000 rows give 2 threads and fewer than 16384 give one.
        const int threads = std::clamp(count / kRowsPerThread, 1, WorkerCount());
        ForEachPart(
            static_cast<std::size_t>(count), threads,
            [&](int part, std::size_t begin, std::size_t end) {
                std::string& texts = built[static_cast<std::size_t>(round * WorkerCount() + part)];
                std::vector<std::pair<int, std::size_t>> inTexts; // row, where it starts
                std::string scratch;
                for (std::size_t i = begin; i < end; ++i) {
                    const int row = first + static_cast<int>(i);
                    // keyOf need not touch scratch, so text left from the previous row must not be
                    // taken for this row's key.
                    scratch.clear();
                    const auto key = keyOf(row, scratch);
                    // Row -1 marks a row without a key, to be erased before sorting; its hash is
                    // never used.
                    keyed[static_cast<std::size_t>(row)] = {
                        key ? std::hash<std::string_view>()(*key) : 0, key ? row : -1};
                    // A key built in scratch would be lost with the next row, so it is copied.
                    // Only its start is noted, because texts may move as it grows. Any other key
                    // stays a view of the table, which must not change during the search.
                    if (key && !scratch.empty() && key->data() == scratch.data()) {
                        inTexts.emplace_back(row, texts.size());
                        texts += scratch;
                    } else if (key) {
                        keys[static_cast<std::size_t>(row)] = *key;
                    }
                }
                // Now that texts has stopped growing, views into it are lasting. A key ends where
                // the next one starts, the last at the end of texts.
                for (std::size_t k = 0; k < inTexts.size(); ++k) {
                    const std::size_t end =
                        k + 1 < inTexts.size() ? inTexts[k + 1].second : texts.size();
                    keys[static_cast<std::size_t>(inTexts[k].first)] =
                        std::string_view(texts).substr(inTexts[k].second, end - inTexts[k].second);
                }
            });
        // The loop body runs only when there are rows, so the division is never by zero.
        if (!progress.Report(from + (keysDone - from) * (first + count) / rows)) {
            return false;
        }
    }
    keyed.erase(
        std::remove_if(keyed.begin(), keyed.end(), [](const Keyed& k) { return k.row < 0; }),
        keyed.end());
    SortKeyed(keyed);
    // The runs are checked on several threads, each taking those that start in its share of the
    // keys, then handed on in order.
    const int parts = std::clamp(static_cast<int>(keyed.size() / kRowsPerRound), 1, WorkerCount());
    // Moves a boundary that falls inside a run to the run's end, so the run is left whole to the
    // part it starts in. For hashes 5 7 7 7 9 and a boundary at 2, both neighbouring parts arrive
    // at 4.
    const auto runStart = [&](std::size_t at) {
        while (at > 0 && at < keyed.size() && keyed[at].hash == keyed[at - 1].hash) {
            ++at;
        }
        return at;
    };
    // One thread's findings: the rows of its runs end to end, and where each run ends.
    struct Checked {
        std::vector<int> rows;
        std::vector<std::size_t> ends;
    };
    std::vector<Checked> checked(static_cast<std::size_t>(parts));
    ForEachPart(keyed.size(), parts, [&](int part, std::size_t begin, std::size_t end) {
        Checked& mine = checked[static_cast<std::size_t>(part)];
        for (std::size_t at = runStart(begin), last = runStart(end); at < last;) {
            std::size_t runEnd = at + 1;
            while (runEnd < keyed.size() && keyed[runEnd].hash == keyed[at].hash) {
                ++runEnd;
            }
            // A hash that occurs once cannot have an equal key elsewhere, so its text is never
            // compared.
            if (runEnd - at >= 2) {
                SplitByKey(std::span<const Keyed>(keyed).subspan(at, runEnd - at), keys,
                           [&](std::span<const int> run) {
                               mine.rows.insert(mine.rows.end(), run.begin(), run.end());
                               mine.ends.push_back(mine.rows.size());
                           });
            }
            at = runEnd;
        }
    });
    const double checkedDone = (keysDone + to) / 2;
    if (!progress.Report(checkedDone)) {
        return false;
    }
    std::size_t handed = 0;
    std::size_t reported = 0;
    for (const Checked& part : checked) {
        // The step reads this run's end as the next run's begin before moving run on. Parts are
        // taken in order, so the runs come out as they would from one thread.
        for (std::size_t run = 0, begin = 0; run < part.ends.size(); begin = part.ends[run++]) {
            onRun(std::span<const int>(part.rows).subspan(begin, part.ends[run] - begin));
            handed += part.ends[run] - begin;
            if (handed - reported >= kRowsPerRound) {
                reported = handed;
                // A stop here comes after some runs have been handed on, so a caller that gets
                // false must discard what it collected.
                if (!progress.Report(checkedDone + (to - checkedDone) * handed / keyed.size())) {
                    return false;
                }
            }
        }
    }
    return progress.Report(to);
}

void AppendFoldedWords(std::string_view text, bool sortWords, std::string& out) {
    const auto& wordFold = WordFold();
    const std::size_t start = out.size();
    // The result cannot be longer than the text, since a space is written only where at least one
    // byte was skipped. The room is taken at once and trimmed after the loop.
    out.resize(start + text.size());
    char* const begin = out.data() + start;
    char* end = begin;
    bool gap = false;
    for (const char c : text) {
        const unsigned char folded = wordFold[static_cast<unsigned char>(c)];
        if (folded == 0) {
            gap = true;
            continue;
        }
        // A gap turns into a space only when a word follows and another came before: "-A--B-"
        // keeps a single space, between its two words.
        if (gap && end != begin) {
            *end++ = ' ';
        }
        gap = false;
        *end++ = static_cast<char>(folded);
    }
    out.resize(start + static_cast<std::size_t>(end - begin));
    const std::string_view folded = std::string_view(out).substr(start);
    if (!sortWords || folded.find(' ') == std::string_view::npos) {
        return;
    }
    // A million names are folded at a time: the words and their new order reuse their storage.
    thread_local std::vector<std::string_view> words;
    // Kept per thread, because keys are computed on several threads at once.
    thread_local std::string sorted;
    words.clear();
    for (std::size_t at = 0; at < folded.size();) {
        // After the last word find returns npos, which min turns into the end of the text.
        const std::size_t wordEnd = std::min(folded.find(' ', at), folded.size());
        words.push_back(folded.substr(at, wordEnd - at));
        at = wordEnd + 1;
    }
    if (std::is_sorted(words.begin(), words.end())) {
        return;
    }
    // Sorting makes the key independent of word order, so a surname written before or after the
    // first name gives the same one.
    std::sort(words.begin(), words.end());
    sorted.clear();
    for (const std::string_view word : words) {
        sorted.append(sorted.empty() ? "" : " ").append(word);
    }
    // The words are views into out, so they are joined in sorted first; writing straight into out
    // would overwrite words not yet copied.
    out.replace(start, std::string::npos, sorted);
}

std::string FoldedWords(std::string_view text, bool sortWords) {
    std::string out;
    AppendFoldedWords(text, sortWords, out);
    return out;
}

std::optional<DuplicateGroups> FindDuplicates(const ClientTable& table, DuplicateLane lane,
                                              const DuplicateProgress& progress) {
    SearchProgress steps(progress);
    // Similar names cannot be found by equal keys, so this lane has a search of its own.
    if (lane == DuplicateLane::Similar) {
        return FindSimilarNames(table, steps);
    }
    RowKey keyOf;
    switch (lane) {
    case DuplicateLane::Number:
    case DuplicateLane::Account: {
        const int column = lane == DuplicateLane::Number ? 0 : 3;
        keyOf = [&table, column](int row, std::string&) { return CellKey(table, row, column); };
        break;
    }
    default: // DuplicateLane::Name
        keyOf = [&table](int row, std::string& scratch) -> std::optional<std::string_view> {
            scratch.clear();
            AppendFoldedWords(table.CellView(row, 1), true, scratch);
            // A name without a letter or digit folds to nothing and is left out, or all such rows
            // would form one group.
            return scratch.empty() ? std::nullopt : std::optional<std::string_view>(scratch);
        };
        break;
    }
    return GroupsOfEqualKeys(table, keyOf, steps);
}

bool AllIdentical(const ClientTable& table, std::span<const int> rows) {
    // Comparing with the first row is enough, as equality carries over to the rest. No rows count
    // as identical, and rows[0] is then not read.
    return std::all_of(rows.begin(), rows.end(),
                       [&](int row) { return table.RowCells(row) == table.RowCells(rows[0]); });
}

DuplicateGroups FindIdenticalRows(const ClientTable& table) {
    const RowKey keyOf = [&table](int row, std::string&) {
        return std::optional<std::string_view>(table.RowText(row));
    };
    // With an empty callback the search cannot be stopped, so the result of ForEachKeyRun needs no
    // check.
    const DuplicateProgress none;
    SearchProgress steps(none);
    RowUnion groups(table.GetRowCount());
    // Equal texts may still be cut into cells elsewhere.
    ForEachKeyRun(table, keyOf, steps, 0, 1, [&](std::span<const int> rows) {
        // One row for each different way the same text is cut; a later row joins the one whose
        // cells equal its own.
        std::vector<int> distinct;
        for (const int row : rows) {
            const auto same = std::find_if(distinct.begin(), distinct.end(), [&](int other) {
                return table.RowCells(other) == table.RowCells(row);
            });
            if (same == distinct.end()) {
                distinct.push_back(row);
            } else {
                groups.Join(*same, row);
            }
        }
    });
    return groups.Groups();
}

std::array<std::string, ClientTable::kMaxCellCount> MergedCells(const ClientTable& table,
                                                                std::span<const int> rows) {
    std::array<std::string, ClientTable::kMaxCellCount> cells;
    for (int column = 0; column < table.CellCount(); ++column) {
        // The keys are views of the table's cells, so the table must stay unchanged while they are
        // counted.
        std::unordered_map<std::string_view, int> counts;
        for (const int row : rows) {
            ++counts[table.CellView(row, column)];
        }
        std::string_view best;
        int bestCount = 0;
        for (const int row : rows) {
            const std::string_view text = table.CellView(row, column);
            const int count = counts[text];
            // The most frequent text wins, then the longer, then the one in the earlier row: "Ann"
            // and "Anna", once each, give "Anna". Empty cells are counted like the others. Going
            // through rows and not the map keeps the choice repeatable.
            if (count > bestCount || (count == bestCount && text.size() > best.size())) {
                best = text;
                bestCount = count;
            }
        }
        cells[static_cast<std::size_t>(column)] = std::string(best);
    }
    return cells;
}

int MergeRows(ClientTable& table, std::span<const int> rows,
              const std::array<std::string, ClientTable::kMaxCellCount>& cells) {
    if (rows.size() < 2) {
        return 0;
    }
    ClientTable::Batch batch(table);
    // The merged row takes the place of the first one. It is replaced before the deletion, while
    // the row numbers still hold.
    table.ReplaceRow(rows[0], {cells[0], cells[1], cells[2], cells[3], cells[4], cells[5]});
    return table.DeleteRows(std::vector<int>(rows.begin() + 1, rows.end()));
}

int MergeIdenticalGroups(ClientTable& table, const DuplicateGroups& groups) {
    std::vector<int> repeats;
    for (int group = 0; group < groups.GroupCount(); ++group) {
        const auto rows = groups.Group(group);
        // Groups whose rows differ in some cell are left alone. Row numbers are only collected
        // here, so they stay valid until the single deletion at the end.
        if (AllIdentical(table, rows)) {
            repeats.insert(repeats.end(), rows.begin() + 1, rows.end());
        }
    }
    // Groups can interleave: 0, 5 and 1, 3 give the repeats 5, 3, which are put in ascending order
    // for DeleteRows.
    std::sort(repeats.begin(), repeats.end());
    return repeats.empty() ? 0 : table.DeleteRows(repeats);
}
