// SPDX-License-Identifier: GPL-3.0-or-later
#include "RussianCollation.h"
#include "ClientSort.h"
#include "ClientTable.h"
#include "Cp1251.h"
#include "RecordsTestSupport.h"

#include <gtest/gtest.h>

#include <gnu/libc-version.h>
#include <locale.h>
#include <string.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The built-in order must be the one Debian 12's glibc 2.36 gives in ru_RU.UTF-8, as `sort`
// uses it. The live locale is the reference; a machine without it, or with another glibc,
// skips these comparisons.
class LiveLocale {
public:
    LiveLocale()
        : m_locale(std::string_view(gnu_get_libc_version()) == "2.36"
                       ? newlocale(LC_COLLATE_MASK, "ru_RU.UTF-8", nullptr)
                       : nullptr) {}
    ~LiveLocale() {
        if (m_locale != nullptr) {
            freelocale(m_locale);
        }
    }
    LiveLocale(const LiveLocale&) = delete;
    LiveLocale& operator=(const LiveLocale&) = delete;

    bool Available() const { return m_locale != nullptr; }
    // Both texts Windows-1251 without zero bytes.
    int Compare(const std::string& a, const std::string& b) const {
        return strcoll_l(Cp1251ToUtf8(a).c_str(), Cp1251ToUtf8(b).c_str(), m_locale);
    }

private:
    locale_t m_locale;
};

constexpr const char* kNoLocale = "ru_RU.UTF-8 of glibc 2.36 is not generated here";

int Sign(int value) {
    return (value > 0) - (value < 0);
}

std::string Shown(const std::string& cp1251) {
    std::string shown;
    for (const char c : Cp1251ToUtf8(cp1251)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            shown += "\\x" + std::to_string(byte);
        } else {
            shown += c;
        }
    }
    return "\"" + shown + "\"";
}

// Every pair of the texts compares as the locale compares it.
void ExpectPairsLikeTheLocale(const LiveLocale& locale, const std::vector<std::string>& texts) {
    for (const std::string& a : texts) {
        for (const std::string& b : texts) {
            ASSERT_EQ(Sign(CompareRussian(a, b)), Sign(locale.Compare(a, b)))
                << Shown(a) << " against " << Shown(b);
        }
    }
}

TEST(RussianCollation, NamesSortAsTheLocaleSortsThem) {
    // The order ru_RU.UTF-8 gives them, as `LC_ALL=ru_RU.UTF-8 sort -s` prints it.
    const std::vector<std::string> sorted = {
        Cp(""),
        Cp(" "),
        Cp("-"),
        Cp("0"),
        Cp("007"),
        Cp("1"),
        Cp("10"),
        Cp("2"),
        Cp("9"),
        Cp("a"),
        Cp("A"),
        Cp("alpha"),
        Cp("Ivanov"),
        Cp("IVANOV"),
        Cp("la"),
        Cp("l·a"),
        Cp("No"),
        Cp("№"),
        Cp("№1"),
        Cp("_x"),
        Cp("x"),
        Cp("Zeta"),
        Cp("абрамов"),
        Cp("Абрамов"),
        Cp("арбуз"),
        Cp("Ёжиков"),
        Cp("Ежов"),
        Cp("елка"),
        Cp("Елка"),
        Cp("ёлка"),
        Cp("Ёлка"),
        Cp("Ёлкин"),
        Cp("Иванов"),
        Cp("«Иванова»"),
        Cp("Иванова"),
        Cp("Иванова Анна"),
        Cp("Иванов Иван"),
        Cp("Иванов Петров"),
        Cp("Иванов-Петров"),
        Cp("Яковлев"),
        Cp("Яхта"),
    };
    const LiveLocale locale;
    if (!locale.Available()) {
        GTEST_SKIP() << kNoLocale;
    }
    for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
        EXPECT_LT(locale.Compare(sorted[i], sorted[i + 1]), 0)
            << "the table above is not the locale's order at " << Shown(sorted[i + 1]);
    }
    ExpectPairsLikeTheLocale(locale, sorted);
}

// Each of the 255 characters against each other, alone and between letters.
TEST(RussianCollation, EveryCharacterComparesAsInTheLocale) {
    const LiveLocale locale;
    if (!locale.Available()) {
        GTEST_SKIP() << kNoLocale;
    }
    std::vector<std::string> texts;
    for (int byte = 1; byte < 256; ++byte) {
        const std::string c(1, static_cast<char>(byte));
        texts.push_back(c);
        texts.push_back(Cp("е") + c + Cp("а"));
    }
    ExpectPairsLikeTheLocale(locale, texts);
}

// Random texts, most of them alike at level 1 so that the later levels decide: letters
// folded alike by case and diaeresis, the middle dot after l, and runs of punctuation, spaces
// and control characters, which the first three levels pass over.
std::string RandomText(std::mt19937& random) {
    static const std::string kAlike = Cp("еЕёЁeE") + "lL\xB7\xB7" + Cp("№™No") + "nNoO";
    static const std::string kIgnored = Cp(" -_.,'«»–—©\xA0\x98\x01\x1F\x7F…·");
    std::string text;
    const int length = std::uniform_int_distribution<int>(0, 7)(random);
    for (int i = 0; i < length; ++i) {
        const int kind = std::uniform_int_distribution<int>(0, 9)(random);
        if (kind < 4) {
            text +=
                kAlike[std::uniform_int_distribution<std::size_t>(0, kAlike.size() - 1)(random)];
        } else if (kind < 7) {
            text += kIgnored[std::uniform_int_distribution<std::size_t>(0, kIgnored.size() -
                                                                               1)(random)];
        } else {
            text += static_cast<char>(std::uniform_int_distribution<int>(1, 255)(random));
        }
    }
    return text;
}

TEST(RussianCollation, RandomTextsCompareAsInTheLocale) {
    const LiveLocale locale;
    if (!locale.Available()) {
        GTEST_SKIP() << kNoLocale;
    }
    std::mt19937 random(1251);
    for (int round = 0; round < 200; ++round) {
        std::vector<std::string> texts(40);
        for (std::string& text : texts) {
            text = RandomText(random);
        }
        ExpectPairsLikeTheLocale(locale, texts);
    }
}

// What `sort -s` does with a list: the same order, and identical texts in their first order.
TEST(RussianCollation, AStableSortGivesTheLocalesOrder) {
    const LiveLocale locale;
    if (!locale.Available()) {
        GTEST_SKIP() << kNoLocale;
    }
    std::mt19937 random(866);
    std::vector<std::pair<std::string, int>> texts;
    for (int i = 0; i < 3000; ++i) {
        texts.emplace_back(i % 3 == 0 && i > 0 ? texts[i / 2].first : RandomText(random), i);
    }
    auto expected = texts;
    std::stable_sort(expected.begin(), expected.end(), [&](const auto& a, const auto& b) {
        return locale.Compare(a.first, b.first) < 0;
    });
    std::stable_sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) {
        return CompareRussian(a.first, b.first) < 0;
    });
    EXPECT_EQ(texts, expected);
}

// The sort of a table by a text column: its keys read sixteen weights at a time, so names
// share long beginnings here and differ past them, at any level; some are the same name twice.
TEST(RussianCollation, SortingATableByNameGivesTheLocalesOrder) {
    const LiveLocale locale;
    if (!locale.Available()) {
        GTEST_SKIP() << kNoLocale;
    }
    const std::vector<std::string> beginnings = {
        "", Cp("Константинопольский Александр "), Cp("Константинопольская-Ёлкина "),
        Cp("Преображенский Константин Ильич"), Cp("ООО «Рога и копыта» №")};
    std::mt19937 random(144);
    std::vector<std::string> names;
    for (int i = 0; i < 40000; ++i) {
        const std::string& beginning = beginnings[std::uniform_int_distribution<std::size_t>(
            0, beginnings.size() - 1)(random)];
        names.push_back(i % 4 == 1 ? names[i / 3] : beginning + RandomText(random));
    }
    std::vector<std::string> expected = names;
    std::stable_sort(expected.begin(), expected.end(),
                     [&](const auto& a, const auto& b) { return locale.Compare(a, b) < 0; });
    for (const int threads : {1, 4}) {
        ClientTable table;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // The row's place in the list rides in column 2, to show that equal names stay
            // in their order.
            const std::string place = std::to_string(i);
            table.AppendRow({place, names[i], place, "", ""});
        }
        SortByColumn(table, 1, threads);
        std::vector<std::string> sorted;
        std::size_t lastPlace = 0;
        for (int row = 0; row < table.GetRowCount(); ++row) {
            sorted.push_back(table.GetCellText(row, 1));
            const std::size_t place = std::stoul(table.GetCellText(row, 2));
            if (row > 0 && sorted[row] == sorted[row - 1]) {
                ASSERT_GT(place, lastPlace) << "equal names out of their order at row " << row;
            }
            lastPlace = place;
        }
        ASSERT_EQ(sorted, expected) << threads << " threads";
    }
}

TEST(RussianCollation, OnlyIdenticalTextsAreEqual) {
    std::mt19937 random(1);
    for (int i = 0; i < 20000; ++i) {
        const std::string a = RandomText(random);
        const std::string b = RandomText(random);
        ASSERT_EQ(CompareRussian(a, b) == 0, a == b) << Shown(a) << " against " << Shown(b);
        ASSERT_EQ(Sign(CompareRussian(a, b)), -Sign(CompareRussian(b, a)));
    }
    // A zero byte, which the locale cannot see, is a character of its own here.
    EXPECT_LT(CompareRussian("a", std::string("a\0", 2)), 0);
    EXPECT_LT(CompareRussian(std::string("a\0", 2), "a-"), 0);
}

// The key's weights, read in chunks of any size, compare as the texts do at level 1.
TEST(RussianCollation, PrimaryWeightsReadInChunksGiveTheWholeKey) {
    std::mt19937 random(5);
    const auto keyOf = [](const std::string& text, std::size_t chunk) {
        std::string key;
        PrimaryCursor cursor;
        for (;;) {
            std::string part(chunk, '\0');
            const std::size_t taken = TakePrimaryWeights(
                text, cursor, reinterpret_cast<unsigned char*>(part.data()), chunk);
            key.append(part, 0, taken);
            if (!HasPrimaryWeights(text, cursor)) {
                return key;
            }
        }
    };
    for (int i = 0; i < 5000; ++i) {
        const std::string a = RandomText(random) + Cp("№");
        const std::string b = RandomText(random);
        const std::string whole = keyOf(a, 64);
        EXPECT_EQ(whole.find('\0'), std::string::npos);
        for (const std::size_t chunk : {1, 2, 3, 16}) {
            ASSERT_EQ(keyOf(a, chunk), whole) << Shown(a) << " in chunks of " << chunk;
        }
        const int keys = Sign(whole.compare(keyOf(b, 64)));
        const int texts = Sign(CompareRussian(a, b));
        // Level 1 decides unless the keys tie.
        if (keys != 0) {
            ASSERT_EQ(keys, texts) << Shown(a) << " against " << Shown(b);
        }
    }
}

} // namespace
