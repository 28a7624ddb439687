// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientMatch.h"

#include "ClientRecord.h"
#include "RecordsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>

namespace {

std::vector<int> MatchingOf(const std::vector<Cells>& rows, std::string_view text,
                            int threads = 0) {
    ClientTable table;
    AppendRows(table, rows);
    return MatchingRows(table, ClientMatch(text), threads);
}

std::string Folded(std::string text) {
    for (char& byte : text) {
        byte = static_cast<char>(FoldCp1251(static_cast<unsigned char>(byte)));
    }
    return text;
}

// The rule written out the slow way: each word, converted and folded, inside one folded cell.
std::vector<int> Reference(const std::vector<Cells>& rows, const std::string& text) {
    std::vector<std::string> words;
    bool nothing = false;
    for (std::size_t at = 0; (at = text.find_first_not_of(" \t", at)) != std::string::npos;) {
        const std::size_t end = std::min(text.find_first_of(" \t", at), text.size());
        const auto word = Utf8ToCp1251(text.substr(at, end - at));
        nothing = nothing || !word;
        words.push_back(Folded(word.value_or("")));
        at = end;
    }
    std::vector<int> matching;
    for (std::size_t row = 0; row < rows.size() && !nothing; ++row) {
        const bool all = std::all_of(words.begin(), words.end(), [&](const std::string& word) {
            return std::any_of(rows[row].begin(), rows[row].end(), [&](const std::string& cell) {
                return Folded(cell).find(word) != std::string::npos;
            });
        });
        if (all) {
            matching.push_back(static_cast<int>(row));
        }
    }
    return matching;
}

TEST(ClientMatch, FoldsEveryCapitalLetterOfTheCodePageAndNothingElse) {
    const std::string upper = Cp("ABCDEFGHIJKLMNOPQRSTUVWXYZАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
                                 "ІЇЄЎЂЃЉЊЋЌЏҐЈЅЁё");
    const std::string lower = Cp("abcdefghijklmnopqrstuvwxyzабвгдежзийклмнопрстуфхцчшщъыьэюя"
                                 "іїєўђѓљњћќџґјѕее");
    ASSERT_EQ(upper.size(), lower.size());
    EXPECT_EQ(Folded(upper), lower);
    EXPECT_EQ(Folded(lower), lower);
    int changed = 0;
    for (int byte = 0; byte < 256; ++byte) {
        changed += FoldCp1251(static_cast<unsigned char>(byte)) != byte ? 1 : 0;
    }
    EXPECT_EQ(changed, static_cast<int>(upper.size()));
}

// Cells as a loaded file shows them: number, name, postal details, account, date.
const std::vector<Cells> kClients = {
    {"12", Cp("Иванов И.И."), Cp("ул. Ленина 5"), "3120", "1999"},
    {"-5", Cp("ЁЛКИН Пётр"), Cp("Київ, вул. Ґонти"), "0", "2001"},
    {"7", Cp("Ђорђе Љубић"), Cp("Његошева 3, Ћуприја"), "199", "2010"},
    {"8", Cp("Ўладзімір Ѓорѓи Ќосе Џон Јован Ѕвезда"), Cp("Є Ї І"), "44", "0"},
    {"34", "Smith\tJohn", "", "56", "-2147483648"},
};

TEST(ClientMatch, FollowsTheRuleOnATableOfCases) {
    struct Case {
        const char* text;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {"иванов", {0}},
        {"ИВАНОВ", {0}},
        {"нов и.", {0}},
        {"ёлкин", {1}},
        {"елкин", {1}},
        {"пЕтр", {1}},
        {"ёёё", {}},
        {"київ ґонти", {1}},
        {"КИЇВ ҐОНТИ", {1}},
        {"ђорђе љубић његошева ћуприја", {2}},
        {"ЂОРЂЕ ЉУБИЋ ЊЕГОШЕВА ЋУПРИЈА", {2}},
        {"ўладзімір ѓорѓи ќосе џон јован ѕвезда є ї і", {3}},
        {"УЛАДЗІМІР", {}}, // Ў is not У
        {"ki", {}},        // Latin i is not the Cyrillic і of "Київ"
        {"SMITH john", {4}},
        {"иванов ленина 1999", {0}},
        {"иванов ёлкин", {}},
        {"ленина\tиванов", {0}},
        {"иванов иванов", {0}},
        {"199", {0, 2}},
        {"-5", {1}},
        {"5", {0, 1, 4}},
        {"-2147483648", {4}},
        {"312", {0}},
        // Across two cells, even with an empty one between.
        {"12иван", {}},
        {"и.ул", {}},
        {"5312", {}},
        {"john56", {}},
        {"56-2", {}},
        {"ленина 日本", {}},
        {"日本", {}},
        {"иванов\xC2\xA0ленина", {}}, // a no-break space is no separator
        {"", {0, 1, 2, 3, 4}},
        {" \t  ", {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchingOf(kClients, c.text), c.rows) << c.text;
        EXPECT_EQ(Reference(kClients, c.text), c.rows) << c.text;
    }
    EXPECT_TRUE(ClientMatch(" \t ").MatchesAll());
    EXPECT_FALSE(ClientMatch("а").MatchesAll());
    EXPECT_TRUE(ClientMatch("а 日").MatchesNothing());
    EXPECT_TRUE(ClientMatch("\xFF").MatchesNothing());
}

// Past a few words they are no longer compared with one another; each must still be found.
TEST(ClientMatch, EveryOneOfManyWordsIsLookedFor) {
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string text;
    for (std::size_t length = 1; length <= 2; ++length) {
        for (std::size_t at = 0; at + length <= letters.size(); ++at) {
            text += letters.substr(at, length) + " " + letters.substr(at, length) + "\t";
        }
    }
    std::string withoutQ = letters;
    withoutQ.erase(withoutQ.find('Q'), 1);
    const std::vector<Cells> rows = {{"", letters, "", "", ""},
                                     {"", withoutQ, "", "", ""},
                                     {"", letters.substr(0, 13), letters.substr(13), "", ""}};
    EXPECT_EQ(MatchingOf(rows, text), std::vector<int>{0});
    EXPECT_EQ(Reference(rows, text), std::vector<int>{0});
}

TEST(ClientMatch, StoredTextsStayAsTheyWere) {
    ClientTable table;
    AppendRows(table, kClients);
    MatchingRows(table, ClientMatch("ёлкин"), 2);
    EXPECT_EQ(CellsOf(table), kClients);
}

// Bytes that fold onto one another, digits and separators, so that random words often match
// and every branch of the folding is met, in cells of every length across the 16-byte blocks.
const std::string kAlphabet = Cp("aAбБеЕёЁіІ19-") + " \t";

std::string RandomText(std::mt19937& random, std::size_t maxLength, bool separators) {
    const std::size_t letters = kAlphabet.size() - (separators ? 0 : 2);
    std::string text(std::uniform_int_distribution<std::size_t>(0, maxLength)(random), ' ');
    for (char& byte : text) {
        byte = kAlphabet[std::uniform_int_distribution<std::size_t>(0, letters - 1)(random)];
    }
    return text;
}

std::vector<Cells> RandomRows(std::mt19937& random, int count) {
    std::vector<Cells> rows(count);
    for (Cells& cells : rows) {
        const std::size_t longest =
            std::uniform_int_distribution<std::size_t>(0, 1)(random) != 0 ? 70 : 12;
        for (std::string& cell : cells) {
            cell = RandomText(random, longest, true);
        }
    }
    return rows;
}

// A filter text as typed, in UTF-8: one to three words of one to three letters.
std::string RandomFilter(std::mt19937& random) {
    std::string text;
    const int words = std::uniform_int_distribution<int>(1, 3)(random);
    for (int i = 0; i < words; ++i) {
        std::string word;
        while (word.empty()) {
            word = RandomText(random, 3, false);
        }
        text += (i > 0 ? " " : "") + Cp1251ToUtf8(word);
    }
    return text;
}

TEST(ClientMatch, AgreesWithTheSlowRuleOnRandomTables) {
    std::mt19937 random(20261223);
    for (int round = 0; round < 40; ++round) {
        const std::vector<Cells> rows = RandomRows(random, 200);
        ClientTable table;
        AppendRows(table, rows);
        for (int i = 0; i < 20; ++i) {
            const std::string text = RandomFilter(random);
            ASSERT_EQ(MatchingRows(table, ClientMatch(text), 1), Reference(rows, text)) << text;
        }
    }
}

// Whatever the number of threads, the same rows in the same order.
TEST(ClientMatch, ThreadCountsGiveTheSameRows) {
    std::mt19937 random(11);
    const std::vector<Cells> rows = RandomRows(random, 3000);
    ClientTable table;
    AppendRows(table, rows);
    for (int i = 0; i < 10; ++i) {
        const std::string text = RandomFilter(random);
        const std::vector<int> expected = Reference(rows, text);
        std::vector<int> candidates(rows.size());
        for (std::size_t row = 0; row < candidates.size(); row += 2) {
            candidates[row / 2] = static_cast<int>(row);
        }
        candidates.resize(rows.size() / 2);
        std::vector<int> expectedEven;
        std::copy_if(expected.begin(), expected.end(), std::back_inserter(expectedEven),
                     [](int row) { return row % 2 == 0; });
        for (const int threads : {0, 1, 2, 3, 7, 64}) {
            EXPECT_EQ(MatchingRows(table, ClientMatch(text), threads), expected)
                << text << " " << threads;
            std::vector<int> kept = candidates;
            KeepMatchingRows(table, ClientMatch(text), kept, threads);
            EXPECT_EQ(kept, expectedEven) << text << " " << threads;
        }
    }
    // More threads than rows, and no rows at all.
    EXPECT_EQ(MatchingOf(kClients, "5", 8), (std::vector<int>{0, 1, 4}));
    EXPECT_TRUE(MatchingOf({}, "5", 4).empty());
}

TEST(ClientMatch, NarrowingKeepsTheOrderItIsGiven) {
    ClientTable table;
    AppendRows(table, kClients);
    std::vector<int> rows = {4, 2, 0, 3, 1};
    KeepMatchingRows(table, ClientMatch("1"), rows);
    EXPECT_EQ(rows, (std::vector<int>{4, 2, 0, 1}));
}

TEST(ClientMatch, ExtendsOnlyWhenEveryNewMatchIsAnOldOne) {
    struct Case {
        const char* oldText;
        const char* newText;
        bool extends;
    };
    const Case cases[] = {
        {"", "и", true},          {"  ", "и", true},       {"и", "ив", true},
        {"ив", "иван", true},     {"ив", "ив ", true},     {"ив ", "ив", true},
        {"ив", "ив ле", true},    {"ив", "ИВ", true},      {"ел", "ёлка", true},
        {"ив ан", "иван", true},                          // wherever "иван" is, so are both
        {"ив", "ле ив", true},    {"ив", "ива 日", true}, // the new text matches nothing
        {"日", "日 а", true},     {"ив", "и", false},      {"ив", "", false},
        {"ив", "в", false},       {"иван", "ивон", false}, {"ив ле", "ив", false},
        {"иван", "ив ан", false}, // "ив" and "ан" may lie in different cells
        {"日", "а", false},       {"a", "b", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Extends(c.oldText, c.newText), c.extends) << c.oldText << " -> " << c.newText;
    }
}

// The program narrows as long as the text is extended: the rows it then shows must be exactly
// those a fresh scan finds, and whenever Extends says so for any two texts, no new match may
// be missing from the old ones.
TEST(ClientMatch, NarrowingEqualsAFreshScanOnRandomTables) {
    std::mt19937 random(5);
    for (int round = 0; round < 30; ++round) {
        const std::vector<Cells> rows = RandomRows(random, 150);
        ClientTable table;
        AppendRows(table, rows);
        std::string text;
        std::vector<int> shown = MatchingRows(table, ClientMatch(text));
        for (int typed = 0; typed < 8; ++typed) {
            const std::string before = text;
            switch (std::uniform_int_distribution<int>(0, 3)(random)) {
            case 0:
                text += " ";
                break;
            case 1:
                text += " " + RandomFilter(random);
                break;
            default:
                text += Cp1251ToUtf8(RandomText(random, 1, false));
                break;
            }
            ASSERT_TRUE(Extends(before, text)) << before << " -> " << text;
            KeepMatchingRows(table, ClientMatch(text), shown, 3);
            ASSERT_EQ(shown, MatchingRows(table, ClientMatch(text))) << text;
        }
        for (int i = 0; i < 30; ++i) {
            const std::string oldText = RandomFilter(random);
            const std::string newText = RandomFilter(random);
            if (!Extends(oldText, newText)) {
                continue;
            }
            const std::vector<int> older = MatchingRows(table, ClientMatch(oldText));
            for (const int row : MatchingRows(table, ClientMatch(newText))) {
                ASSERT_TRUE(std::binary_search(older.begin(), older.end(), row))
                    << oldText << " -> " << newText;
            }
        }
    }
}

// qdo matches straight on the records of a file: it must agree with the rows a load makes of
// them, whatever lies after a text's terminating zero and with no zero at all.
TEST(ClientMatch, ARecordMatchesAsItsLoadedRowDoes) {
    std::mt19937 random(3);
    const std::int32_t numbers[] = {0, 7, -5, 1999, 19, 2147483647, INT_MIN};
    const auto number = [&] {
        return numbers[std::uniform_int_distribution<std::size_t>(0,
                                                                  std::size(numbers) - 1)(random)];
    };
    for (int round = 0; round < 2000; ++round) {
        ClientRecord record;
        record.number = number();
        record.account = number();
        record.contractDate = number();
        const std::string name = RandomText(random, ClientRecord::kNameSize, true);
        const std::string postal = RandomText(random, ClientRecord::kPostalSize, true);
        std::copy(name.begin(), name.end(), record.fullName.begin());
        std::copy(postal.begin(), postal.end(), record.postalDetails.begin());
        if (name.size() + 2 < ClientRecord::kNameSize) {
            record.fullName[name.size() + 1] = 'a'; // after the zero: no part of the name
        }
        unsigned char image[ClientRecord::kSize];
        record.Encode(image);
        ClientTable table;
        AppendImageRow(table, image);
        NumberBuffer number;
        for (int i = 0; i < 5; ++i) {
            const ClientMatch match(i == 0 ? std::string(FormatNumber(record.number, number))
                                           : RandomFilter(random));
            ASSERT_EQ(match.MatchesRecord(image), match.Matches(table, 0))
                << Cp1251ToUtf8(name) << " | " << Cp1251ToUtf8(postal);
        }
    }
}

} // namespace
