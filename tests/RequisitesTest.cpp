// SPDX-License-Identifier: GPL-3.0-or-later
#include "Requisites.h"
#include "ClientTable.h"
#include "RecordsTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Drives the checks of a client's requisites with tables of entries and expected results. Typed
// text is either refused or stored in a normal form, first field by field and then as a whole row
// of cells. The later tests start from stored text: the control key joins an account to its BIK, a
// doubtful account brings a warning, and a row that Format 1 cannot hold is named by its misfit.
// Success is a null pointer or an empty optional, so a returned value is the complaint.
struct EntryCase {
    const char* typed;
    const char* stored; // nullptr: refused
};

// Runs one check over a table. The cell is compared only after acceptance, so these tables don't
// fix what a refused entry leaves in it.
void ExpectEntries(const char* (*check)(std::string_view, std::string&),
                   std::initializer_list<EntryCase> cases) {
    for (const EntryCase& c : cases) {
        // Starts non-empty so that an accepted blank entry must overwrite it; with an empty cell,
        // the {"", ""} cases would pass even if the check stored nothing.
        std::string cell = "stale";
        const char* refusal = check(c.typed, cell);
        if (c.stored == nullptr) {
            EXPECT_NE(refusal, nullptr) << "accepted: «" << c.typed << "» as «" << cell << "»";
        } else {
            EXPECT_EQ(refusal, nullptr) << "refused: «" << c.typed << "»";
            EXPECT_EQ(cell, c.stored) << "typed: «" << c.typed << "»";
        }
    }
}

// The limit counts digits after blanks are dropped: "4070 2810 1000 0000 0001" is 24 characters
// but 20 digits, and passes. Tabs and the UTF-8 no-break space count as blanks too. The account
// stays text, so "00012" keeps its zeros.
TEST(Requisites, AccountTakesUpToTwentyDigitsWithBlanksAnywhere) {
    // The literals with no-break spaces are split after \xA0 because a hex escape would otherwise
    // swallow the digits that follow it.
    ExpectEntries(CheckAccountEntry, {
                                         {"", ""},
                                         {"   ", ""},
                                         {"0", "0"},
                                         {"00012", "00012"},
                                         {"4070 2810 1000 0000 0001", "40702810100000000001"},
                                         {"4070\xC2\xA0"
                                          "2810\xC2\xA0"
                                          "1000",
                                          "407028101000"},
                                         {"\t12 ", "12"},
                                         {"12345678901234567890", "12345678901234567890"},
                                         {"123456789012345678901", nullptr},
                                         {"-12", nullptr},
                                         {"12a", nullptr},
                                         {"1.2", nullptr},
                                     });
}

// The nine digits are counted without blanks, so eight or ten are refused, while an empty BIK is
// allowed.
TEST(Requisites, BikIsEmptyOrNineDigits) {
    ExpectEntries(CheckBikEntry, {
                                     {"", ""},
                                     {"049805746", "049805746"},
                                     {" 04 98 05 746 ", "049805746"},
                                     {"04980574", nullptr},
                                     {"0498057460", nullptr},
                                     {"04980574x", nullptr},
                                 });
}

// A bare year runs from 1 to 9999 without leading zeros. The dotted form takes a one-digit day or
// month and pads it, but the dashed form needs both digits: "5.6.2016" passes and "2016-6-5" does
// not. 29 February exists in 2000, divisible by 400, but not in 1900.
TEST(Requisites, DateIsAYearOrARealGregorianDayShownAsDdMmYyyy) {
    ExpectEntries(CheckDateEntry, {
                                      {"", ""},
                                      {"  ", ""},
                                      {"2016", "2016"},
                                      {"1", "1"},
                                      {"9999", "9999"},
                                      {" 2016\xC2\xA0", "2016"},
                                      {"5.6.2016", "05.06.2016"},
                                      {"05.06.2016", "05.06.2016"},
                                      {"2016-06-05", "05.06.2016"},
                                      {"29.02.2000", "29.02.2000"},
                                      {"2024-02-29", "29.02.2024"},
                                      {"31.12.9999", "31.12.9999"},
                                      {"0", nullptr},
                                      {"02016", nullptr},
                                      {"10000", nullptr},
                                      {"+2016", nullptr},
                                      {"-5", nullptr},
                                      {"29.02.1900", nullptr},
                                      {"31.04.2016", nullptr},
                                      {"32.01.2016", nullptr},
                                      {"00.01.2016", nullptr},
                                      {"01.13.2016", nullptr},
                                      {"05.06.16", nullptr},
                                      {"05.06.0000", nullptr},
                                      {"005.06.2016", nullptr},
                                      {"2016-6-5", nullptr},
                                      {"2016-06-05-01", nullptr},
                                      {"05.06.2016.", nullptr},
                                      {"05/06/2016", nullptr},
                                      {"2016 год", nullptr},
                                  });
    std::string cell;
    EXPECT_STREQ(CheckDateEntry("05.06.16", cell),
                 "Дата заключения договора должна быть годом (2016) или датой (05.06.2016).");
}

TEST(Requisites, RowEntriesAreRefusedAtTheFirstFaultyField) {
    ClientCells2 cells;
    // Every call writes to the same cells, so they must be read before the next check runs.
    const auto check = [&](ClientEntries2 entries) { return CheckClientEntries2(entries, cells); };
    // 255 characters is the longest text accepted, so 256 is the first length refused, for the
    // name and the postal details alike.
    const std::string longName(256, 'a');
    const std::string longestName(255, 'a');
    EXPECT_EQ(check({"7", longestName, "p", "", "", ""}), std::nullopt);
    EXPECT_EQ(cells[1], longestName);
    struct Case {
        ClientEntries2 entries;
        int field;
    };
    // Each row has a single fault, so the reported field can come only from it. 2147483648 is one
    // more than a signed 32-bit number holds.
    const Case cases[] = {
        {{"x", "n", "p", "1", "2016", ""}, IDC_CLIENT_NUMBER},
        {{"2147483648", "n", "p", "1", "2016", ""}, IDC_CLIENT_NUMBER},
        {{"1", longName, "p", "1", "2016", ""}, IDC_CLIENT_NAME},
        {{"1", "日本", "p", "1", "2016", ""}, IDC_CLIENT_NAME},
        {{"1", "n", longName, "1", "2016", ""}, IDC_CLIENT_POSTAL},
        {{"1", "n", "p", "1x", "2016", ""}, IDC_CLIENT_ACCOUNT},
        {{"1", "n", "p", "1", "16.16", ""}, IDC_CLIENT_DATE},
        {{"1", "n", "p", "1", "2016", "12"}, IDC_CLIENT_BIK},
    };
    for (const Case& c : cases) {
        const auto refusal = check(c.entries);
        // Must stop the test here, since the next line dereferences the optional.
        ASSERT_TRUE(refusal.has_value()) << c.field;
        EXPECT_EQ(refusal->field, c.field);
    }
    EXPECT_EQ(check({" 12 ", "Ромашка", "644043, г. Омск", "4060 2810 7000 0000 0025", "2016-06-05",
                     "049805746"}),
              std::nullopt);
    // The entries are typed in UTF-8, but the cells hold Windows-1251, hence Cp around the
    // Cyrillic texts.
    const ClientCells2 expected = {
        "12",         Cp("Ромашка"), Cp("644043, г. Омск"), "40602810700000000025",
        "05.06.2016", "049805746"};
    EXPECT_EQ(cells, expected);
}

// With weights 7, 1, 3 repeated over the BIK's last three digits and the account, the last digits
// of the products must sum to a multiple of ten. The first pair gives 21 + 39 = 60; a BIK ending
// in 747 gives 14 + 39 = 53. A BIK ending in 000 puts 005 before the account here, taken from its
// fifth and sixth digits, for 5 + 35 = 40.
TEST(Requisites, ControlKeyPassesTheWorkedExamples) {
    EXPECT_TRUE(ControlKeyMatches("40602810700000000025", "049805746"));
    EXPECT_TRUE(ControlKeyMatches("30101810800000000746", "049805000"));
    EXPECT_FALSE(ControlKeyMatches("40602810700000000025", "049805747"));
    EXPECT_FALSE(ControlKeyMatches("4060281070000000002", "049805746"));
    // An empty BIK is a mismatch here, so a caller that tolerates a missing BIK has to test for it
    // first.
    EXPECT_FALSE(ControlKeyMatches("40602810700000000025", ""));
}

// The weights 7, 1 and 3 share no factor with 10, so changing one digit always changes the last
// digit of the sum.
TEST(Requisites, ControlKeyCatchesEverySingleMistypedDigit) {
    const std::string account = "40602810700000000025";
    for (std::size_t position = 0; position < account.size(); ++position) {
        for (char digit = '0'; digit <= '9'; ++digit) {
            // The digit already there would rebuild the valid account, which does match.
            if (digit == account[position]) {
                continue;
            }
            std::string typo = account;
            typo[position] = digit;
            EXPECT_FALSE(ControlKeyMatches(typo, "049805746")) << typo;
        }
    }
}

// A wrong length is reported with or without a BIK, and the key is compared only when both are
// filled in. Ending the account in 6 instead of 5 raises the sum from 60 to 61.
TEST(Requisites, WarningsAtEntry) {
    struct Case {
        const char* account;
        const char* bik;
        std::optional<std::string> warning;
    };
    const Case cases[] = {
        {"", "", std::nullopt},
        {"", "049805746", std::nullopt},
        {"40602810700000000025", "", std::nullopt},
        {"40602810700000000025", "049805746", std::nullopt},
        {"5", "", "В расчётном счёте 1 цифра, а не 20."},
        {"1234567890123", "049805746", "В расчётном счёте 13 цифр, а не 20."},
        {"40602810700000000026", "049805746",
         "Контрольный ключ расчётного счёта не сходится с БИК 049805746."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RussianOf(AccountWarning(c.account, c.bik)), c.warning)
            << c.account << " " << c.bik;
    }
}

// Each limit is tried on both sides: 99 and 100 characters, 31 and 32, 2147483647 and one more. A
// lone "0" fits, but "012" does not, although its value is small.
TEST(Requisites, Format1MisfitNamesWhatFormat1CannotHold) {
    const std::string name99(99, 'a');
    const std::string name100(100, 'a');
    const std::string postal31(31, 'p');
    const std::string postal32(32, 'p');
    struct Case {
        ClientTable::Cells cells;
        std::optional<std::string> misfit;
    };
    const Case cases[] = {
        {{"1", name99, postal31, "2147483647", "9999", ""}, std::nullopt},
        {{"1", "n", "p", "", "", ""}, std::nullopt},
        {{"1", "n", "p", "0", "", ""}, std::nullopt},
        {{"1", name100, "p", "", "", ""}, "ФИО длиннее 99 знаков"},
        {{"1", "n", postal32, "", "", ""}, "почтовые реквизиты длиннее 31 знака"},
        {{"1", "n", "p", "2147483648", "", ""}, "расчётный счёт больше 2147483647"},
        {{"1", "n", "p", "40602810700000000025", "", ""}, "расчётный счёт больше 2147483647"},
        {{"1", "n", "p", "012", "", ""}, "расчётный счёт начинается с нуля"},
        {{"1", "n", "p", "1", "05.06.2016", ""}, "дата заключения договора с днём и месяцем"},
        {{"1", "n", "p", "1", "2016", "049805746"}, "указан БИК"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RussianOf(Format1Misfit(c.cells)), c.misfit) << c.cells[1] << c.cells[3];
    }
}

} // namespace
