// SPDX-License-Identifier: GPL-3.0-or-later
// qdo's messages follow the interface language; what other programs read does not.
#include "QdoTestSupport.h"

#include <cstdlib>
#include <optional>

namespace {

// The language variables for the runs that follow, restored when it goes.
class Language {
public:
    // Clears the four variables before it sets LANGUAGE, so the settings of the machine that runs
    // the tests cannot decide what qdo prints. With std::nullopt all four stay unset.
    explicit Language(std::optional<std::string> language) {
        for (const char* name : kNames) {
            if (const char* value = std::getenv(name)) {
                // The value is copied into a string before unsetenv, after which the pointer from
                // getenv may no longer be valid. An unset variable gets no entry, while one set to
                // an empty text does.
                m_saved.emplace_back(name, value);
            }
            unsetenv(name);
        }
        if (language) {
            setenv("LANGUAGE", language->c_str(), 1);
        }
    }
    ~Language() {
        // Clears first: a LANGUAGE set by the constructor has no entry in m_saved if it was unset
        // before, and the loop below would leave it in place.
        for (const char* name : kNames) {
            unsetenv(name);
        }
        for (const auto& [name, value] : m_saved) {
            setenv(name.c_str(), value.c_str(), 1);
        }
    }

private:
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<std::string, std::string>> m_saved;
};

// Cyrillic letters are two bytes in UTF-8 led by 0xD0 to 0xD3.
bool HasCyrillic(const std::string& text) {
    for (const char c : text) {
        // Plain char may be signed, and then 0xD0 would be -48 and miss the range. The sign № is
        // led by 0xE2, so it does not count as Cyrillic.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0xD0 && byte <= 0xD3) {
            return true;
        }
    }
    return false;
}

class QdoLanguageTest : public QdoTest {
protected:
    // Commands that fail in the ways a user meets, on files with Latin names and data, so that
    // any Cyrillic in what they print is the program's own.
    std::vector<std::vector<std::string>> FailingCommands() const {
        // The files are written anew on each call, so both passes of the test that compares
        // Russian with no language start from the same bytes.
        const std::string file = Path("a.qdo");
        WriteBytes(file, ClientFile({Record(1, "x", "y", 2, 3), Record(1, "x", "y", 2, 3)}));
        // Row 1 has letters for its account and date and row 3 has two fields, so the import is
        // refused although row 2 is good.
        WriteBytes(Path("bad.csv"), "1;a;b;c;d\n2;a;b;1;2016\n3;a\n");
        WriteBytes(Path("short.qdo"), "\x05");
        return {
            {},
            {"sort"},
            {"bogus"},
            {"sort", file, "9"},
            {"--wait", "x", "list", file},
            {"list", Path("missing.qdo")},
            {"list", Path("short.qdo")},
            {"find", file, "99"},
            {"delete", file, "99"},
            {"add", file, "x", "a", "b", "1", "2016"},
            {"add", file, "2", std::string(100, 'a'), "b", "1", "2016"},
            {"import", file, Path("bad.csv")},
            {"import", file, Path("missing.csv")},
            {"export", file, "--encoding", "x"},
            {"duplicates", file, "--by", "x"},
            {"sort", file, "5"},
        };
    }
};

TEST_F(QdoLanguageTest, EnglishShowsNoRussianInMessagesOrHelp) {
    const Language english("en");
    for (const auto& args : FailingCommands()) {
        const Result result = Run(args);
        std::string command;
        for (const auto& arg : args) {
            command += arg + ' ';
        }
        // A failure with some text is required first, since an empty message would pass the
        // Cyrillic check with nothing to look at.
        EXPECT_NE(result.status, 0) << command;
        EXPECT_FALSE(result.err.empty()) << command;
        EXPECT_FALSE(HasCyrillic(result.err)) << command << "\n" << result.err;
    }
    const Result help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    // Searching backwards from position 0 can match at the very start alone, so 0 means that the
    // help begins with this text.
    EXPECT_EQ(help.out.rfind("Usage:\n  qdo list FILE", 0), 0u) << help.out;
    EXPECT_FALSE(HasCyrillic(help.out)) << help.out;
    const Result importHelp = Run({"import", "--help"});
    EXPECT_EQ(importHelp.out.rfind("  qdo import FILE SOURCE.csv", 0), 0u) << importHelp.out;
    EXPECT_FALSE(HasCyrillic(importHelp.out)) << importHelp.out;
}

TEST_F(QdoLanguageTest, EnglishSaysWhatWentWrong) {
    // LANGUAGE may hold a list in order of preference; English stands first and has to win over
    // Russian.
    const Language english("en:ru");
    const std::string file = Path("a.qdo");
    const struct {
        std::vector<std::string> args;
        std::string firstLine;
    } cases[] = {
        {{"bogus"}, "qdo: unknown command \"bogus\"\n"},
        {{"list", Path("missing.qdo")},
         "qdo: " + Path("missing.qdo") +
             ": Could not open the client file: No such file or "
             "directory.\n"},
        {{"find", file, "99"}, "Error: The client record was not found!!!\n"},
    };
    WriteBytes(file, ClientFile({Record(1, "x", "y", 2, 3)}));
    for (const auto& c : cases) {
        const Result result = Run(c.args);
        // Usage text may follow the first line, so that line alone is compared. Without a newline
        // npos + 1 wraps to 0, and the empty result fails the comparison.
        EXPECT_EQ(result.err.substr(0, result.err.find('\n') + 1), c.firstLine);
    }
    // A warning, on a client that is added all the same.
    const std::string two = Path("two.qdo");
    // A short account in a new file draws no warning (the umask test in QdoTest.cpp adds 100 and
    // expects silence), so this add with its twenty digits has to stay ahead of the next one.
    ASSERT_EQ(Run({"add", two, "1", "a", "b", "40602810700000000025", "2016"}).status, 0);
    const Result warned = Run({"add", two, "2", "a", "b", "123", "2016"});
    EXPECT_EQ(warned.status, 0);
    EXPECT_EQ(warned.err, "qdo: warning: The settlement account has 3 digits, not 20.\n");
}

TEST_F(QdoLanguageTest, RussianAndNoLanguageAtAllPrintTheSame) {
    std::vector<Result> russian;
    std::vector<Result> unset;
    {
        // The braces end this Language before the next one starts, so the second saves the
        // original values and not "ru".
        const Language language("ru");
        for (const auto& args : FailingCommands()) {
            russian.push_back(Run(args));
        }
        // Help goes in last, because the final check takes it from russian.back().
        russian.push_back(Run({"--help"}));
    }
    {
        const Language language(std::nullopt);
        for (const auto& args : FailingCommands()) {
            unset.push_back(Run(args));
        }
        unset.push_back(Run({"--help"}));
    }
    ASSERT_EQ(russian.size(), unset.size());
    for (std::size_t i = 0; i < russian.size(); ++i) {
        EXPECT_EQ(russian[i].err, unset[i].err) << i;
        EXPECT_EQ(russian[i].out, unset[i].out) << i;
        // Joined because the failing commands write to standard error and the help to standard
        // output.
        EXPECT_TRUE(HasCyrillic(russian[i].err + russian[i].out)) << i;
    }
    EXPECT_EQ(russian.back().out.rfind("Использование:\n  qdo list ФАЙЛ", 0), 0u);
}

// The headings line, the find report and the CSV header are read by other programs.
TEST_F(QdoLanguageTest, WhatProgramsReadStaysRussianInEnglish) {
    const std::string file = Path("a.qdo");
    WriteBytes(file, ClientFile({Record(7, "x", "y", 2, 3)}));
    const Language english("en");
    EXPECT_EQ(Run({"list", file}).out.substr(0, kHeadings.size()), kHeadings);
    EXPECT_EQ(Run({"find", file, "7"}).out.rfind("Результаты поиска:\n№ Клиента:", 0), 0u);
    const Result csv = Run({"export", file});
    EXPECT_EQ(csv.out.rfind("№ Клиента;ФИО Клиента;", 0), 0u) << csv.out;
}

} // namespace
