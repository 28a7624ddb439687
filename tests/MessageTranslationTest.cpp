// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientColumns.h"
#include "ClientCount.h"
#include "Message.h"
#include "ProgramTranslation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The three forms are in the order one, few, many. Russian picks by the last digits: 1 and 21 take
// the first, 3 the second, 5 and 11 the third.
constexpr PluralText kOthers = {"qdo",
                                {"ещё %n клиент не помещается", "ещё %n клиента не помещаются",
                                 "ещё %n клиентов не помещаются"}};

Message Unknown(const std::string& name) {
    return Message("qdo", "неизвестная команда «%1»", name);
}

class MessageTranslationTest : public testing::Test {
protected:
    // The loaded language is shared by the whole process, so each test puts Russian back. Doing it
    // in TearDown covers a test that an ASSERT ended early.
    void TearDown() override { LoadProgramTranslations("ru", {}); }
};

// An argument goes in as it is: "%1 %2 %n" passed as a name must come out unchanged, so inserted
// text may not be scanned for placeholders again. Plural forms are chosen by language: 21 takes
// the singular "клиент" in Russian but the plural "clients" in English.
TEST_F(MessageTranslationTest, RendersEachLanguage) {
    const struct {
        const char* what;
        Message message;
        const char* russian;
        const char* english;
    } cases[] = {
        {"an argument", Unknown("sort2"), "неизвестная команда «sort2»",
         "unknown command \"sort2\""},
        {"an argument's own placeholders stay", Unknown("%1 %2 %n"),
         "неизвестная команда «%1 %2 %n»", "unknown command \"%1 %2 %n\""},
        {"two arguments, a number among them",
         Message("qdo", "Найдено групп: %1, клиентов в них: %2", 3, 7),
         "Найдено групп: 3, клиентов в них: 7", "Groups found: 3, clients in them: 7"},
        {"a message inside a message", Message("qdo", "предупреждение: %1", Unknown("x")),
         "предупреждение: неизвестная команда «x»", "warning: unknown command \"x\""},
        {"a verbatim text", Message::Verbatim("Иванов %1"), "Иванов %1", "Иванов %1"},
        {"one", Message(kOthers, 1), "ещё 1 клиент не помещается", "1 more client does not fit"},
        {"few", Message(kOthers, 3), "ещё 3 клиента не помещаются", "3 more clients do not fit"},
        {"many", Message(kOthers, 5), "ещё 5 клиентов не помещаются", "5 more clients do not fit"},
        {"eleven", Message(kOthers, 11), "ещё 11 клиентов не помещаются",
         "11 more clients do not fit"},
        {"twenty-one", Message(kOthers, 21), "ещё 21 клиент не помещается",
         "21 more clients do not fit"},
        {"a count of clients", ClientCountMessage(1), "1 клиент", "1 client"},
        {"a count of clients, few", ClientCountMessage(2), "2 клиента", "2 clients"},
        {"a count of clients, many", ClientCountMessage(0), "0 клиентов", "0 clients"},
        {"a count in a genitive phrase", ClientCountGenitiveMessage(21), "21 клиента",
         "21 clients"},
        {"a text without a translation stays Russian", Message("qdo", "нет такого %1", 2),
         "нет такого 2", "нет такого 2"},
    };
    for (const auto& c : cases) {
        // From the second case on, English is still loaded from the pass before, so this also
        // checks that Russian() ignores the current language.
        EXPECT_EQ(c.message.Russian(), c.russian) << c.what;
        // A failed load would make the comparisons after it meaningless, so it ends the test.
        ASSERT_TRUE(LoadProgramTranslations("ru", {"qdo"}));
        EXPECT_EQ(TranslatedUtf8(c.message), c.russian) << c.what;
        ASSERT_TRUE(LoadProgramTranslations("en", {"qdo"}));
        EXPECT_EQ(TranslatedUtf8(c.message), c.english) << c.what;
        EXPECT_EQ(Translated(c.message), QString::fromUtf8(c.english)) << c.what;
    }
}

TEST_F(MessageTranslationTest, AMissingTranslationFileIsToldAndLeavesTheTextsRussian) {
    // The load reports failure, yet the language does change to English. The text then falls back
    // to its Russian source.
    EXPECT_FALSE(LoadProgramTranslations("en", {"nonexistent"}));
    EXPECT_EQ(ProgramLanguage(), "en");
    EXPECT_EQ(TranslatedUtf8(Unknown("x")), "неизвестная команда «x»");
}

// The English interface heads its list with the headings a CSV import recognises in every language.
TEST_F(MessageTranslationTest, TheEnglishHeadingsAreTheListsHeadingsTranslated) {
    ASSERT_TRUE(LoadProgramTranslations("en", {"qdo"}));
    // The two arrays are matched by index, so the headings must stay in the same order in both.
    for (std::size_t i = 0; i < kClientHeadings.size(); ++i) {
        EXPECT_EQ(Translated("records", kClientHeadings[i].data()),
                  QString::fromUtf8(kEnglishHeadings[i].data()));
    }
}

TEST(MessageFill, ReplacesOnlyPlaceholdersThatHaveArguments) {
    // %3 has no third argument and stays, as does the percent sign after 100. In "%n%" the count
    // replaces %n and the last sign is kept, giving "4%".
    EXPECT_EQ(FillMessage("%1-%2-%3 100% %n%", {"a", "b"}, 4), "a-b-%3 100% 4%");
    // Without a count, %n is ordinary text. The next line has a percent sign at the very end, with
    // no character after it to examine.
    EXPECT_EQ(FillMessage("%n", {}, std::nullopt), "%n");
    EXPECT_EQ(FillMessage("%", {"a"}, 1), "%");
}

} // namespace
