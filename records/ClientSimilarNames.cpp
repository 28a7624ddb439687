// SPDX-License-Identifier: GPL-3.0-or-later
// Similar names at the same address or account. The rows are first put in blocks of equal
// folded postal details and of equal accounts, since a pair must share one or the other: a
// million clients make a few small blocks. Inside a block of a few rows every pair is compared;
// in a big one, names one edit apart are found through their deletion neighbourhoods: every
// name and every name with one byte dropped are hashed, and only names sharing such a key are
// compared. One edit (insert, drop, replace, or a swap of neighbours) always leaves two names
// sharing one.
#include "ClientDuplicates.h"
#include "ClientWorkers.h"
#include "DuplicateParts.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace {

// Blocks up to this size compare every pair of rows.
constexpr std::size_t kPairwiseRows = 24;
// The keys of one pass over a big block's names: 64 MiB at most, whatever the block (one pass
// on each worker at once).
constexpr std::size_t kKeysPerPass = std::size_t{1} << 22;
constexpr std::uint64_t kBase = 0x100000001B3ull;

// A name as lane 4 compares it.
struct NameForms {
    std::string written; // folded, words as written
    std::string sorted;  // folded, words sorted
    // The surname and the first letter of each further word, for a name of two or three words
    // with a surname of two letters or more; empty otherwise.
    std::string initials;
    bool isInitials = false; // every further word is a single letter
};

NameForms FormsOf(std::string_view name) {
    NameForms forms;
    AppendFoldedWords(name, false, forms.written);
    AppendFoldedWords(name, true, forms.sorted);
    std::vector<std::string_view> words;
    const std::string_view written = forms.written;
    for (std::size_t at = 0; at < written.size();) {
        const std::size_t end = std::min(written.find(' ', at), written.size());
        words.push_back(written.substr(at, end - at));
        at = end + 1;
    }
    if ((words.size() == 2 || words.size() == 3) && words[0].size() >= 2) {
        forms.initials = words[0];
        forms.isInitials = true;
        for (std::size_t word = 1; word < words.size(); ++word) {
            forms.initials.append(1, ' ').append(1, words[word][0]);
            forms.isInitials = forms.isInitials && words[word].size() == 1;
        }
    }
    return forms;
}

bool Similar(const NameForms& a, const NameForms& b) {
    return WithinOneEdit(a.written, b.written) || WithinOneEdit(a.sorted, b.sorted) ||
           (!a.initials.empty() && a.initials == b.initials && (a.isInitials || b.isInitials));
}

std::uint64_t Mix(std::uint64_t hash, std::size_t length) {
    std::uint64_t z = hash + 0x9E3779B97F4A7C15ull * (length + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Calls key(hash) for the name and for each distinct name one dropped byte makes of it. The
// hash of the name without byte i is built from the prefix before it and the suffix after it,
// so all of them together cost no more than the name. powers and suffix are storage to reuse.
template <typename Key>
void ForEachDeletionKey(std::string_view name, std::vector<std::uint64_t>& powers,
                        std::vector<std::uint64_t>& suffix, Key key) {
    const std::size_t length = name.size();
    powers.resize(length + 1);
    powers[0] = 1;
    for (std::size_t i = 1; i <= length; ++i) {
        powers[i] = powers[i - 1] * kBase;
    }
    suffix.assign(length + 1, 0); // suffix[i]: bytes i.., weighted by place
    for (std::size_t i = length; i-- > 0;) {
        suffix[i] =
            suffix[i + 1] + (static_cast<unsigned char>(name[i]) + 1ull) * powers[length - 1 - i];
    }
    key(Mix(suffix[0], length));
    std::uint64_t prefix = 0; // bytes ..i-1 as a name of their own
    for (std::size_t i = 0; i < length; ++i) {
        // Dropping any byte of a run of equal bytes makes the same name.
        if (i == 0 || name[i] != name[i - 1]) {
            key(Mix(prefix * powers[length - 1 - i] + suffix[i + 1], length - 1));
        }
        prefix = prefix * kBase + (static_cast<unsigned char>(name[i]) + 1ull);
    }
}

struct Key {
    std::uint64_t hash;
    int name;
    bool operator<(const Key& other) const {
        return hash != other.hash ? hash < other.hash : name < other.name;
    }
};

using NamePairs = std::vector<std::pair<int, int>>;

// The pairs of names that share a deletion key and are one edit apart, into pairs. The keys are
// kept in passes, each of one share of the hashes, several passes at once on the workers.
NamePairs NeighbourPass(const std::vector<std::string_view>& names, std::size_t pass,
                        std::size_t passes, std::size_t expected) {
    std::vector<Key> keys;
    keys.reserve(expected + expected / 8); // the shares are nearly even
    std::vector<std::uint64_t> powers;
    std::vector<std::uint64_t> suffix;
    for (std::size_t name = 0; name < names.size(); ++name) {
        ForEachDeletionKey(names[name], powers, suffix, [&](std::uint64_t hash) {
            // The share a hash falls in, from its top bits (cheaper than a division).
            if (((hash >> 32) * passes) >> 32 == pass) {
                keys.push_back({hash, static_cast<int>(name)});
            }
        });
    }
    std::sort(keys.begin(), keys.end());
    NamePairs pairs;
    for (std::size_t begin = 0, end = 0; begin < keys.size(); begin = end) {
        for (end = begin + 1; end < keys.size() && keys[end].hash == keys[begin].hash; ++end) {
        }
        for (std::size_t a = begin; a < end; ++a) {
            for (std::size_t b = a + 1; b < end; ++b) {
                const int first = keys[a].name;
                const int second = keys[b].name;
                if (first != second && WithinOneEdit(names[first], names[second])) {
                    pairs.emplace_back(first, second);
                }
            }
        }
    }
    return pairs;
}

// Calls pair(i, j) for names one edit apart (some pairs more than once); false when stopped.
template <typename Pair>
bool ForEachNeighbourPair(const std::vector<std::string_view>& names, SearchProgress& progress,
                          Pair pair) {
    std::size_t total = 0;
    for (const std::string_view name : names) {
        total += name.size() + 1;
    }
    const std::size_t passes = std::max<std::size_t>(1, (total + kKeysPerPass - 1) / kKeysPerPass);
    const auto threads = static_cast<std::size_t>(
        std::min<std::size_t>(passes, static_cast<std::size_t>(WorkerCount())));
    std::vector<NamePairs> found(threads);
    for (std::size_t first = 0; first < passes; first += threads) {
        if (!progress.KeepGoing()) {
            return false;
        }
        const std::size_t round = std::min(threads, passes - first);
        RunInParallel(static_cast<int>(round), [&](int i) {
            found[static_cast<std::size_t>(i)] =
                NeighbourPass(names, first + static_cast<std::size_t>(i), passes, total / passes);
        });
        for (std::size_t i = 0; i < round; ++i) {
            for (const auto& [a, b] : found[i]) {
                pair(a, b);
            }
        }
    }
    return true;
}

// Joins the rows with the same form, and rows whose forms are one edit apart.
bool JoinNearForms(std::span<const int> rows, const std::vector<NameForms>& forms,
                   std::string NameForms::*form, RowUnion& groups, SearchProgress& progress) {
    std::unordered_map<std::string_view, int> firstRow;
    firstRow.reserve(rows.size());
    std::vector<std::string_view> names;
    std::vector<int> rowOf;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string_view name = forms[i].*form;
        const auto [at, added] = firstRow.emplace(name, rows[i]);
        if (added) {
            names.push_back(name);
            rowOf.push_back(rows[i]);
        } else {
            groups.Join(at->second, rows[i]);
        }
    }
    return ForEachNeighbourPair(names, progress,
                                [&](int a, int b) { groups.Join(rowOf[a], rowOf[b]); });
}

// Joins the pairs of similar names among rows that share postal details or an account.
bool JoinSimilarInBlock(std::span<const int> rows, const ClientTable& table, RowUnion& groups,
                        SearchProgress& progress) {
    std::vector<NameForms> forms;
    std::vector<int> named;
    for (const int row : rows) {
        NameForms name = FormsOf(table.CellView(row, 1));
        if (!name.written.empty()) {
            forms.push_back(std::move(name));
            named.push_back(row);
        }
    }
    if (named.size() <= kPairwiseRows) {
        for (std::size_t a = 0; a < named.size(); ++a) {
            for (std::size_t b = a + 1; b < named.size(); ++b) {
                if (Similar(forms[a], forms[b])) {
                    groups.Join(named[a], named[b]);
                }
            }
        }
        return true;
    }
    if (!JoinNearForms(named, forms, &NameForms::written, groups, progress) ||
        !JoinNearForms(named, forms, &NameForms::sorted, groups, progress)) {
        return false;
    }
    // A surname with initials names one key, which the full names it may stand for share.
    std::unordered_map<std::string_view, int> initialsRow;
    for (std::size_t i = 0; i < named.size(); ++i) {
        if (forms[i].isInitials) {
            initialsRow.emplace(forms[i].initials, named[i]);
        }
    }
    for (std::size_t i = 0; i < named.size() && !initialsRow.empty(); ++i) {
        if (const auto at = initialsRow.find(forms[i].initials); at != initialsRow.end()) {
            groups.Join(at->second, named[i]);
        }
    }
    return true;
}

} // namespace

bool WithinOneEdit(std::string_view a, std::string_view b) {
    if (a.size() < b.size()) {
        std::swap(a, b);
    }
    if (a.size() - b.size() > 1) {
        return false;
    }
    const auto differ = std::mismatch(b.begin(), b.end(), a.begin());
    const auto at = static_cast<std::size_t>(differ.first - b.begin());
    if (at == b.size()) {
        return true;
    }
    if (a.size() != b.size()) {
        return a.substr(at + 1) == b.substr(at);
    }
    if (a.substr(at + 1) == b.substr(at + 1)) {
        return true;
    }
    return at + 1 < a.size() && a[at] == b[at + 1] && a[at + 1] == b[at] &&
           a.substr(at + 2) == b.substr(at + 2);
}

std::optional<DuplicateGroups> FindSimilarNames(const ClientTable& table,
                                                SearchProgress& progress) {
    RowUnion groups(table.GetRowCount());
    const RowKey postalKey = [&table](int row, std::string& scratch) {
        scratch.clear();
        AppendFoldedWords(table.CellView(row, 2), false, scratch);
        return scratch.empty() ? std::nullopt : std::optional<std::string_view>(scratch);
    };
    const RowKey accountKey = [&table](int row, std::string&) -> std::optional<std::string_view> {
        const std::string_view account = table.CellView(row, 3);
        if (account.find_first_not_of('0') == std::string_view::npos) {
            return std::nullopt;
        }
        return account;
    };
    const auto inBlock = [&](std::span<const int> rows) {
        JoinSimilarInBlock(rows, table, groups, progress);
    };
    if (!ForEachKeyRun(table, postalKey, progress, 0, 0.5, inBlock)) {
        return std::nullopt;
    }
    if (!ForEachKeyRun(table, accountKey, progress, 0.5, 1, inBlock) || progress.Stopped()) {
        return std::nullopt;
    }
    return groups.Groups();
}
