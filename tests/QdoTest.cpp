// SPDX-License-Identifier: GPL-3.0-or-later
// qdo end to end: the real binary on client files built here byte by byte.
#include "QdoTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

namespace {

TEST_F(QdoTest, ListPrintsHeadingsThenEscapedUtf8Rows) {
    // The second name holds a backslash, a tab, a newline and a carriage return, which list prints
    // as two characters each, so a client stays on one line. Its empty postal details leave two
    // tabs side by side. Negative numbers are shown as stored, although add refuses them.
    WriteBytes(Path("a.qdo"), ClientFile({Record(12, kIvanov, kLenina, 100, 1999),
                                          Record(-5, "a\\b\tc\nd\re", "", 0, -7)}));
    const Result result = Run({"list", Path("a.qdo")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, kHeadings + "12\tИванов И.И.\tул. Ленина 5\t100\t1999\n" +
                              "-5\ta\\\\b\\tc\\nd\\re\t\t0\t-7\n");
    EXPECT_EQ(result.err, "");
}

// Enough clients for the list to be escaped and converted in blocks by several threads (where
// there are several processors): the lines still come in the file's order.
TEST_F(QdoTest, ABigListKeepsTheOrderOfTheFile) {
    // The expected text is built beside the records. Client 3 is named "a<tab>b3" and has to come
    // out as "a\tb3"; the mix of escaped names and empty postal details gives lines of different
    // lengths, so a block put in the wrong place would show.
    std::vector<std::string> records;
    std::string expected = kHeadings;
    for (int i = 0; i < 20000; ++i) {
        const std::string name = i % 3 == 0 ? "a\tb" + std::to_string(i) : "n" + std::to_string(i);
        records.push_back(Record(i, name, i % 2 == 0 ? kLenina : "", -i, 7));
        expected += std::to_string(i) + "\t" + (i % 3 == 0 ? "a\\tb" + std::to_string(i) : name) +
                    "\t" + (i % 2 == 0 ? "ул. Ленина 5" : "") + "\t" + std::to_string(-i) + "\t7\n";
    }
    WriteBytes(Path("a.qdo"), ClientFile(records));
    const Result result = Run({"list", Path("a.qdo")});
    EXPECT_EQ(result.status, 0);
    // Compared inside EXPECT_TRUE so that a failure does not print two texts of 20001 lines.
    EXPECT_TRUE(result.out == expected) << "the list differs from the file's clients";
}

TEST_F(QdoTest, ListOfAnEmptyFileIsTheHeadingsAlone) {
    // A file of no bytes counts as an empty table, while one of two bytes is refused as damaged in
    // the test further down.
    WriteBytes(Path("a.qdo"), "");
    const Result result = Run({"list", Path("a.qdo")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, kHeadings);
}

TEST_F(QdoTest, FilterPrintsTheMatchingClientsAsListDoes) {
    // The third name is written in Windows-1251 bytes, where 0xA8 is the letter Ё.
    const std::string bytes =
        ClientFile({Record(12, kIvanov, kLenina, 100, 1999), Record(-5, "a\\b\tc\nd\re", "", 0, -7),
                    Record(199, "\xA8\xEB\xEA\xE8\xED", "", 0, 2001)});
    WriteBytes(Path("a.qdo"), bytes);
    const std::string ivanov = "12\tИванов И.И.\tул. Ленина 5\t100\t1999\n";
    const std::string escaped = "-5\ta\\\\b\\tc\\nd\\re\t\t0\t-7\n";
    const std::string yolkin = "199\tЁлкин\t\t0\t2001\n";
    struct Case {
        std::vector<std::string> words;
        std::string out;
    };
    // Case does not matter, and Е finds Ё. "ленина 19" stands in no single field: its two parts
    // are found in the postal details and in 1999. "199" finds client 199 and also the year 1999.
    // Blank words exclude nobody, so the result equals that of list.
    const Case cases[] = {
        {{"иванов"}, kHeadings + ivanov}, {{"ИВАНОВ", "ленина 19"}, kHeadings + ivanov},
        {{"ЕЛКИН"}, kHeadings + yolkin},  {{"199"}, kHeadings + ivanov + yolkin},
        {{"b\tc"}, kHeadings + escaped},  {{"", " "}, Run({"list", Path("a.qdo")}).out},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"filter", Path("a.qdo")};
        args.insert(args.end(), c.words.begin(), c.words.end());
        const Result result = Run(args);
        EXPECT_EQ(result.status, 0) << c.words[0];
        EXPECT_EQ(result.out, c.out) << c.words[0];
        EXPECT_EQ(result.err, "");
    }
    // Filtering is a read: the file keeps its bytes and nothing appears beside it.
    EXPECT_EQ(ReadBytes(Path("a.qdo")), bytes);
    EXPECT_EQ(Names(), std::set<std::string>{"a.qdo"});
}

// As find(1) and grep do: nothing matched is status 1 with nothing printed.
TEST_F(QdoTest, FilterWithNoMatchIsStatusOneAndPrintsNothing) {
    // In the cases below "иванов" matches but "петров" does not, and one missing word is enough to
    // drop a client. "日本" is valid UTF-8 that Windows-1251 cannot hold, so it is a search without
    // a match and not an error. The empty file has no client to print even for a blank word.
    WriteBytes(Path("a.qdo"), ClientFile({Record(12, kIvanov, kLenina, 100, 1999)}));
    WriteBytes(Path("empty.qdo"), "");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"filter", Path("a.qdo"), "петров"},
          {"filter", Path("a.qdo"), "иванов", "петров"},
          {"filter", Path("a.qdo"), "нов.ул"},
          {"filter", Path("a.qdo"), "日本"},
          {"filter", Path("empty.qdo"), ""}}) {
        const Result result = Run(args);
        EXPECT_EQ(result.status, 1) << args[2];
        EXPECT_EQ(result.out + result.err, "") << args[2];
    }
}

TEST_F(QdoTest, FilterOfTextThatIsNotUtf8IsWrongUsage) {
    WriteBytes(Path("a.qdo"), ClientFile({Record(12, kIvanov, kLenina, 100, 1999)}));
    // kIvanov is in Windows-1251 bytes, which are not valid UTF-8. It stands second, after a good
    // word, so checking the first word alone would not be enough.
    const Result result = Run({"filter", Path("a.qdo"), "ok", kIvanov});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("qdo: текст отбора не в кодировке UTF-8\nИспользование:", 0), 0u)
        << result.err;
}

TEST_F(QdoTest, FilterOfAFolderIsRefused) {
    // A folder is a failed run with status 1 and a reason of its own, not wrong usage with status
    // 2 and the help text.
    const Result result = Run({"filter", Dir().string(), "a"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "qdo: «" + Dir().string() +
                              "» — не обычный файл, а каталог; файл клиентов должен быть обычным "
                              "файлом.\n");
}

TEST_F(QdoTest, SortWritesToTheOutputAndLeavesTheSource) {
    // Numbers 30, 4 and 100 tell a numeric sort from a sort as text: the first gives 4, 30, 100
    // and the second would give 100, 30, 4.
    const std::string source = ClientFile(
        {Record(30, "b", "", 1, 1), Record(4, "C", "", 2, 2), Record(100, "a", "", 3, 3)});
    WriteBytes(Path("a.qdo"), source);
    const Result result = Run({"sort", Path("a.qdo"), "0", "-o", Path("b.qdo")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out + result.err, "");
    EXPECT_EQ(ReadBytes(Path("a.qdo")), source);
    EXPECT_EQ(ReadBytes(Path("b.qdo")),
              ClientFile({Record(4, "C", "", 2, 2), Record(30, "b", "", 1, 1),
                          Record(100, "a", "", 3, 3)}));
}

// By Windows-1251 bytes the order would be C, Ёлкин, Елкин, Яковлев, абрамов, as Ё is 0xA8, before
// the other capitals, and small letters come after them. The Russian order ignores case here and
// puts Ёлкин right after Елкин, even though Ёлкин comes first in the source.
TEST_F(QdoTest, SortInPlaceInRussianOrder) {
    WriteBytes(Path("a.qdo"),
               ClientFile({Record(1, Cp("Ёлкин"), "", 0, 0), Record(2, Cp("Яковлев"), "", 0, 0),
                           Record(3, Cp("абрамов"), "", 0, 0), Record(4, "C", "", 0, 0),
                           Record(5, Cp("Елкин"), "", 0, 0)}));
    EXPECT_EQ(Run({"sort", Path("a.qdo"), "1"}).status, 0);
    EXPECT_EQ(ReadBytes(Path("a.qdo")),
              ClientFile({Record(4, "C", "", 0, 0), Record(3, Cp("абрамов"), "", 0, 0),
                          Record(5, Cp("Елкин"), "", 0, 0), Record(1, Cp("Ёлкин"), "", 0, 0),
                          Record(2, Cp("Яковлев"), "", 0, 0)}));
    EXPECT_EQ(Names(), std::set<std::string>{"a.qdo"});
}

TEST_F(QdoTest, AddCreatesAMissingFileWithTheUmaskBits) {
    // The run inherits this mask, and 0666 without the bits of 027 is 0640, the mode checked
    // below. It is restored right after the run so that files made later are not affected.
    const mode_t previous = umask(027);
    const Result result =
        Run({"add", Path("new.qdo"), "12", "Иванов И.И.", "ул. Ленина 5", "100", "1999"});
    umask(previous);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out + result.err, "");
    // The arguments are UTF-8, but the file holds the texts in Windows-1251, as kIvanov and
    // kLenina do.
    EXPECT_EQ(ReadBytes(Path("new.qdo")), ClientFile({Record(12, kIvanov, kLenina, 100, 1999)}));
    EXPECT_EQ(fs::status(Path("new.qdo")).permissions(), static_cast<fs::perms>(0640));
}

TEST_F(QdoTest, AddAppendsToAnExistingFile) {
    const std::string first = Record(1, "x", "y", 2, 3);
    WriteBytes(Path("a.qdo"), ClientFile({first}));
    // Numbers are read with spaces and leading zeros allowed: " 007" becomes 7 and "  42 " becomes
    // 42. An empty account is stored as 0.
    const Result result = Run({"add", Path("a.qdo"), " 007", "", "", "", "  42 "});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(ReadBytes(Path("a.qdo")), ClientFile({first, Record(7, "", "", 0, 42)}));
}

TEST_F(QdoTest, RefusedAddWritesNothing) {
    struct Case {
        std::vector<std::string> entries; // number, name, postal, account, date
        std::string message;
    };
    // Each case has one wrong entry, so the message has to name that field. 2147483648 is one more
    // than a signed 32-bit number can hold, and "12abc" shows that digits followed by letters are
    // not cut down to 12.
    const Case cases[] = {
        {{"-5", "a", "b", "1", "2"}, "Номер клиента должен быть целым числом от 0 до 2147483647."},
        {{"1", "a", "日本", "1", "2"},
         "Почтовые реквизиты содержат знаки, которых нет в кодировке файла клиентов."},
        {{"1", "a", "b", "12abc", "2"},
         "Расчётный счёт должен быть целым числом от 0 до 2147483647."},
        {{"1", "a", "b", "1", "2147483648"},
         "Дата заключения договора должна быть целым числом от 0 до 2147483647."},
    };
    const std::string before = ClientFile({Record(1, "x", "y", 2, 3)});
    WriteBytes(Path("a.qdo"), before);
    for (const auto& c : cases) {
        // Tried on an existing file and on a missing one: the refusal has to come before anything
        // is created, so missing.qdo may not appear.
        for (const std::string name : {"a.qdo", "missing.qdo"}) {
            std::vector<std::string> args = {"add", Path(name)};
            args.insert(args.end(), c.entries.begin(), c.entries.end());
            const Result result = Run(args);
            EXPECT_EQ(result.status, 1) << c.message;
            EXPECT_EQ(result.out, "") << c.message;
            EXPECT_EQ(result.err, "Ошибка: " + c.message + "\n");
        }
        EXPECT_EQ(ReadBytes(Path("a.qdo")), before);
        EXPECT_EQ(Names(), std::set<std::string>{"a.qdo"});
    }
}

TEST_F(QdoTest, DeleteRemovesEveryClientWithTheNumber) {
    // The number 5 stands at the start and twice in a row at the end, so a loop that skips the
    // client after a removed one would leave one behind.
    WriteBytes(Path("a.qdo"), ClientFile({Record(5, "a", "", 0, 0), Record(7, "b", "", 0, 0),
                                          Record(5, "c", "", 0, 0), Record(5, "d", "", 0, 0)}));
    const Result result = Run({"delete", Path("a.qdo"), "5"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out + result.err, "");
    EXPECT_EQ(ReadBytes(Path("a.qdo")), ClientFile({Record(7, "b", "", 0, 0)}));
}

TEST_F(QdoTest, DeleteOrFindOfAnAbsentNumberFailsAndChangesNothing) {
    const std::string before = ClientFile({Record(5, "a", "", 0, 0)});
    WriteBytes(Path("a.qdo"), before);
    for (const std::string command : {"delete", "find"}) {
        // The number is not tidied up as add does: "05" does not find client 5, and an empty text
        // finds nobody. A slip in typing therefore deletes nothing.
        for (const std::string number : {"05", "6", ""}) {
            const Result result = Run({command, Path("a.qdo"), number});
            EXPECT_EQ(result.status, 1) << command << " " << number;
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err, kNotFound);
        }
    }
    EXPECT_EQ(ReadBytes(Path("a.qdo")), before);
}

TEST_F(QdoTest, FindPrintsEachReportWithAnEmptyLineBetween) {
    // Two clients share the number and another stands between them; both are reported in the
    // file's order.
    const std::string before = ClientFile({Record(5, kIvanov, kLenina, 100, 99),
                                           Record(7, "b", "", 0, 0), Record(5, "N. N.", "", 1, 2)});
    WriteBytes(Path("a.qdo"), before);
    const Result result = Run({"find", Path("a.qdo"), "5"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    // The empty line separates the reports and does not follow the last one. The year is printed
    // as stored, 99 and not 1999.
    EXPECT_EQ(result.out, "Результаты поиска:\n№ Клиента:5\nФИО:Иванов И.И.\n"
                          "Почтовые реквизиты:ул. Ленина 5\nРасчётный счёт:100\nГод:99\n"
                          "\n"
                          "Результаты поиска:\n№ Клиента:5\nФИО:N. N.\n"
                          "Почтовые реквизиты:\nРасчётный счёт:1\nГод:2\n");
    EXPECT_EQ(ReadBytes(Path("a.qdo")), before);
}

TEST_F(QdoTest, HelpAndVersionGoToStandardOutput) {
    const Result version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    // QUENDO_VERSION is a string literal that the compiler joins with the texts around it.
    EXPECT_EQ(version.out, "qdo " QUENDO_VERSION "\n");
    const Result help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("qdo sort ФАЙЛ СТОЛБЕЦ [-o КУДА]"), std::string::npos);
    EXPECT_NE(help.out.find("qdo filter ФАЙЛ ТЕКСТ..."), std::string::npos);
    EXPECT_NE(help.out.find("qdo duplicates ФАЙЛ [--by number|name|account|similar]"),
              std::string::npos);
    EXPECT_NE(help.out.find("qdo merge-identical ФАЙЛ"), std::string::npos);
    EXPECT_EQ(help.err, "");
}

TEST_F(QdoTest, WrongUsageIsStatusTwoAndTouchesNothing) {
    // The clients are out of order on purpose: a sort that ran in spite of its wrong arguments
    // would change the bytes compared at the end.
    const std::string before = ClientFile({Record(2, "b", "", 0, 0), Record(1, "a", "", 0, 0)});
    WriteBytes(Path("a.qdo"), before);
    const std::string file = Path("a.qdo");
    const std::string out = Path("out.qdo");
    // Arguments are taken strictly. A column is refused as "01" or "-1", a wait as "1e3" or "inf",
    // though strtod would read both, and --wait is refused after the command. A repeated --by is
    // wrong usage too, as is an option without its value.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frob", file},
        {"list"},
        {"list", file, file},
        {"sort", file},
        {"sort", file, "6", "-o", out},
        {"sort", file, "-1", "-o", out},
        {"sort", file, "01", "-o", out},
        {"sort", file, "x", "-o", out},
        {"sort", file, "0", "-x", out},
        {"sort", file, "0", "-o"},
        {"add", file, "1", "a", "b", "2"},
        {"add", file, "1", "a", "b", "2", "3", "4", "5"},
        {"delete", file},
        {"find", file, "1", "2"},
        {"filter", file},
        {"filter"},
        {"duplicates"},
        {"duplicates", file, "--by"},
        {"duplicates", file, "--by", "names"},
        {"duplicates", file, "name"},
        {"duplicates", file, "--by", "name", "--by", "number"},
        {"merge-identical"},
        {"merge-identical", file, file},
        {"--version", "x"},
        {"--wait"},
        {"--wait", "1"},
        {"--wait", "-1", "list", file},
        {"--wait", "x", "list", file},
        {"--wait", "1e3", "list", file},
        {"--wait", "inf", "list", file},
        {"--wait", "86401", "list", file},
        {"list", "--wait", "0", file},
    };
    for (const auto& args : cases) {
        const Result result = Run(args);
        // The first case has no arguments, so args[0] may not be read for it.
        const std::string shown = args.empty() ? "(none)" : args[0];
        EXPECT_EQ(result.status, 2) << shown;
        EXPECT_EQ(result.out, "") << shown;
        EXPECT_NE(result.err.find("Использование:"), std::string::npos) << shown;
    }
    EXPECT_EQ(ReadBytes(file), before);
    // No case may have created out.qdo, not even those whose -o is in order and whose column is
    // wrong.
    EXPECT_EQ(Names(), std::set<std::string>{"a.qdo"});
}

TEST_F(QdoTest, DamagedOrMissingFileIsRefusedUntouched) {
    // A file cut short says how many whole records it holds; a partly written one is no record.
    const std::pair<std::string, std::string> damaged[] = {
        {std::string("\x01\x00", 2), "короче четырёх байт"},
        {Le32(-1), "отрицательное (-1)"},
        {Le32(3) + Record(1, "a", "", 0, 0), "обещано клиентов: 3, а полностью записано только 1."},
        {Le32(2) + Record(1, "a", "", 0, 0) + "\x01\x02",
         "обещано клиентов: 2, а полностью записано только 1."},
    };
    for (const auto& [bytes, says] : damaged) {
        WriteBytes(Path("a.qdo"), bytes);
        // The commands that write are tried as well: saving the clients that can still be read
        // would lose what is left of the others, so they have to refuse and keep the bytes.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"list", Path("a.qdo")},
              {"sort", Path("a.qdo"), "0"},
              {"add", Path("a.qdo"), "1", "a", "b", "2", "3"},
              {"delete", Path("a.qdo"), "1"},
              {"find", Path("a.qdo"), "1"},
              {"filter", Path("a.qdo"), "a"}}) {
            const Result result = Run(args);
            EXPECT_EQ(result.status, 1) << args[0];
            EXPECT_EQ(result.out, "") << args[0];
            EXPECT_EQ(result.err.rfind("qdo: " + Path("a.qdo") + ": Файл клиентов повреждён", 0),
                      0u)
                << result.err;
            EXPECT_NE(result.err.find(says), std::string::npos) << result.err;
            EXPECT_EQ(ReadBytes(Path("a.qdo")), bytes);
        }
    }
    // The command add is left out here, because it creates a missing file instead of failing.
    const std::string missing = Path("none.qdo");
    for (const std::vector<std::string>& args : {std::vector<std::string>{"list", missing},
                                                 {"sort", missing, "0"},
                                                 {"delete", missing, "1"},
                                                 {"find", missing, "1"},
                                                 {"filter", missing, "a"}}) {
        const Result result = Run(args);
        EXPECT_EQ(result.status, 1) << args[0];
        EXPECT_EQ(result.out, "") << args[0];
        EXPECT_EQ(result.err,
                  "qdo: " + missing +
                      ": Не удалось открыть файл клиентов: Нет такого файла или папки.\n")
            << args[0];
    }
    EXPECT_EQ(Names(), std::set<std::string>{"a.qdo"});
}

// Only a file that is not there starts an empty table; one that cannot be opened is an error.
TEST_F(QdoTest, AddOnAnUnreachableFileIsRefused) {
    WriteBytes(Path("a.qdo"), ClientFile({}));
    // The path goes through a regular file as if it were a folder, so opening fails for another
    // reason than a missing file.
    const std::string inside = Path("a.qdo") + "/b.qdo";
    const Result result = Run({"add", inside, "1", "a", "b", "2", "3"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "qdo: " + inside +
                  ": Не удалось открыть файл клиентов: Часть пути не является папкой.\n");
    EXPECT_EQ(ReadBytes(Path("a.qdo")), ClientFile({}));
}

TEST_F(QdoTest, SaveThroughASymbolicLinkReplacesItsTarget) {
    fs::create_directory(Dir() / "real");
    WriteBytes(Dir() / "real" / "a.qdo", ClientFile({Record(5, "a", "", 0, 0)}));
    // The target is relative to the folder of the link, not to the one qdo runs in. Renaming a new
    // file over the link itself would turn it into a regular file and leave real/a.qdo as it was.
    fs::create_symlink("real/a.qdo", Dir() / "link.qdo");
    // Leads to a file that does not exist yet; add has to create it in real and keep the link.
    fs::create_symlink("real/new.qdo", Dir() / "dangling.qdo");

    EXPECT_EQ(Run({"add", Path("link.qdo"), "6", "b", "", "", ""}).status, 0);
    EXPECT_EQ(Run({"add", Path("dangling.qdo"), "7", "c", "", "", ""}).status, 0);

    // read_symlink fails on a regular file, so these two checks show that both links are still
    // links.
    EXPECT_EQ(fs::read_symlink(Dir() / "link.qdo"), "real/a.qdo");
    EXPECT_EQ(fs::read_symlink(Dir() / "dangling.qdo"), "real/new.qdo");
    EXPECT_EQ(ReadBytes(Dir() / "real" / "a.qdo"),
              ClientFile({Record(5, "a", "", 0, 0), Record(6, "b", "", 0, 0)}));
    EXPECT_EQ(ReadBytes(Dir() / "real" / "new.qdo"), ClientFile({Record(7, "c", "", 0, 0)}));
}

TEST_F(QdoTest, SaveKeepsThePermissionBits) {
    WriteBytes(Path("a.qdo"), ClientFile({Record(5, "a", "", 0, 0), Record(6, "b", "", 0, 0)}));
    // 0604 is not what a new file gets under common masks, such as 0644 under 022 or 0640 under
    // 027, so it can only have been carried over from the old file.
    fs::permissions(Path("a.qdo"), static_cast<fs::perms>(0604));
    EXPECT_EQ(Run({"delete", Path("a.qdo"), "5"}).status, 0);
    EXPECT_EQ(ReadBytes(Path("a.qdo")), ClientFile({Record(6, "b", "", 0, 0)}));
    EXPECT_EQ(fs::status(Path("a.qdo")).permissions(), static_cast<fs::perms>(0604));
}

// The process may write no file past 4096 bytes, so the temporary file's writing fails
// half-way (EFBIG), whoever runs the test.
TEST_F(QdoTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    std::vector<std::string> records;
    // Forty records of 144 bytes and the count of 4 make 5764 bytes, well past the limit. They run
    // from 40 down to 1, so a sort that went through would change the file.
    for (int i = 40; i > 0; --i) {
        records.push_back(Record(i, "name", "postal", i, i));
    }
    const std::string before = ClientFile(records);
    // Should the records ever fit in the limit, the write would succeed and the test would prove
    // nothing, so it stops here.
    ASSERT_GT(before.size(), 4096u);
    WriteBytes(Path("a.qdo"), before);
    const Result result =
        Run({"sort", Path("a.qdo"), "0"}, {.stdoutPath = "", .fileSizeLimit = 4096});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("qdo: " + Path("a.qdo") + ": Файл клиентов не сохранён", 0), 0u)
        << result.err;
    EXPECT_EQ(ReadBytes(Path("a.qdo")), before);
    // The partly written temporary file has to be gone as well.
    EXPECT_EQ(Names(), std::set<std::string>{"a.qdo"});
}

// A folder is refused for root as well, before anything is written.
TEST_F(QdoTest, AFolderOutputIsRefusedAndLeavesNoTemporary) {
    const std::string source = ClientFile({Record(5, "a", "", 0, 0)});
    WriteBytes(Path("a.qdo"), source);
    fs::create_directory(Dir() / "folder");
    // Something inside the folder, to show that the refusal leaves its contents alone.
    WriteBytes(Dir() / "folder" / "inside", "kept");
    const Result result = Run({"sort", Path("a.qdo"), "0", "-o", Path("folder")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "qdo: Файл «" + Path("folder") + "» не сохранён: это не обычный файл, а каталог.\n");
    EXPECT_EQ(ReadBytes(Dir() / "folder" / "inside"), "kept");
    EXPECT_EQ(Names(), (std::set<std::string>{"a.qdo", "folder"}));
}

TEST_F(QdoTest, NoFolderForTheNewFileIsReported) {
    // Here the folder itself is missing. The file counts as not there, so add goes on to create it
    // and fails at that step, with another message than for a file it cannot open.
    const Result result = Run({"add", Path("none/a.qdo"), "1", "a", "b", "2", "3"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("Не удалось создать файл клиентов"), std::string::npos) << result.err;
    EXPECT_EQ(Names(), std::set<std::string>{});
}

TEST_F(QdoTest, AReadOnlyFolderKeepsTheOldFile) {
    // Root is not bound by permission bits, so the save would succeed and the checks would fail.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    const std::string before = ClientFile({Record(5, "a", "", 0, 0)});
    WriteBytes(Path("a.qdo"), before);
    // Without write permission on the folder no file can be created or renamed in it. The save has
    // to fail even though a.qdo itself may be written.
    fs::permissions(Dir(), static_cast<fs::perms>(0555));
    const Result result = Run({"delete", Path("a.qdo"), "5"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(ReadBytes(Path("a.qdo")), before);
    EXPECT_EQ(Names(), std::set<std::string>{"a.qdo"});
}

TEST_F(QdoTest, AFullOutputIsAFailure) {
    // Two equal clients, so that duplicates also has something to print.
    WriteBytes(Path("a.qdo"), ClientFile({Record(5, "a", "", 0, 0), Record(5, "a", "", 0, 0)}));
    for (const std::vector<std::string>& args : {std::vector<std::string>{"list", Path("a.qdo")},
                                                 {"find", Path("a.qdo"), "5"},
                                                 {"filter", Path("a.qdo"), "a"},
                                                 {"duplicates", Path("a.qdo")}}) {
        // Every write to /dev/full fails for lack of space. Output this short may sit in a buffer
        // until the end, so the run has to notice a failed flush too, or it would report success
        // for a lost list.
        const Result result = Run(args, {.stdoutPath = "/dev/full"});
        EXPECT_EQ(result.status, 1) << args[0];
        EXPECT_NE(result.err.find("не удалось вывести"), std::string::npos) << result.err;
    }
}

} // namespace

// The CSV written by the export and what the import makes of CSV files.
TEST_F(QdoTest, ExportWritesCsvToAFileOrToStandardOutput) {
    // The postal details contain the separator and the second name contains quotes. Such fields
    // are put in quotes, with the quotes inside doubled, while the empty field stays bare.
    WriteBytes(Path("a.qdo"), ClientFile({Record(12, kIvanov, kLenina + "; 5", 100, 1999),
                                          Record(0, "say \"hi\"", "", 0, 0)}));
    const std::string header = "№ Клиента;ФИО Клиента;Почтовые реквизиты;Расчётный счёт;"
                               "Дата заключения договора\r\n";
    const std::string quoted = "12;Иванов И.И.;\"ул. Ленина 5; 5\";100;1999\r\n"
                               "0;\"say \"\"hi\"\"\";;0;0\r\n";
    EXPECT_EQ(Run({"export", Path("a.qdo"), Path("a.csv")}).status, 0);
    // The file begins with the UTF-8 byte order mark; the same export to standard output goes
    // without it.
    EXPECT_EQ(ReadBytes(Path("a.csv")), "\xEF\xBB\xBF" + header + quoted);
    const Result out = Run({"export", Path("a.qdo")});
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.out, header + quoted);
    const Result options =
        Run({"export", Path("a.qdo"), "--no-header", "--separator", "tab", "--encoding", "cp1251"});
    // The postal details stay in quotes although a tab now separates the fields and the semicolon
    // is plain text. The names are the bytes of the client file, since both are in Windows-1251.
    EXPECT_EQ(options.out, "12\t" + kIvanov + "\t\"" + kLenina + "; 5\"\t100\t1999\r\n" +
                               "0\t\"say \"\"hi\"\"\"\t\t0\t0\r\n");
    // An unsupported separator is wrong usage, status 2, while a missing source is a failed run,
    // status 1, which may not leave b.csv behind.
    EXPECT_EQ(Run({"export", Path("a.qdo"), "--separator", "|"}).status, 2);
    EXPECT_EQ(Run({"export", Path("missing.qdo"), Path("b.csv")}).status, 1);
    EXPECT_EQ(Names(), (std::set<std::string>{"a.csv", "a.qdo"}));
}

TEST_F(QdoTest, ImportIsAllOrNothingUnlessBadRowsAreSkipped) {
    const std::string before = ClientFile({Record(1, "x", "y", 2, 3)});
    WriteBytes(Path("a.qdo"), before);
    WriteBytes(Path("in.csv"), "number,fullName,postalDetails,account,contractDate\n"
                               "12,Иванов И.И.,ул. Ленина 5,100,1999\n"
                               "\n"
                               "x,a,b,1,2\n"
                               "7,a,b\n");
    // The line numbers are those of the CSV file: header and empty line are counted, so the bad
    // rows are 4 and 5.
    const std::string reasons = Path("in.csv") +
                                ":4: Номер клиента должен быть целым числом от 0 до 2147483647.\n" +
                                Path("in.csv") + ":5: 5 полей ожидалось, найдено 3\n";
    // Refused for an existing file and for a missing one; new.qdo may not be created for an import
    // that adds nothing.
    for (const std::string name : {"a.qdo", "new.qdo"}) {
        const Result refused = Run({"import", Path(name), Path("in.csv")});
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err, reasons + "Ничего не добавлено\n");
    }
    EXPECT_EQ(ReadBytes(Path("a.qdo")), before);
    EXPECT_EQ(Names(), (std::set<std::string>{"a.qdo", "in.csv"}));

    const Result skipped = Run({"import", Path("a.qdo"), Path("in.csv"), "--skip-bad"});
    EXPECT_EQ(skipped.status, 0);
    // The empty line is counted apart and is not among the bad rows. Of five lines one client is
    // added.
    EXPECT_EQ(skipped.err, reasons + "Пропущено пустых строк: 1\nДобавлено клиентов: 1\n");
    EXPECT_EQ(ReadBytes(Path("a.qdo")),
              ClientFile({Record(1, "x", "y", 2, 3), Record(12, kIvanov, kLenina, 100, 1999)}));
}

TEST_F(QdoTest, ImportFromStandardInputCreatesTheMissingFile) {
    WriteBytes(Path("in.csv"), Cp("12;Иванов И.И.;ул. Ленина 5;100;1999\r\n"));
    // The name - stands for standard input. The CSV has no header line, so its first row has to be
    // taken as a client.
    const Result result =
        RunWithInput({"import", Path("new.qdo"), "-", "--encoding", "cp1251"}, Path("in.csv"));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "Добавлено клиентов: 1\n");
    EXPECT_EQ(ReadBytes(Path("new.qdo")), ClientFile({Record(12, kIvanov, kLenina, 100, 1999)}));

    WriteBytes(Path("bad.csv"), "1;a;b;2;x\n");
    const Result bad =
        RunWithInput({"import", Path("other.qdo"), "-", "--skip-bad"}, Path("bad.csv"));
    // The one row is bad, so skipping leaves nothing to add. That is a failure, and the client
    // file is not created.
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "-:1: Дата заключения договора должна быть целым числом от 0 до "
                       "2147483647.\nНичего не добавлено\n");
    EXPECT_FALSE(fs::exists(Path("other.qdo")));
}

TEST_F(QdoTest, ImportWholeFileErrorsAddNothingEvenWhenSkipping) {
    // The header lacks the postal details. Errors like this concern the whole CSV and not a row,
    // so --skip-bad cannot pass over them.
    WriteBytes(Path("cols.csv"), "number;fullName;account;contractDate\n1;a;2;3\n");
    // Windows-1251 bytes that the case below declares to be UTF-8.
    WriteBytes(Path("cp.csv"), Cp("1;Иванов;b;2;3\n"));
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"import", Path("a.qdo"), Path("cols.csv"), "--skip-bad"},
         "qdo: " + Path("cols.csv") +
             ": В строке заголовка нет столбца «Почтовые реквизиты» (или «postalDetails»).\n"},
        {{"import", Path("a.qdo"), Path("cp.csv"), "--encoding", "utf-8", "--skip-bad"},
         "qdo: " + Path("cp.csv") + ": Файл не в кодировке UTF-8.\n"},
    };
    for (const Case& c : cases) {
        const Result result = Run(c.args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, c.err);
    }
    const Result missing = Run({"import", Path("a.qdo"), Path("none.csv")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("Не удалось прочитать файл CSV"), std::string::npos);
    EXPECT_EQ(Run({"import", Path("a.qdo"), Path("cp.csv"), "--header", "maybe"}).status, 2);
    // None of the runs above may have created a.qdo.
    EXPECT_EQ(Names(), (std::set<std::string>{"cols.csv", "cp.csv"}));
}

// Bytes past a text's zero are no part of it, a text that fills its field has no zero, and the
// numbers span their whole range: the export writes each client as a load of the file shows it.
TEST_F(QdoTest, ExportWritesEachRecordAsTheLoadedFileHoldsIt) {
    const std::string full(100, 'a');
    // The length 6 is given because a string built from the literal alone would end at the zero
    // byte. With 94 more letters the field has its 100 bytes, of which "b" is the text.
    const std::string junk = std::string("b\0junk", 6) + std::string(94, 'x');
    const std::string postal = std::string("p\0q", 3) + std::string(29, 'r');
    WriteBytes(Path("a.qdo"),
               ClientFile({Le32(INT_MIN) + full + postal + Le32(INT_MAX) + Le32(-1),
                           Le32(7) + junk + std::string(32, 'c') + Le32(0) + Le32(2016)}));
    const Result out = Run({"export", Path("a.qdo"), "--no-header"});
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.out, "-2147483648;" + full + ";p;2147483647;-1\r\n7;b;" + std::string(32, 'c') +
                           ";0;2016\r\n");
}

// A big file is written a block of clients at a time on several threads, in rounds: the CSV
// still holds every client once, in the file's order.
TEST_F(QdoTest, ExportOfManyClientsKeepsTheirOrder) {
    std::vector<std::string> records;
    std::string expected;
    // The names repeat every 977 clients and the lines differ in length, while the first field
    // counts up, so a block that is lost, doubled or out of place changes the text.
    for (int i = 0; i < 130000; ++i) {
        records.push_back(Record(i, "n" + std::to_string(i % 977), "", -i, i % 3));
        expected += std::to_string(i) + ";n" + std::to_string(i % 977) + ";;" + std::to_string(-i) +
                    ";" + std::to_string(i % 3) + "\r\n";
    }
    WriteBytes(Path("a.qdo"), ClientFile(records));
    ASSERT_EQ(Run({"export", Path("a.qdo"), Path("a.csv"), "--no-header"}).status, 0);
    // EXPECT_TRUE keeps a failure from printing 130000 lines twice.
    EXPECT_TRUE(ReadBytes(Path("a.csv")) == "\xEF\xBB\xBF" + expected);
}

TEST_F(QdoTest, ExportThenImportGivesTheSameClients) {
    // The fields hold a semicolon, a quote, a comma and a tab, so every separator tried below also
    // occurs inside a text and has to survive by quoting.
    const std::string clients = ClientFile(
        {Record(12, kIvanov, kLenina + ";\"", 100, 1999), Record(7, "a,b", "c\td", 0, 5)});
    WriteBytes(Path("a.qdo"), clients);
    for (const std::string encoding : {"utf-8-bom", "utf-8", "cp1251"}) {
        for (const std::string separator : {";", ",", "tab"}) {
            // Import adds to a file that exists, so without this the second round would find the
            // clients twice.
            std::filesystem::remove(Path("b.qdo"));
            ASSERT_EQ(Run({"export", Path("a.qdo"), Path("a.csv"), "--encoding", encoding,
                           "--separator", separator})
                          .status,
                      0);
            // No options are given: the import has to find out the encoding, the separator and the
            // header line by itself.
            const Result imported = Run({"import", Path("b.qdo"), Path("a.csv")});
            EXPECT_EQ(imported.status, 0) << encoding << separator << imported.err;
            // The whole file is compared, so the order, the numbers and the padding of the texts
            // have to come back as well.
            EXPECT_EQ(ReadBytes(Path("b.qdo")), clients) << encoding << separator;
        }
    }
}
