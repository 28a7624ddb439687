// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientCommands.h"
#include "ClientCompare.h"
#include "ClientTable.h"
#include "RecordsTestSupport.h"
#include "Requisites.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Checks the commands that add, edit, delete and search clients in a ClientTable, and how a typed
// number is parsed. Nearly every test builds a fresh table, runs one command and compares its
// result, the cells and the selected marks with exact values. Entries owns the typed texts and
// hands them to a command through View. Typed texts and reports are UTF-8 while the cells hold
// Windows-1251 bytes, hence Cp around expected Russian cells. A refused or unmatched command must
// leave the table as it was.
std::string FieldName(int id) {
    switch (id) {
    case IDC_CLIENT_NUMBER:
        return "number";
    case IDC_CLIENT_NAME:
        return "name";
    case IDC_CLIENT_POSTAL:
        return "postal";
    case IDC_CLIENT_ACCOUNT:
        return "account";
    case IDC_CLIENT_DATE:
        return "date";
    }
    // An id the switch lacks, such as IDC_CLIENT_BIK, still gives a readable failure message with
    // its number.
    return "field " + std::to_string(id);
}

// The texts are filled by position, in the order of table cells 0 to 4, and those left out are
// empty, so Entries{} is a form with nothing typed. A temporary may be passed as
// Entries{...}.View() because it lives until the whole call expression ends.
struct Entries {
    std::string number, name, postal, account, date;

    ClientEntries View() const { return {number, name, postal, account, date}; }
};

// Repeats a whole string, not a char, because a Russian letter takes two bytes in UTF-8:
// Repeat("я", 99) is 198 bytes long.
std::string Repeat(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

// Gives each row a name made from its number and leaves the rest empty: "5" becomes {"5", "name
// 5", "", "", ""}. The empty account and date tell such a row from one that AddClient wrote, which
// has "0" there.
void AppendNumbers(ClientTable& table, const std::vector<std::string>& numbers) {
    for (const std::string& number : numbers) {
        table.AppendRow({number, "name " + number, "", "", ""});
    }
}

// Takes cell 0 of every row in table order, for tests where only which rows are left, and in what
// order, matters.
std::vector<std::string> NumbersOf(const ClientTable& table) {
    std::vector<std::string> numbers;
    for (const Cells& cells : CellsOf(table)) {
        numbers.push_back(cells[0]);
    }
    return numbers;
}

// Spaces at either end are dropped and a blank text is 0, but a sign, a letter or an inner space
// gives no value at all. 2147483648 is one past the largest 32-bit signed number, and 4294967295
// would turn into -1 if it were cut to 32 bits, so both must be refused and not wrapped.
TEST(ParseEntryNumber, AcceptsOnlyPlainNumbersThatFit) {
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        {"  42", 42},
        {"007", 7},
        {"", 0},
        {"   ", 0},
        {" 42 ", 42},
        {"0", 0},
        {"2147483647", 2147483647},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"12abc", std::nullopt},
        {"2147483648", std::nullopt},
        {"4294967295", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"1 2", std::nullopt},
        {"x", std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        // The quotes in the failure message make leading and trailing spaces visible.
        EXPECT_EQ(ParseEntryNumber(text), value) << '"' << text << '"';
    }
}

// Blank number, account and date are stored as "0", while a blank name and postal text stay empty.
// The new row's index is 0 because the table had no rows.
TEST(AddClient, AllEmptyAppendsZeros) {
    ClientTable table;
    const records::EntryOutcome added = records::AddClient(table, Entries{}.View());
    EXPECT_FALSE(added.refusal);
    EXPECT_EQ(added.row, 0);
    EXPECT_TRUE(added.changed);
    EXPECT_EQ(CellsOf(table), (std::vector<Cells>{{"0", "", "", "0", "0"}}));
}

TEST(AddClient, AppendsConvertedEntriesAtTheEnd) {
    ClientTable table;
    AppendNumbers(table, {"42"});
    // The old row is marked so that the last check can tell that its mark stays and that the new
    // row arrives unmarked.
    table.SelectRow(0);
    const Entries entries{"  42", "Иванов И.И.", "ул. Ленина 5", "007", "2147483647"};
    const records::EntryOutcome added = records::AddClient(table, entries.View());
    EXPECT_FALSE(added.refusal);
    EXPECT_EQ(added.row, 1);
    // Numbers are stored in their shortest form: "  42" becomes "42" and "007" becomes "7". Number
    // 42 is already in the table, so a duplicate is no reason to refuse.
    EXPECT_EQ(CellsOf(table).at(1),
              (Cells{"42", Cp("Иванов И.И."), Cp("ул. Ленина 5"), "7", "2147483647"}));
    EXPECT_EQ(MarksOf(table), (std::vector<bool>{true, false}));
}

TEST(AddClient, LimitsAreCountedInWindows1251Bytes) {
    ClientTable table;
    // 99 and 31 letters are 198 and 62 bytes of UTF-8 but fit the record.
    const Entries entries{"1", Repeat("я", 99), Repeat("ё", 31), "", ""};
    EXPECT_TRUE(records::AddClient(table, entries.View()).changed);
    // In Windows-1251 я is the single byte FF and ё is B8, so the cells are exactly 99 and 31
    // bytes long, the longest this table takes.
    EXPECT_EQ(CellsOf(table), (std::vector<Cells>{{"1", std::string(99, '\xFF'),
                                                   std::string(31, '\xB8'), "0", "0"}}));
}

// One refusal is reported at a time, for the first bad entry in the order number, name, postal,
// account, date. Each refusal carries the message for the user and the id of the field to go back
// to.
TEST(AddClient, RefusesTheFirstBadEntryAndChangesNothing) {
    const std::string number = "Номер клиента должен быть целым числом от 0 до 2147483647.";
    const std::string account = "Расчётный счёт должен быть целым числом от 0 до 2147483647.";
    const std::string date =
        "Дата заключения договора должна быть целым числом от 0 до 2147483647.";
    const std::string nameLong = "ФИО не может быть длиннее 99 знаков.";
    const std::string postalLong = "Почтовые реквизиты не могут быть длиннее 31 знака.";
    const std::string nameCharset = "ФИО содержит знаки, которых нет в кодировке файла клиентов.";
    const std::string postalCharset =
        "Почтовые реквизиты содержат знаки, которых нет в кодировке файла клиентов.";
    // One letter past the 99 that the test above accepts; the postal text below is likewise one
    // past 31.
    const std::string longName = Repeat("я", 100);
    const std::string longPostal = Repeat("a", 32);
    struct Case {
        Entries entries;
        std::string message;
        int field;
    };
    // The first rows have one bad entry each. The last four have several and pin the order of the
    // checks: with "-5" the number is named, with "5" the long name, with a good name the postal
    // text, and with a good postal text the account, though the date "x" is bad too.
    const Case cases[] = {
        {{"-5", "", "", "", ""}, number, IDC_CLIENT_NUMBER},
        {{"+5", "", "", "", ""}, number, IDC_CLIENT_NUMBER},
        {{"12abc", "", "", "", ""}, number, IDC_CLIENT_NUMBER},
        {{"2147483648", "", "", "", ""}, number, IDC_CLIENT_NUMBER},
        {{"4294967295", "", "", "", ""}, number, IDC_CLIENT_NUMBER},
        {{"1", "", "", "-1", ""}, account, IDC_CLIENT_ACCOUNT},
        {{"1", "", "", "1", "1999x"}, date, IDC_CLIENT_DATE},
        {{"1", longName, "", "", ""}, nameLong, IDC_CLIENT_NAME},
        {{"1", "", longPostal, "", ""}, postalLong, IDC_CLIENT_POSTAL},
        {{"1", "日本", "", "", ""}, nameCharset, IDC_CLIENT_NAME},
        {{"1", "", "😀", "", ""}, postalCharset, IDC_CLIENT_POSTAL},
        {{"-5", longName, "日本", "x", "x"}, number, IDC_CLIENT_NUMBER},
        {{"5", longName, "日本", "x", "x"}, nameLong, IDC_CLIENT_NAME},
        {{"5", "ok", "日本", "x", "x"}, postalCharset, IDC_CLIENT_POSTAL},
        {{"5", "ok", "ok", "x", "x"}, account, IDC_CLIENT_ACCOUNT},
    };
    for (const Case& c : cases) {
        // The edit checks as the add does.
        for (const bool edit : {false, true}) {
            // A new table for each run, so that a change wrongly made by one case cannot show up
            // in the next.
            ClientTable table;
            AppendNumbers(table, {"1"});
            const records::EntryOutcome outcome =
                edit ? records::EditClient(table, 0, c.entries.View())
                     : records::AddClient(table, c.entries.View());
            // ASSERT and not EXPECT, because the lines below read through the refusal and must not
            // run without one.
            ASSERT_TRUE(outcome.refusal) << c.message;
            EXPECT_EQ(outcome.refusal->message, c.message);
            // Compared as names so that a failure prints "postal" and not a bare number.
            EXPECT_EQ(FieldName(outcome.refusal->field), FieldName(c.field)) << c.message;
            EXPECT_FALSE(outcome.changed) << c.message;
            EXPECT_EQ(CellsOf(table), (std::vector<Cells>{{"1", "name 1", "", "", ""}}))
                << c.message;
        }
    }
}

// An edit reports the row it worked on and, apart from that, whether a cell changed. A row index
// outside the table is not a refusal: the outcome has row -1 and nothing changes.
TEST(EditClient, ReplacesTheRowOnlyWhenSomethingDiffers) {
    struct Case {
        int row;
        Entries entries;
        records::EntryOutcome outcome; // never a refusal here
        // The cells expected in row 1, the one that starts as "7".
        Cells second;
    };
    const Cells unchanged{"7", "name 7", "", "", ""};
    const Case cases[] = {
        {1,
         {"8", "Петров", "Омск", "1", "2"},
         {std::nullopt, 1, true},
         {"8", Cp("Петров"), Cp("Омск"), "1", "2"}},
        // Spaces around a number go; an empty account and date are 0, unlike the row's cells.
        {1, {" 7", "name 7", "", "0", "0"}, {std::nullopt, 1, true}, {"7", "name 7", "", "0", "0"}},
        {2, {"8", "", "", "", ""}, {std::nullopt, -1, false}, unchanged},
        {-1, {"8", "", "", "", ""}, {std::nullopt, -1, false}, unchanged},
    };
    for (const Case& c : cases) {
        ClientTable table;
        AppendNumbers(table, {"5", "7"});
        // The table has rows 0 and 1, so row 2 is just past the end and -1 just before the start.
        const records::EntryOutcome edited = records::EditClient(table, c.row, c.entries.View());
        EXPECT_FALSE(edited.refusal) << c.row;
        EXPECT_EQ(edited.row, c.outcome.row) << c.row;
        EXPECT_EQ(edited.changed, c.outcome.changed) << c.row;
        EXPECT_EQ(CellsOf(table).at(1), c.second) << c.row;
    }
    // Entries that give the cells the row has change nothing, and the edit is still done.
    ClientTable table;
    table.AppendRow({"7", "a", "", "0", "0"});
    // The blank account and date are converted to "0" before the comparison, and the row holds "0"
    // already. What is compared is the converted cells, not the typed texts, so changed is false
    // while row is still 0.
    const records::EntryOutcome same = records::EditClient(table, 0, {"7", "a", "", "", ""});
    EXPECT_EQ(same.row, 0);
    EXPECT_FALSE(same.changed);
}

// A number is matched as text without regard to case, so "aB" removes "ab", "AB" and "Ab" and
// leaves "c". The rows taken out come back as StoredRows.
TEST(DeleteClient, RemovesEveryRowWithTheNumber) {
    struct Case {
        std::vector<std::string> numbers;
        std::string entry;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {{"5", "5", "7"}, "5", {"7"}},      {{"5", "5", "5"}, "5", {}},
        {{"5", "7", "5", "5"}, "5", {"7"}}, {{"5", "7", "5"}, "5", {"7"}},
        {{"-5", "5"}, "-5", {"5"}},         {{"ab", "AB", "c", "Ab"}, "aB", {"c"}},
    };
    for (const Case& c : cases) {
        ClientTable table;
        AppendNumbers(table, c.numbers);
        const StoredRows removed = records::DeleteClient(table, c.entry);
        EXPECT_EQ(removed.Count(), static_cast<int>(c.numbers.size() - c.left.size())) << c.entry;
        for (int i = 0; i < removed.Count(); ++i) {
            EXPECT_EQ(CompareCaseless(removed.Cell(i, 0), c.entry), 0) << c.entry;
            // Position(i) is where the row stood before anything was removed, so it indexes the
            // original list: deleting "5" from 5, 7, 5, 5 gives positions 0, 2 and 3.
            EXPECT_EQ(removed.Cell(i, 0), c.numbers.at(removed.Position(i))) << c.entry;
        }
        EXPECT_EQ(NumbersOf(table), c.left) << c.entry;
    }
}

// Rows 1 and 2 are marked and rows 0 and 2 are deleted. The second removed row takes its mark
// along in StoredRows, and the marked "7" that stays moves from row 1 to row 0 with its mark.
TEST(DeleteClient, KeepsTheMarksWithTheRowsThatStay) {
    ClientTable table;
    AppendNumbers(table, {"5", "7", "5", "8"});
    table.SelectRow(1);
    table.SelectRow(2);
    const StoredRows removed = records::DeleteClient(table, "5");
    EXPECT_EQ(removed.Positions(), (std::vector<int>{0, 2}));
    EXPECT_FALSE(removed.IsSelected(0));
    EXPECT_TRUE(removed.IsSelected(1));
    EXPECT_EQ(CellsOf(table),
              (std::vector<Cells>{{"7", "name 7", "", "", ""}, {"8", "name 8", "", "", ""}}));
    EXPECT_EQ(MarksOf(table), (std::vector<bool>{true, false}));
}

TEST(SearchClient, ReportsEveryMatchInRowOrderAndChangesNothing) {
    ClientTable table;
    AppendNumbers(table, {"5", "7", "5"});
    // Gives the second match another name, so that the two reports differ and a swap of them would
    // show.
    table.SetCellText(2, 1, Cp("Петров"));
    table.SelectRow(1);
    const std::vector<records::FoundClient> found = records::SearchClient(table, "5");
    const std::string first = "Результаты поиска:\n№ Клиента:5\nФИО:name "
                              "5\nПочтовые реквизиты:\nРасчётный счёт:\nГод:";
    const std::string second = "Результаты поиска:\n№ Клиента:5\nФИО:Петров\n"
                               "Почтовые реквизиты:\nРасчётный счёт:\nГод:";
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].row, 0);
    EXPECT_EQ(found[0].report, first);
    EXPECT_EQ(found[1].row, 2);
    EXPECT_EQ(found[1].report, second);
    // The search itself marks nothing: the mark is still on row 1, which did not match.
    EXPECT_EQ(MarksOf(table), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(NumbersOf(table), (std::vector<std::string>{"5", "7", "5"}));
}

// SearchClient must give the same text as SearchReport for the row it found. An empty cell would
// keep its label, as the test above shows.
TEST(SearchClient, ReportNamesTheFiveCellsLineByLine) {
    ClientTable table;
    table.AppendRow({"12", "N. N.", "Street 5", "100", "99"});
    const std::string report = "Результаты поиска:\n№ Клиента:12\nФИО:N. N.\nПочтовые "
                               "реквизиты:Street 5\nРасчётный счёт:100\nГод:99";
    EXPECT_EQ(records::SearchReport(table, 0), report);
    const std::vector<records::FoundClient> found = records::SearchClient(table, "12");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].row, 0);
    EXPECT_EQ(found[0].report, report);
}

// Numbers are matched as typed, not as values: "05", " 5" and "5 " all miss "5", though
// ParseEntryNumber reads each of them as 5. An empty entry matches no row that has a number, and a
// character outside the list's encoding matches nothing.
TEST(DeleteAndSearch, NothingMatchingFindsNothingAndChangesNothing) {
    struct Case {
        std::vector<std::string> numbers;
        std::string entry;
        bool searchOnly; // delete compares without case, search does not
    };
    const Case cases[] = {{{"5"}, "05", false}, {{"5"}, " 5", false}, {{"5"}, "5 ", false},
                          {{}, "5", false},     {{"5"}, "", false},   {{"5"}, "日", false},
                          {{"ab"}, "AB", true}};
    for (const bool search : {false, true}) {
        for (const Case& c : cases) {
            // Delete would find "ab" for "AB", so this case holds for the search alone.
            if (c.searchOnly && !search) {
                continue;
            }
            ClientTable table;
            AppendNumbers(table, c.numbers);
            const std::string label = (search ? "search '" : "delete '") + c.entry + "'";
            if (search) {
                EXPECT_TRUE(records::SearchClient(table, c.entry).empty()) << label;
            } else {
                EXPECT_TRUE(records::DeleteClient(table, c.entry).Empty()) << label;
            }
            EXPECT_EQ(NumbersOf(table), c.numbers) << label;
            EXPECT_EQ(MarksOf(table), std::vector<bool>(c.numbers.size(), false)) << label;
        }
    }
}

// A format-2 list: the five entries are checked by its rules, the БИК is the add's sixth, an edit
// keeps the БИК, and the report labels the date and adds the БИК.
TEST(ClientCommandsInFormat2, AddEditAndSearchFollowTheFormat) {
    ClientTable table;
    // Set before any row is added, because the entries are checked and converted by the format the
    // table has at that moment.
    table.SetFormat(ClientFormat::Two);
    // Longer than the 99 letters at which the tests above stop, and accepted here.
    const std::string name(150, 'a');
    const Entries entries{" 5 ", name, "644043, г. Омск", "4060 2810 7000 0000 0025", "2016-06-05"};
    const records::EntryOutcome added = records::AddClient(table, entries.View(), "049805746");
    EXPECT_FALSE(added.refusal.has_value());
    EXPECT_EQ(added.row, 0);
    // The number loses its spaces, the account its grouping spaces, and the date 2016-06-05 is
    // stored as 05.06.2016.
    const Cells6 row = {"5",          name,       Cp("644043, г. Омск"), "40602810700000000025",
                        "05.06.2016", "049805746"};
    EXPECT_EQ(Cells6Of(table), std::vector<Cells6>{row});

    // Only the date is at fault: its year has two digits.
    const records::EntryOutcome refused =
        records::AddClient(table, Entries{"6", "b", "", "", "05.06.16"}.View());
    ASSERT_TRUE(refused.refusal.has_value());
    EXPECT_EQ(refused.refusal->field, IDC_CLIENT_DATE);
    EXPECT_STREQ(refused.refusal->message, kDateRefusal);
    EXPECT_EQ(table.GetRowCount(), 1);

    // Without a third argument the edit leaves the БИК cell alone. The blank account and date stay
    // empty in this format and do not become "0".
    EXPECT_TRUE(records::EditClient(table, 0, Entries{"5", "b", "", "", ""}.View()).changed);
    EXPECT_EQ(Cells6Of(table), (std::vector<Cells6>{{"5", "b", "", "", "", "049805746"}}));
    EXPECT_EQ(records::SearchReport(table, 0), "Результаты поиска:\n№ Клиента:5\nФИО:b\nПочтовые "
                                               "реквизиты:\nРасчётный счёт:\nДата:\nБИК:049805746");
    // The edit dialog of a format-2 list gives the БИК too: checked, and empty clears it.
    const records::EntryOutcome badBik =
        records::EditClient(table, 0, Entries{"5", "b", "", "", ""}.View(), "04980574");
    // The БИК given is eight digits, one short of the nine accepted above.
    ASSERT_TRUE(badBik.refusal.has_value());
    EXPECT_EQ(badBik.refusal->field, IDC_CLIENT_BIK);
    // An empty БИК is not the same as none given: "" clears the cell, while leaving the argument
    // out keeps it.
    EXPECT_TRUE(records::EditClient(table, 0, Entries{"5", "b", "", "", ""}.View(), "").changed);
    EXPECT_EQ(Cells6Of(table), (std::vector<Cells6>{{"5", "b", "", "", "", ""}}));
}

} // namespace
