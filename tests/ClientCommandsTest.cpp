// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientCommands.h"
#include "ClientTable.h"
#include "RecordsTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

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
    return "field " + std::to_string(id);
}

// A dialog that writes down every call made to it, in order.
class FakeHost : public ClientCommandHost {
public:
    std::string GetFieldText(int id) override {
        m_calls.push_back("Get " + FieldName(id));
        return fields[id];
    }
    void SetFieldText(int id, std::string_view text) override {
        m_calls.push_back("Set " + FieldName(id) + " '" + std::string(text) + "'");
        fields[id] = text;
    }
    void FocusDialog() override { m_calls.push_back("FocusDialog"); }
    void FocusField(int id) override { m_calls.push_back("FocusField " + FieldName(id)); }
    void ShowMessage(std::string_view text, std::string_view caption, int type) override {
        m_calls.push_back("Show " + std::string(caption) + " " + std::to_string(type) + " " +
                          std::string(text));
    }
    void EndWithOk() override { m_calls.push_back("EndWithOk"); }

    const std::vector<std::string>& Calls() const { return m_calls; }
    // The calls that show or change something; which fields were read matters less.
    std::vector<std::string> Effects() const {
        std::vector<std::string> effects;
        for (const std::string& call : m_calls) {
            if (call.rfind("Get ", 0) != 0) {
                effects.push_back(call);
            }
        }
        return effects;
    }

    std::map<int, std::string> fields;

private:
    std::vector<std::string> m_calls;
};

struct Entries {
    std::string number, name, postal, account, date;
};

FakeHost HostWith(const Entries& entries) {
    FakeHost host;
    host.fields = {{IDC_CLIENT_NUMBER, entries.number},
                   {IDC_CLIENT_NAME, entries.name},
                   {IDC_CLIENT_POSTAL, entries.postal},
                   {IDC_CLIENT_ACCOUNT, entries.account},
                   {IDC_CLIENT_DATE, entries.date}};
    return host;
}

const std::string kNotFound = "Show Ошибка 16 Запись о клиенте не найдена!!!";

const std::vector<std::string> kClearedForTheNext = {"Set number ''", "Set name ''",
                                                     "Set postal ''", "Set account ''",
                                                     "Set date ''",   "FocusDialog"};

std::string Repeat(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

void AppendNumbers(ClientTable& table, const std::vector<std::string>& numbers) {
    for (const std::string& number : numbers) {
        table.AppendRow({number, "name " + number, "", "", ""});
    }
}

std::vector<std::string> NumbersOf(const ClientTable& table) {
    std::vector<std::string> numbers;
    for (const Cells& cells : CellsOf(table)) {
        numbers.push_back(cells[0]);
    }
    return numbers;
}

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
        EXPECT_EQ(ParseEntryNumber(text), value) << '"' << text << '"';
    }
}

TEST(AddClient, AllEmptyAppendsZerosAndClearsTheFields) {
    ClientTable table;
    FakeHost host = HostWith({});
    EXPECT_TRUE(AddClient(table, host));
    EXPECT_EQ(CellsOf(table), (std::vector<Cells>{{"0", "", "", "0", "0"}}));
    EXPECT_EQ(host.Effects(), kClearedForTheNext);
}

TEST(AddClient, AppendsConvertedEntriesAtTheEnd) {
    ClientTable table;
    AppendNumbers(table, {"42"});
    table.SelectRow(0);
    FakeHost host = HostWith({"  42", "Иванов И.И.", "ул. Ленина 5", "007", "2147483647"});
    EXPECT_TRUE(AddClient(table, host));
    EXPECT_EQ(CellsOf(table).at(1),
              (Cells{"42", Cp("Иванов И.И."), Cp("ул. Ленина 5"), "7", "2147483647"}));
    EXPECT_EQ(MarksOf(table), (std::vector<bool>{true, false}));
    EXPECT_EQ(host.Effects(), kClearedForTheNext);
    for (const auto& [id, text] : host.fields) {
        EXPECT_EQ(text, "") << FieldName(id);
    }
}

TEST(AddClient, LimitsAreCountedInWindows1251Bytes) {
    ClientTable table;
    // 99 and 31 letters are 198 and 62 bytes of UTF-8 but fit the record.
    FakeHost host = HostWith({"1", Repeat("я", 99), Repeat("ё", 31), "", ""});
    EXPECT_TRUE(AddClient(table, host));
    EXPECT_EQ(CellsOf(table), (std::vector<Cells>{{"1", std::string(99, '\xFF'),
                                                   std::string(31, '\xB8'), "0", "0"}}));
}

TEST(AddClient, RefusesTheFirstBadEntryAndChangesNothing) {
    const std::string number =
        "Show Ошибка 16 Номер клиента должен быть целым числом от 0 до 2147483647.";
    const std::string account =
        "Show Ошибка 16 Расчётный счёт должен быть целым числом от 0 до 2147483647.";
    const std::string date =
        "Show Ошибка 16 Дата заключения договора должна быть целым числом от 0 до 2147483647.";
    const std::string nameLong = "Show Ошибка 16 ФИО не может быть длиннее 99 знаков.";
    const std::string postalLong =
        "Show Ошибка 16 Почтовые реквизиты не могут быть длиннее 31 знака.";
    const std::string nameCharset =
        "Show Ошибка 16 ФИО содержит знаки, которых нет в кодировке файла клиентов.";
    const std::string postalCharset =
        "Show Ошибка 16 Почтовые реквизиты содержат знаки, которых нет в кодировке файла клиентов.";
    const std::string longName = Repeat("я", 100);
    const std::string longPostal = Repeat("a", 32);
    struct Case {
        Entries entries;
        std::string message;
        std::string focus;
    };
    const Case cases[] = {
        {{"-5", "", "", "", ""}, number, "number"},
        {{"+5", "", "", "", ""}, number, "number"},
        {{"12abc", "", "", "", ""}, number, "number"},
        {{"2147483648", "", "", "", ""}, number, "number"},
        {{"4294967295", "", "", "", ""}, number, "number"},
        {{"1", "", "", "-1", ""}, account, "account"},
        {{"1", "", "", "1", "1999x"}, date, "date"},
        {{"1", longName, "", "", ""}, nameLong, "name"},
        {{"1", "", longPostal, "", ""}, postalLong, "postal"},
        {{"1", "日本", "", "", ""}, nameCharset, "name"},
        {{"1", "", "😀", "", ""}, postalCharset, "postal"},
        {{"-5", longName, "日本", "x", "x"}, number, "number"},
        {{"5", longName, "日本", "x", "x"}, nameLong, "name"},
        {{"5", "ok", "日本", "x", "x"}, postalCharset, "postal"},
        {{"5", "ok", "ok", "x", "x"}, account, "account"},
    };
    for (const Case& c : cases) {
        ClientTable table;
        AppendNumbers(table, {"1"});
        FakeHost host = HostWith(c.entries);
        const auto fieldsBefore = host.fields;
        EXPECT_FALSE(AddClient(table, host)) << c.message;
        EXPECT_EQ(host.Effects(), (std::vector<std::string>{c.message, "FocusField " + c.focus}));
        EXPECT_EQ(host.fields, fieldsBefore) << c.message;
        EXPECT_EQ(CellsOf(table), (std::vector<Cells>{{"1", "name 1", "", "", ""}})) << c.message;
    }
}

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
        FakeHost host = HostWith({c.entry, "", "", "", ""});
        EXPECT_TRUE(DeleteClient(table, host)) << c.entry;
        EXPECT_EQ(NumbersOf(table), c.left) << c.entry;
        EXPECT_EQ(host.Calls(),
                  (std::vector<std::string>{"Get number", "Set number ''", "FocusDialog"}));
    }
}

TEST(DeleteClient, KeepsTheMarksWithTheRowsThatStay) {
    ClientTable table;
    AppendNumbers(table, {"5", "7", "5", "8"});
    table.SelectRow(1);
    table.SelectRow(2);
    FakeHost host = HostWith({"5", "", "", "", ""});
    EXPECT_TRUE(DeleteClient(table, host));
    EXPECT_EQ(CellsOf(table),
              (std::vector<Cells>{{"7", "name 7", "", "", ""}, {"8", "name 8", "", "", ""}}));
    EXPECT_EQ(MarksOf(table), (std::vector<bool>{true, false}));
}

TEST(SearchClient, ReportsAndSelectsEveryMatchInRowOrder) {
    ClientTable table;
    AppendNumbers(table, {"5", "7", "5"});
    table.SetCellText(2, 1, Cp("Петров"));
    table.SelectRow(1);
    FakeHost host = HostWith({"5", "", "", "", ""});
    SearchClient(table, host);
    const std::string first = "Show Поиск 64 Результаты поиска:\n№ Клиента:5\nФИО:name "
                              "5\nПочтовые реквизиты:\nРасчётный счёт:\nГод:";
    const std::string second = "Show Поиск 64 Результаты поиска:\n№ Клиента:5\nФИО:Петров\n"
                               "Почтовые реквизиты:\nРасчётный счёт:\nГод:";
    EXPECT_EQ(host.Calls(), (std::vector<std::string>{"Get number", first, "EndWithOk", second,
                                                      "EndWithOk", "EndWithOk"}));
    EXPECT_EQ(MarksOf(table), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(host.fields[IDC_CLIENT_NUMBER], "5");
    EXPECT_EQ(NumbersOf(table), (std::vector<std::string>{"5", "7", "5"}));
}

TEST(SearchClient, ReportNamesTheFiveCellsLineByLine) {
    ClientTable table;
    table.AppendRow({"12", "N. N.", "Street 5", "100", "99"});
    const std::string report = "Результаты поиска:\n№ Клиента:12\nФИО:N. N.\nПочтовые "
                               "реквизиты:Street 5\nРасчётный счёт:100\nГод:99";
    EXPECT_EQ(SearchReport(table, 0), report);
    FakeHost host = HostWith({"12", "", "", "", ""});
    SearchClient(table, host);
    EXPECT_EQ(host.Calls(), (std::vector<std::string>{"Get number", "Show Поиск 64 " + report,
                                                      "EndWithOk", "EndWithOk"}));
}

TEST(DeleteAndSearch, NothingMatchingShowsTheBoxClearsTheEntryAndChangesNothing) {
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
            if (c.searchOnly && !search) {
                continue;
            }
            ClientTable table;
            AppendNumbers(table, c.numbers);
            FakeHost host = HostWith({c.entry, "", "", "", ""});
            if (search) {
                SearchClient(table, host);
            } else {
                EXPECT_FALSE(DeleteClient(table, host));
            }
            const std::string label = (search ? "search '" : "delete '") + c.entry + "'";
            EXPECT_EQ(host.Calls(), (std::vector<std::string>{"Get number", kNotFound,
                                                              "Set number ''", "FocusDialog"}))
                << label;
            EXPECT_EQ(NumbersOf(table), c.numbers) << label;
            EXPECT_EQ(MarksOf(table), std::vector<bool>(c.numbers.size(), false)) << label;
        }
    }
}

} // namespace
