// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientDuplicates.h"

#include "RecordsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace {

using Groups = std::vector<std::vector<int>>;

// Number, name, postal details and account, UTF-8; the date is the same for every row.
struct Client {
    // Compared as text, so "12" and "012" are different numbers.
    std::string number;
    std::string name;
    std::string postal;
    // Also text: "007" and "7" are different accounts, while an empty cell or one of zeros only,
    // "0" or "000", counts as no account and joins nobody.
    std::string account;
};

// Rows go in at the end in list order, so on a fresh table a client's index in the list is its row
// number, and a second call leaves the earlier rows' numbers alone.
void AppendClients(ClientTable& table, const std::vector<Client>& clients) {
    for (const Client& c : clients) {
        table.AppendRow({Cp(c.number), Cp(c.name), Cp(c.postal), Cp(c.account), "2000"});
    }
}

// Keeps both the order of the groups and the order of the rows within each, so comparing the
// result with a literal checks the ordering too.
Groups AsVectors(const DuplicateGroups& found) {
    Groups groups;
    for (int group = 0; group < found.GroupCount(); ++group) {
        const auto rows = found.Group(group);
        groups.emplace_back(rows.begin(), rows.end());
    }
    return groups;
}

// Searches without a progress callback. A search that yields no value is recorded as a failure and
// turned into an empty list, so the remaining cases still run instead of dereferencing an empty
// optional.
Groups GroupsOf(const ClientTable& table, DuplicateLane lane) {
    const auto found = FindDuplicates(table, lane);
    EXPECT_TRUE(found.has_value());
    return found ? AsVectors(*found) : Groups{};
}

struct Case {
    const char* what;
    DuplicateLane lane;
    std::vector<Client> clients;
    // Zero-based positions in clients, not the clients' numbers: {0, 2} joins the first and the
    // third. Rows without a duplicate are left out, and an empty list means that nothing matches.
    Groups groups;
};

const DuplicateLane kNumber = DuplicateLane::Number;
const DuplicateLane kName = DuplicateLane::Name;
const DuplicateLane kAccount = DuplicateLane::Account;
const DuplicateLane kSimilar = DuplicateLane::Similar;

// Must stay above kCases, which copies it while being initialized: within one source file such
// objects are built from top to bottom.
const std::string kPostal = "ул. Ленина, 5";

// The kSimilar entries are run twice, alone and among padding rows, so each needs at least one
// client and names far from the padding's. Similarity carries through a chain: in the last entry
// rows 0 and 2 share "Тверь" and rows 2 and 3 share account 20, so all three form {0, 2, 3},
// although rows 0 and 3 share no place and are two edits apart.
const Case kCases[] = {
    {"the same number",
     kNumber,
     {{"12", "А", "", "1"}, {"7", "Б", "", "2"}, {"12", "В", "", "3"}},
     {{0, 2}}},
    {"a number is its text", kNumber, {{"12", "А", "", "1"}, {"012", "А", "", "1"}}, {}},
    {"groups in the order of their first rows",
     kNumber,
     {{"1", "", "", ""},
      {"2", "", "", ""},
      {"1", "", "", ""},
      {"3", "", "", ""},
      {"2", "", "", ""},
      {"3", "", "", ""},
      {"1", "", "", ""}},
     {{0, 2, 6}, {1, 4}, {3, 5}}},
    {"names fold and words sort",
     kName,
     {{"1", "Иванов Пётр Сергеевич", "а", "1"},
      {"2", "ПЁТР  иванов, сергеевич", "б", "2"},
      {"3", "Иванов Пётр", "а", "1"}},
     {{0, 1}}},
    {"a repeated word counts", kName, {{"1", "Иван Иван", "", ""}, {"2", "Иван", "", ""}}, {}},
    {"namesakes share a name",
     kName,
     {{"1", "Орлов Юрий", "Тверь", "5"}, {"2", "орлов-юрий", "Омск", "6"}},
     {{0, 1}}},
    {"no letters is no name",
     kName,
     {{"1", "", "", ""}, {"2", "", "", ""}, {"3", "-", "", ""}},
     {}},
    {"Latin and Ukrainian letters fold",
     kName,
     {{"1", "SMITH Ґанна", "", ""}, {"2", "smith ґанна", "", ""}},
     {{0, 1}}},
    {"the same account",
     kAccount,
     {{"1", "А", "", "100"}, {"2", "Б", "", "100"}, {"3", "В", "", "10"}},
     {{0, 1}}},
    {"zero and empty accounts are none",
     kAccount,
     {{"1", "А", "", "0"},
      {"2", "Б", "", "0"},
      {"3", "В", "", ""},
      {"4", "Г", "", ""},
      {"5", "Д", "", "000"},
      {"6", "Е", "", "000"}},
     {}},
    {"an account is its digits", kAccount, {{"1", "А", "", "007"}, {"2", "Б", "", "7"}}, {}},
    {"a letter inserted, same postal details",
     kSimilar,
     {{"1", "Иванов Пётр Сергеевич", kPostal, "1"}, {"2", "Иванов Пётр Сергеевичч", kPostal, "2"}},
     {{0, 1}}},
    {"a letter dropped, same account",
     kSimilar,
     {{"1", "Смирнова Анна", "Тверь", "77"}, {"2", "Смрнова Анна", "Омск", "77"}},
     {{0, 1}}},
    {"a letter replaced",
     kSimilar,
     {{"1", "Кузнецов Иван", kPostal, "1"}, {"2", "Кузнецов Ивон", kPostal, "2"}},
     {{0, 1}}},
    {"neighbours swapped",
     kSimilar,
     {{"1", "Попов Олег", kPostal, "1"}, {"2", "Поопв Олег", kPostal, "2"}},
     {{0, 1}}},
    {"two edits are too many",
     kSimilar,
     {{"1", "Иванов Пётр", kPostal, "1"}, {"2", "Иванко Пётр", kPostal, "1"}},
     {}},
    {"words sorted, then one edit",
     kSimilar,
     {{"1", "Иванов Пётр", kPostal, "1"}, {"2", "Петр Иваноф", kPostal, "2"}},
     {{0, 1}}},
    {"folding alone",
     kSimilar,
     {{"1", "ЁЛКИН ИВАН", kPostal, "1"}, {"2", "елкин, иван", "УЛ ЛЕНИНА 5", "2"}},
     {{0, 1}}},
    {"postal details keep their word order",
     kSimilar,
     {{"1", "Ёлкин Иван", kPostal, "1"}, {"2", "Ёлкин Иван", "Ленина ул. 5", "2"}},
     {}},
    {"namesakes elsewhere",
     kSimilar,
     {{"1", "Орлов Юрий", "Тверь", "5"}, {"2", "Орлов Юрий", "Омск", "6"}},
     {}},
    {"no postal details and no account",
     kSimilar,
     {{"1", "Орлов Юрий", "", "0"},
      {"2", "Орлов Юрий", "", "0"},
      {"3", "Орлов Юрий", "-", ""},
      {"4", "Орлов Юрий", "- -", "000"}},
     {}},
    {"surname and initials",
     kSimilar,
     {{"1", "Иванов П. С.", kPostal, "1"},
      {"2", "Иванов Пётр Сергеевич", kPostal, "2"},
      {"3", "Ли П.", "Тверь", "3"},
      {"4", "ли пётр", "Тверь", "4"}},
     {{0, 1}, {2, 3}}},
    {"initials need as many words, in order",
     kSimilar,
     {{"1", "Иванов П. С.", kPostal, "1"},
      {"2", "Иванов Пётр", kPostal, "2"},
      {"3", "Иванов Сергей Петрович", kPostal, "3"},
      {"4", "Иванов Пётр Сергеевич Младший", kPostal, "4"},
      {"5", "И. П.", kPostal, "5"},
      {"6", "И. Павел", kPostal, "6"}},
     {}},
    {"two full names are not initials",
     kSimilar,
     {{"1", "Иванов Пётр Сергеевич", kPostal, "1"}, {"2", "Иванов Павел Семёнович", kPostal, "2"}},
     {}},
    {"pairs join into one group, rows in table order",
     kSimilar,
     {{"1", "Петров Иван", "Тверь", "10"},
      {"2", "Сидоров Олег", "Омск", "0"},
      {"3", "Петров Иванн", "Тверь", "20"},
      {"4", "Петрова Иванн", "Курск", "20"}},
     {{0, 2, 3}}},
};

void ExpectCase(const Case& c, const ClientTable& table) {
    // The case's description goes into the failure message, since one loop runs them all under a
    // single test name.
    EXPECT_EQ(GroupsOf(table, c.lane), c.groups) << c.what;
}

TEST(ClientDuplicates, GroupsEachLaneFindsAsTheRulesSay) {
    for (const Case& c : kCases) {
        // A new table for each case, because the expected row numbers count from zero.
        ClientTable table;
        AppendClients(table, c.clients);
        ExpectCase(c, table);
    }
}

// The cases again in a block of many rows (the first client's postal details and account on
// forty more whose names are far from every other), where names are not compared pair by pair.
TEST(ClientDuplicates, SimilarNamesInABigBlockGroupAsInASmallOne) {
    for (const Case& c : kCases) {
        // The padding would break the expectations of the other lanes: its rows all carry the
        // number "9", for instance, and would form a group of their own.
        if (c.lane != kSimilar) {
            continue;
        }
        ClientTable table;
        AppendClients(table, c.clients);
        std::vector<Client> padding;
        // Each code appears twice in its name, so two padding names differ by at least two edits:
        // i = 1 gives "qbax zz bax" and i = 26 gives "qabx zz abx", one swap in each half. Nor can
        // they pass for initials, as no word is a single letter. They therefore never group with
        // one another.
        for (int i = 0; i < 40; ++i) {
            const std::string code = {static_cast<char>('a' + i % 26),
                                      static_cast<char>('a' + i / 26), 'x'};
            padding.push_back(
                {"9", "q" + code + " zz " + code, c.clients[0].postal, c.clients[0].account});
        }
        // Added after the case's own clients, so the expected row numbers still hold.
        AppendClients(table, padding);
        ExpectCase(c, table);
    }
}

// The rule written out the slow way, on names from three letters, so that many are one edit
// apart: every pair compared, with a distance table.
int EditDistance(const std::string& a, const std::string& b) {
    // d[i][j] is the fewest edits that turn the first i bytes of a into the first j bytes of b.
    // The extra row and column stand for the empty prefixes.
    std::vector<std::vector<int>> d(a.size() + 1, std::vector<int>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) {
        for (std::size_t j = 0; j <= b.size(); ++j) {
            if (i == 0 || j == 0) {
                // One of the two prefixes is empty, so the distance is the length of the other,
                // and i + j gives it because the empty one adds zero.
                d[i][j] = static_cast<int>(i + j);
                continue;
            }
            // In order: drop a letter of a, insert a letter of b, or replace one, which is free
            // when the two are equal.
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1,
                                d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            // Swapped neighbours cost one edit. For "ab" and "ba" the step above gives 2, while
            // d[0][0] + 1 gives 1; without this the pair would be taken for two edits and miss the
            // limit.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    // The added space ends the last word, which would otherwise never be pushed.
    for (const char c : text + " ") {
        if (c == ' ') {
            // Leading or repeated spaces yield no empty words, so callers can rely on every word
            // having a first letter.
            if (!word.empty()) {
                words.push_back(word);
            }
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& word : words) {
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

// Not symmetric: brief is a surname with one or two single letters, full has the same surname and
// as many words. "ab c" fits "ab ca" but not "ab ac" or "ab ca b". The caller tries both
// directions.
bool InitialsOf(const std::vector<std::string>& brief, const std::vector<std::string>& full) {
    // The size checks come first, so brief[0] and full[0] exist, and the equal counts keep full[i]
    // in range in the loop below.
    if (brief.size() < 2 || brief.size() > 3 || brief.size() != full.size() ||
        brief[0].size() < 2 || brief[0] != full[0]) {
        return false;
    }
    for (std::size_t i = 1; i < brief.size(); ++i) {
        if (brief[i].size() != 1 || full[i][0] != brief[i][0]) {
            return false;
        }
    }
    return true;
}

bool SlowSimilar(const std::string& a, const std::string& b) {
    auto sortedA = Words(a);
    auto sortedB = Words(b);
    // Has to be worked out before the sorts, since it depends on the surname coming first and the
    // initials following in order.
    const bool initials = InitialsOf(sortedA, sortedB) || InitialsOf(sortedB, sortedA);
    std::sort(sortedA.begin(), sortedA.end());
    std::sort(sortedB.begin(), sortedB.end());
    // Both orders are needed. "ab c" and "c abb" are one edit apart only once sorted, while "b ac"
    // and "b cc" are one edit apart only as written, because the changed letter moves the word
    // when sorted.
    return EditDistance(a, b) <= 1 || EditDistance(Joined(sortedA), Joined(sortedB)) <= 1 ||
           initials;
}

TEST(ClientDuplicates, SimilarNamesAgreeWithEveryPairCompared) {
    // A fixed seed, and a plain remainder in place of a library distribution, give the same rows
    // on every platform, so a failure can be repeated.
    std::mt19937 random(7);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<Client> clients;
    for (int i = 0; i < 400; ++i) {
        std::string name;
        // One to three words of one to four letters. Each count is drawn once, before its loop
        // begins.
        for (int word = 0, words = 1 + pick(3); word < words; ++word) {
            name += word > 0 ? " " : "";
            for (int letter = 0, letters = 1 + pick(4); letter < letters; ++letter) {
                name += "abc"[pick(3)];
            }
        }
        const char* postals[] = {"", "x", "y"};
        // A braced list is evaluated from left to right, so the postal details are always drawn
        // before the account. An empty postal cell and the account "0" stand for no value, and a
        // row with both can match nobody.
        clients.push_back({"1", name, postals[pick(3)], std::to_string(pick(3))});
    }
    ClientTable table;
    AppendClients(table, clients);
    // A forest of rows: group[row] is the row's parent, and a row that is its own parent is the
    // root of its group.
    std::vector<int> group(clients.size());
    std::iota(group.begin(), group.end(), 0);
    // Follows parents up to the root. It ends because only roots are ever attached, and to the
    // root of another tree or to themselves.
    const auto root = [&](int row) {
        while (group[row] != row) {
            row = group[row];
        }
        return row;
    };
    for (std::size_t a = 0; a < clients.size(); ++a) {
        for (std::size_t b = a + 1; b < clients.size(); ++b) {
            const Client& x = clients[a];
            const Client& y = clients[b];
            // Two missing values are not a shared place, hence the checks for "" and "0" before
            // the comparisons.
            const bool place = (!x.postal.empty() && x.postal == y.postal) ||
                               (x.account != "0" && x.account == y.account);
            if (place && SlowSimilar(x.name, y.name)) {
                // Joins whole groups, not just two rows, which is what makes similarity carry
                // through a chain. If both rows already have the same root, it is assigned to
                // itself.
                group[root(static_cast<int>(b))] = root(static_cast<int>(a));
            }
        }
    }
    std::vector<std::vector<int>> byRoot(clients.size());
    // Rows are visited in ascending order, so each list comes out in table order.
    for (std::size_t row = 0; row < clients.size(); ++row) {
        byRoot[root(static_cast<int>(row))].push_back(static_cast<int>(row));
    }
    Groups expected;
    for (auto& rows : byRoot) {
        if (rows.size() >= 2) {
            expected.push_back(rows);
        }
    }
    // A root need not be the first row of its group: if 0 joins 5 and then 2 joins 5, row 0 is
    // hung under 2 and {0, 2, 5} lies in byRoot[2], behind a group rooted at 1. Sorting restores
    // the order of first rows.
    std::sort(expected.begin(), expected.end());
    // Without enough groups in the random data, the comparison below would prove little.
    ASSERT_GT(expected.size(), 5u);
    EXPECT_EQ(GroupsOf(table, kSimilar), expected);
}

TEST(ClientDuplicates, FoldedWordsAreWhatTheLanesCompare) {
    // Each text is followed by its folded words in their own order, then sorted. Punctuation and
    // signs such as № only separate words, and text made of nothing else folds to an empty string.
    // The sorted order expected here puts ў before ї, the reverse of Unicode.
    const std::pair<const char*, std::pair<const char*, const char*>> cases[] = {
        {"  ПЁТР  иванов, сергеевич ", {"петр иванов сергеевич", "иванов петр сергеевич"}},
        {"ЇЖАК--Ўладзімір", {"їжак ўладзімір", "ўладзімір їжак"}},
        {"№ 5/7 «Б»", {"5 7 б", "5 7 б"}},
        {"..", {"", ""}},
    };
    for (const auto& [text, folded] : cases) {
        EXPECT_EQ(FoldedWords(Cp(text), false), Cp(folded.first)) << text;
        EXPECT_EQ(FoldedWords(Cp(text), true), Cp(folded.second)) << text;
    }
}

// Enough rows for several reports: they grow to 1, and a false answer stops the search.
TEST(ClientDuplicates, ProgressGrowsAndCanStopTheSearch) {
    ClientTable table;
    for (int row = 0; row < 150000; ++row) {
        // Values 0 to 49999 occur twice, in rows 0 to 49999 and again from row 100000 on; 50000 to
        // 99999 occur once. That makes 50000 groups by number, and one fewer by account.
        const std::string twice = std::to_string(row % 100000);
        table.AppendRow({twice, "a" + std::to_string(row), "", twice, "1"});
    }
    for (const DuplicateLane lane : {kNumber, kName, kAccount, kSimilar}) {
        std::vector<double> reports;
        const auto found = FindDuplicates(table, lane, [&](double done) {
            reports.push_back(done);
            return true;
        });
        ASSERT_TRUE(found.has_value());
        // Stops the test here if there are too few reports, so back() below is never called on an
        // empty vector.
        ASSERT_GT(reports.size(), 2u);
        EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
        EXPECT_EQ(reports.back(), 1.0);
        int calls = 0;
        // The callback agrees once and refuses the second time. The search must then return no
        // value, and the count staying at 2 shows that it did not call again.
        EXPECT_FALSE(FindDuplicates(table, lane, [&](double) { return ++calls < 2; }));
        EXPECT_EQ(calls, 2);
    }
    EXPECT_EQ(FindDuplicates(table, kNumber)->GroupCount(), 50000);
    EXPECT_EQ(FindDuplicates(table, kAccount)->GroupCount(), 49999); // "0" is no account
}

TEST(ClientDuplicates, MergedCellsTakeTheCommonestThenLongestThenEarliest) {
    ClientTable table;
    // Each column is decided on its own, so the merged client can be a mixture that matches none
    // of these rows, as the first expectation below shows.
    AppendRows(table, {{"1", "Иванов", "Тверь", "5", "2000"},
                       {"2", "Иванов Пётр", "Омск", "5", "2001"},
                       {"2", "Иванов", "Тверь", "66", "2002"},
                       {"3", "Иванова", "", "66", "2003"}});
    const std::vector<int> all = {0, 1, 2, 3};
    using Merged = std::array<std::string, ClientTable::kMaxCellCount>;
    // Number: "2" twice. Name: "Иванов" twice. Postal: "Тверь" twice. Account: "5" and "66"
    // twice each: the longer. Date: each once and as long: the earliest row's.
    EXPECT_EQ(MergedCells(table, all), (Merged{"2", "Иванов", "Тверь", "66", "2000"}));
    const std::vector<int> two = {1, 3};
    // Each once: the longest; the numbers as long: the earliest row's.
    EXPECT_EQ(MergedCells(table, two), (Merged{"2", "Иванов Пётр", "Омск", "66", "2001"}));
}

TEST(ClientDuplicates, IdenticalRowsAreEqualInEveryCell) {
    ClientTable table;
    // "ab", "c" and "a", "bc" run together into the same text, so these rows tell apart only if
    // the borders between cells count. The fourth row differs from the first in its date alone.
    AppendRows(table, {{"1", "ab", "c", "5", "7"},
                       {"1", "a", "bc", "5", "7"},
                       {"1", "ab", "c", "5", "7"},
                       {"1", "ab", "c", "5", "8"},
                       {"1", "a", "bc", "5", "7"},
                       {"1", "ab", "c", "5", "7"}});
    EXPECT_EQ(AsVectors(FindIdenticalRows(table)), (Groups{{0, 2, 5}, {1, 4}}));
    EXPECT_TRUE(AllIdentical(table, std::vector<int>{0, 2, 5}));
    EXPECT_FALSE(AllIdentical(table, std::vector<int>{0, 1}));
    EXPECT_FALSE(AllIdentical(table, std::vector<int>{0, 3}));
}

TEST(ClientDuplicates, AMergeLeavesOneClientAtTheFirstRowsPlace) {
    ClientTable table;
    AppendRows(table, {{"1", "a", "", "", ""},
                       {"2", "b", "", "", ""},
                       {"3", "c", "", "", ""},
                       {"4", "d", "", "", ""},
                       {"5", "e", "", "", ""}});
    // Exactly the rows to be merged are marked; the client that replaces them is expected to be
    // marked as well.
    table.SelectRow(1);
    table.SelectRow(3);
    table.SelectRow(4);
    const std::vector<int> group = {1, 3, 4};
    // The result is the number of rows removed: three become one, so 2.
    EXPECT_EQ(MergeRows(table, group, {"9", "m", "p", "7", "2000"}), 2);
    EXPECT_EQ(CellsOf(table),
              (std::vector<Cells>{
                  {"1", "a", "", "", ""}, {"9", "m", "p", "7", "2000"}, {"3", "c", "", "", ""}}));
    EXPECT_EQ(MarksOf(table), (std::vector<bool>{false, true, false}));
}

// A format-2 list's sixth cell, the БИК, is chosen and kept like the others.
TEST(ClientDuplicates, AMergeInAFormat2ListKeepsTheBik) {
    ClientTable table;
    table.SetFormat(ClientFormat::Two);
    table.AppendRow({"1", "a", "", "", "", "049805746"});
    table.AppendRow({"1", "a", "", "", "", ""});
    table.AppendRow({"1", "a", "", "", "", "049805746"});
    const std::vector<int> group = {0, 1, 2};
    const auto cells = MergedCells(table, group);
    // Two rows have the value and one is blank, so the blank loses.
    EXPECT_EQ(cells[5], "049805746");
    EXPECT_EQ(MergeRows(table, group, cells), 2);
    ASSERT_EQ(table.GetRowCount(), 1);
    EXPECT_EQ(table.GetCellText(0, 5), "049805746");
}

// Only the groups whose rows are identical in every cell lose rows.
TEST(ClientDuplicates, MergingIdenticalGroupsLeavesTheOthers) {
    ClientTable table;
    AppendRows(table, {{"1", "a", "x", "5", "1"},
                       {"1", "a", "y", "5", "1"},
                       {"2", "b", "", "", ""},
                       {"1", "a", "x", "5", "1"},
                       {"2", "b", "", "", ""},
                       {"2", "b", "", "", ""}});
    const auto byNumber = FindDuplicates(table, DuplicateLane::Number);
    ASSERT_TRUE(byNumber.has_value());
    ASSERT_EQ(AsVectors(*byNumber), (Groups{{0, 1, 3}, {2, 4, 5}}));
    // Rows 0 and 3 are equal, but row 1 in their group has other postal details, so that whole
    // group is left as it is. Only {2, 4, 5} shrinks to one row, which removes 2.
    EXPECT_EQ(MergeIdenticalGroups(table, *byNumber), 2);
    EXPECT_EQ(CellsOf(table), (std::vector<Cells>{{"1", "a", "x", "5", "1"},
                                                  {"1", "a", "y", "5", "1"},
                                                  {"2", "b", "", "", ""},
                                                  {"1", "a", "x", "5", "1"}}));
    // The groups are searched for again because byNumber still holds row numbers from before the
    // merge, and rows 4 and 5 no longer exist. Now rows 0 and 3 form a group of their own, and one
    // of them goes.
    EXPECT_EQ(MergeIdenticalGroups(table, FindIdenticalRows(table)), 1);
    EXPECT_EQ(table.GetRowCount(), 3);
}

} // namespace
