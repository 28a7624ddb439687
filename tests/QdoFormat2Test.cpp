// SPDX-License-Identifier: GPL-3.0-or-later
// qdo on format-2 client files, and between the two formats.
#include "QdoTestSupport.h"

#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>

namespace {

// The headings of a format-2 listing: the usual five columns and the БИК as the sixth. They depend
// on the file's format, not on whether a client has a БИК.
const std::string kHeadings6 = "№ Клиента\tФИО Клиента\tПочтовые реквизиты\tРасчётный счёт\t"
                               "Дата заключения договора\tБИК\n";
// 42 characters, over the 31 that format 1 has room for, so a client with this address needs
// format 2.
const std::string kAddress = "644043, г. Омск, ул. Фрунзе, д. 1, оф. 305";

// Looks at the first four bytes alone: neither the version nor the contents are checked, and an
// empty string gives false.
bool IsFormat2(const std::string& bytes) {
    return bytes.starts_with(std::string("QDO\xB2", 4));
}

TEST_F(QdoTest, AddOfRealRequisitesCreatesAFormat2FileAndListShowsSixColumns) {
    const std::string file = Path("new.qdo");
    // The account is typed in groups of four and the date year first. The listing below shows both
    // in one form: 40602810700000000025 and 05.06.2016.
    Result result = Run({"add", file, "1", "ООО Ромашка", kAddress, "4060 2810 7000 0000 0025",
                         "2016-06-05", "049805746"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(IsFormat2(ReadBytes(file)));
    // The БИК may be left off. An account of the wrong length is worth a warning only: the status
    // is 0 and the client is stored with 123.
    result = Run({"add", file, "2", "Иванов", "", "123", "2017"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "qdo: предупреждение: В расчётном счёте 3 цифры, а не 20.\n");
    // The last digit is 6 where the first client has 5, with the same БИК, so the control key no
    // longer agrees. That too is a warning, and the account is stored as typed.
    result = Run({"add", file, "3", "Петров", "", "40602810700000000026", "", "049805746"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "qdo: предупреждение: Контрольный ключ расчётного счёта не сходится с "
                          "БИК 049805746.\n");
    result = Run({"list", file});
    EXPECT_EQ(result.status, 0);
    // Values not given stay as empty columns, so each row keeps its five tabs; the second one ends
    // in a tab because its БИК is empty.
    EXPECT_EQ(result.out, kHeadings6 + "1\tООО Ромашка\t" + kAddress +
                              "\t40602810700000000025\t05.06.2016\t049805746\n"
                              "2\tИванов\t\t123\t2017\t\n"
                              "3\tПетров\t\t40602810700000000026\t\t049805746\n");
    result = Run({"find", file, "1"});
    EXPECT_EQ(result.out,
              "Результаты поиска:\n№ Клиента:1\nФИО:ООО Ромашка\nПочтовые реквизиты:" + kAddress +
                  "\nРасчётный счёт:40602810700000000025\nДата:05.06.2016\n"
                  "БИК:049805746\n");
    result = Run({"export", file, "--separator", "tab"});
    EXPECT_EQ(result.status, 0);
    // Six columns, the БИК last; how the export quotes and ends lines is its own affair.
    for (const std::string part :
         {"Дата заключения договора\tБИК", "\t40602810700000000025\t05.06.2016\t049805746",
          "\tИванов\t\t123\t2017\t", "\t40602810700000000026\t\t049805746"}) {
        EXPECT_NE(result.out.find(part), std::string::npos) << part << " in " << result.out;
    }
    // Both words must be found in the same client, each in whichever field has it. The first
    // client has Омск in its address, matched without regard to case, and 0498 in its БИК. The
    // third has that БИК but no such address and is left out.
    result = Run({"filter", file, "омск", "0498"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, kHeadings6 + "1\tООО Ромашка\t" + kAddress +
                              "\t40602810700000000025\t05.06.2016\t049805746\n");
}

TEST_F(QdoTest, AddOfAFittingClientToAMissingFileStaysFormat1) {
    // An empty sixth entry is no БИК and does not call for format 2. A new file gets format 2 only
    // when a value needs it.
    EXPECT_EQ(Run({"add", Path("a.qdo"), "1", "a", "b", "2", "2016", ""}).status, 0);
    EXPECT_EQ(ReadBytes(Path("a.qdo")), ClientFile({Record(1, "a", "b", 2, 2016)}));
}

// Entries that neither format takes, added to a missing or a format-1 file: where format 1
// objects to a value only format 2 takes, format 2's refusal names the field at fault; a value
// both refuse keeps format 1's message.
TEST_F(QdoTest, EntriesNeitherFormatTakesAreRefusedForTheFieldAtFault) {
    const std::string bik = "БИК должен состоять из 9 цифр.\n";
    struct Case {
        std::vector<std::string> entries;
        std::string message;
    };
    // In the first case only format 2 takes the account, in the second only format 2 takes the
    // date, so the blame falls on the БИК, which has 8 digits and then 1. In the third neither
    // format takes a two-digit year, so format 1's message stays.
    const Case cases[] = {
        {{"1", "a", "b", "40602810700000000025", "", "04980574"}, bik},
        {{"1", "a", "b", "", "05.06.2016", "1"}, bik},
        {{"1", "a", "b", "1", "05.06.16"},
         "Дата заключения договора должна быть целым числом от 0 до 2147483647.\n"},
    };
    const std::string format1 = ClientFile({Record(1, "x", "y", 2, 3)});
    WriteBytes(Path("f1.qdo"), format1);
    // Kept in another folder than the client files, so it does not appear in Names() at the end.
    const std::string csv = (m_root / "io" / "in.csv").string();
    // The same refusals are expected whether the file is missing or in format 1. The name new.qdo
    // must still be absent after them all.
    for (const std::string name : {"new.qdo", "f1.qdo"}) {
        for (const Case& c : cases) {
            std::vector<std::string> args = {"add", Path(name)};
            args.insert(args.end(), c.entries.begin(), c.entries.end());
            const Result result = Run(args);
            EXPECT_EQ(result.status, 1) << name;
            EXPECT_EQ(result.err, "Ошибка: " + c.message) << name;
            // The same entries as one CSV row, with the last separator cut off: the third case
            // gives 1;a;b;1;05.06.16. No entry holds a semicolon or a quote, so none needs
            // quoting.
            std::string row;
            for (const std::string& entry : c.entries) {
                row += entry + ";";
            }
            WriteBytes(csv, row.substr(0, row.size() - 1) + "\n");
            // Import words the fault as add does, but puts the CSV file and row before it in place
            // of the leading word.
            EXPECT_EQ(Run({"import", Path(name), csv}).err,
                      csv + ":1: " + c.message + "Ничего не добавлено\n")
                << name;
        }
    }
    // Into a format-1 file an account format 2 would only write differently stays refused.
    WriteBytes(csv, "1;a;b;4070 2810;\n");
    EXPECT_EQ(Run({"import", Path("f1.qdo"), csv}).err,
              csv + ":1: Расчётный счёт должен быть целым числом от 0 до 2147483647.\n"
                    "Ничего не добавлено\n");
    // Neither add nor import may touch the file when it refuses, down to the last byte.
    EXPECT_EQ(ReadBytes(Path("f1.qdo")), format1);
    EXPECT_EQ(Names(), std::set<std::string>{"f1.qdo"});
}

TEST_F(QdoTest, AddNeedingFormat2ToAFormat1FileNamesTheReasonAndTheConversion) {
    const std::string file = Path("a.qdo");
    const std::string before = ClientFile({Record(1, "x", "y", 2, 3)});
    WriteBytes(file, before);
    // The hint repeats the file as it was given, so the command in it can be run as printed.
    const std::string hint = "; перевести файл в формат 2: qdo convert " + file + " 2\n";
    struct Case {
        std::vector<std::string> entries;
        std::string reason;
    };
    // Each client breaks exactly one limit of format 1, so just one reason can be named. The name
    // has 100 letters where 99 fit; the others have a long address, a 20-digit account, a date
    // with day and month, and a БИК.
    const Case cases[] = {
        {{"2", std::string(100, 'a'), "", "", ""}, "ФИО длиннее 99 знаков"},
        {{"2", "a", kAddress, "", ""}, "почтовые реквизиты длиннее 31 знака"},
        {{"2", "a", "b", "40602810700000000025", ""}, "расчётный счёт больше 2147483647"},
        {{"2", "a", "b", "1", "05.06.2016"}, "дата заключения договора с днём и месяцем"},
        {{"2", "a", "b", "1", "2016", "049805746"}, "указан БИК"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"add", file};
        args.insert(args.end(), c.entries.begin(), c.entries.end());
        const Result result = Run(args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err,
                  "qdo: " + file + ": клиент не помещается в формат 1: " + c.reason + hint);
        // The file is not converted on its own: the user is told how, and the bytes stay as they
        // were.
        EXPECT_EQ(ReadBytes(file), before);
    }
    // Refused by both formats: the format-1 message, as before.
    const Result refused = Run({"add", file, "2", "a", "b", "1", "05.06.16"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err,
              "Ошибка: Дата заключения договора должна быть целым числом от 0 до 2147483647.\n");
    EXPECT_EQ(Names(), std::set<std::string>{"a.qdo"});
}

TEST_F(QdoTest, AddToAFormat2FileRefusesWithItsOwnMessages) {
    const std::string file = Path("a.qdo");
    // The date with a day makes the new file format 2, which the rest of the test relies on.
    ASSERT_EQ(Run({"add", file, "1", "a", "b", "", "05.06.2016"}).status, 0);
    const std::string before = ReadBytes(file);
    const Result result = Run({"add", file, "2", "a", "b", "", "05.06.16"});
    EXPECT_EQ(result.status, 1);
    // The same date that a format-1 file refuses as not a whole number is refused here in terms of
    // what format 2 takes: a year or a full date.
    EXPECT_EQ(result.err, "Ошибка: Дата заключения договора должна быть годом (2016) или датой "
                          "(05.06.2016).\n");
    EXPECT_EQ(ReadBytes(file), before);
}

TEST_F(QdoTest, ConvertBothWaysGivesBackTheFormat1FileByteForByte) {
    const std::string file = Path("a.qdo");
    // The account -1 and the date 0 are values that format 2 shows differently: after the
    // conversion they are listed as 4294967295 and as an empty date.
    const std::string before =
        ClientFile({Record(1, kIvanov, kLenina, -1, 0), Record(2, "b", "", 7, 2016)});
    WriteBytes(file, before);
    Result result = Run({"convert", file, "2"});
    EXPECT_EQ(result.status, 0);
    // A conversion that succeeds prints nothing on either stream.
    EXPECT_EQ(result.out + result.err, "");
    EXPECT_TRUE(IsFormat2(ReadBytes(file)));
    EXPECT_EQ(Run({"list", file}).out,
              kHeadings6 + "1\tИванов И.И.\tул. Ленина 5\t4294967295\t\t\n2\tb\t\t7\t2016\t\n");
    // Already format 2: nothing changes.
    const std::string format2 = ReadBytes(file);
    EXPECT_EQ(Run({"convert", file, "2"}).status, 0);
    EXPECT_EQ(ReadBytes(file), format2);
    // The account typed as 2^32 - 1 does not fit format 1 any more; with it gone, the rest does.
    result = Run({"convert", file, "1", "-o", Path("b.qdo")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "qdo: " + file + ":1: расчётный счёт больше 2147483647\n");
    // A refused conversion must not leave an output file, not even an empty one.
    EXPECT_FALSE(fs::exists(Path("b.qdo")));
    // Only the client with the large account stood in the way. The one left has account 7 and the
    // bare year 2016, and comes back as the same format-1 record it began as.
    ASSERT_EQ(Run({"delete", file, "1"}).status, 0);
    ASSERT_EQ(Run({"convert", file, "1", "-o", Path("b.qdo")}).status, 0);
    EXPECT_EQ(ReadBytes(Path("b.qdo")), ClientFile({Record(2, "b", "", 7, 2016)}));
    // With another file as the output, the source keeps its own format.
    EXPECT_TRUE(IsFormat2(ReadBytes(file)));
}

TEST_F(QdoTest, ConvertRefusalNamesTheFirstRowAndCountsTheOthers) {
    const std::string file = Path("a.qdo");
    // Format 2 takes years from 1 to 9999. 2016 fits; 20160, -1 and 10000 do not. The message
    // names row 2, the first at fault counted from one, and gives the remaining two as a number.
    const std::string before =
        ClientFile({Record(1, "a", "", 0, 2016), Record(2, "b", "", 0, 20160),
                    Record(3, "c", "", 0, -1), Record(4, "d", "", 0, 10000)});
    WriteBytes(file, before);
    const Result result = Run({"convert", file, "2"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "qdo: " + file +
                              ":2: дата заключения договора 20160 не год от 1 до 9999\n"
                              "qdo: ещё 2 клиента не помещаются\n");
    // One client that does not fit stops the whole conversion; the row that does fit is not
    // converted alone.
    EXPECT_EQ(ReadBytes(file), before);
}

TEST_F(QdoTest, ConvertWithAnOutputReadsUnderTheSharedLockAndWritesAlways) {
    const std::string file = Path("a.qdo");
    const std::string before = ClientFile({Record(1, "a", "", 0, 0)});
    WriteBytes(file, before);
    // Reading rights are enough for flock. The lock is held while the command runs, and with a
    // wait of 0 a command asking for the file exclusively would be refused.
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(fd, LOCK_SH | LOCK_NB), 0);
    // Already format 1, but the output is written all the same.
    EXPECT_EQ(Run({"--wait", "0", "convert", file, "1", "-o", Path("b.qdo")}).status, 0);
    close(fd);
    EXPECT_EQ(ReadBytes(Path("b.qdo")), before);
}

// OUT naming FILE by another name is FILE converted in place: already in that format, it is not
// written again, and a symbolic link to it stays one.
TEST_F(QdoTest, ConvertWithAnOutputNamingTheFileIsInPlace) {
    const std::string file = Path("a.qdo");
    const std::string before = ClientFile({Record(1, "a", "", 0, 2016)});
    WriteBytes(file, before);
    // The target is relative, so it is looked up in the link's own folder.
    fs::create_symlink("a.qdo", Dir() / "link.qdo");
    // stat follows links and sees the file itself. EXPECT is used because ASSERT returns without a
    // value, which a lambda returning the inode cannot do.
    const auto inode = [&] {
        struct stat info {};
        EXPECT_EQ(stat(file.c_str(), &info), 0);
        return info.st_ino;
    };
    // Taken before the first conversion. While it stays the same, no new file has been put in the
    // old one's place.
    const auto written = inode();
    // The extra dot makes another spelling of the same path, so comparing the two names as text
    // would not show that they are one file.
    EXPECT_EQ(Run({"convert", file, "1", "-o", (Dir() / "." / "a.qdo").string()}).status, 0);
    EXPECT_EQ(inode(), written);
    EXPECT_EQ(Run({"convert", Path("link.qdo"), "1", "-o", file}).status, 0);
    EXPECT_EQ(inode(), written);
    EXPECT_EQ(ReadBytes(file), before);
    // This time there is something to convert, and the output is named through the link. The file
    // behind it must change while the link remains a link, not become a regular file.
    EXPECT_EQ(Run({"convert", file, "2", "-o", Path("link.qdo")}).status, 0);
    EXPECT_TRUE(fs::is_symlink(Dir() / "link.qdo"));
    EXPECT_TRUE(IsFormat2(ReadBytes(file)));
    EXPECT_EQ(Names(), (std::set<std::string>{"a.qdo", "link.qdo"}));
}

TEST_F(QdoTest, ConvertAndSortUsage) {
    const std::string file = Path("a.qdo");
    const std::string before = ClientFile({Record(1, "a", "", 0, 0)});
    WriteBytes(file, before);
    // Wrong usage has status 2, apart from the 1 of a failure. In turn: no format given, an
    // unknown format, an unknown option, -o without a value, and a column that neither format has.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"convert", file},
                                               {"convert", file, "3"},
                                               {"convert", file, "2", "-x", "b"},
                                               {"convert", file, "2", "-o"},
                                               {"sort", file, "6"}}) {
        EXPECT_EQ(Run(args).status, 2) << args[1] << args.size();
    }
    // Column 5 is a valid number, but this file has no such column. It still counts as wrong
    // usage, with or without an output, and b.qdo must not appear.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"sort", file, "5"}, {"sort", file, "5", "-o", Path("b.qdo")}}) {
        const Result result = Run(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, "qdo: " + file + ": столбец 5 есть только в формате 2\n");
    }
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(Names(), std::set<std::string>{"a.qdo"});
}

TEST_F(QdoTest, SortAFormat2FileByItsRequisites) {
    const std::string file = Path("a.qdo");
    // Added one by one; the БИК of the first client makes the new file format 2 from the start.
    for (const std::vector<std::string>& client :
         std::vector<std::vector<std::string>>{{"1", "в", "", "100", "2016", "049805746"},
                                               {"2", "Б", "", "", "05.06.2016", ""},
                                               {"3", "а", "", "99", "", "000000001"}}) {
        std::vector<std::string> args = {"add", file};
        args.insert(args.end(), client.begin(), client.end());
        ASSERT_EQ(Run(args).status, 0);
    }
    // Sorts the file in place, lists it and joins the client numbers in the order found. The
    // numbers have one digit each, so "231" can be read only one way. Each call starts from the
    // order that the one before it left.
    const auto order = [&](const std::string& column) {
        EXPECT_EQ(Run({"sort", file, column}).status, 0);
        std::string numbers;
        std::istringstream lines(Run({"list", file}).out);
        std::string line;
        // The first line holds the headings and is dropped.
        std::getline(lines, line);
        while (std::getline(lines, line)) {
            numbers += line.substr(0, line.find('\t'));
        }
        return numbers;
    };
    // The empty account comes first, then 99, then 100. Compared as plain text, 100 would stand
    // before 99 and the result would be "213".
    EXPECT_EQ(order("3"), "231");
    // No date comes first, then the bare year 2016, then the day in that year.
    EXPECT_EQ(order("4"), "312");
    // The client without a БИК comes before 000000001, and that before 049805746.
    EXPECT_EQ(order("5"), "231");
    EXPECT_EQ(order("0"), "123");
}

TEST_F(QdoTest, ALaterVersionOrADamagedFormat2FileIsRefusedUntouched) {
    const std::string file = Path("a.qdo");
    ASSERT_EQ(Run({"add", file, "1", "a", "b", "", "05.06.2016"}).status, 0);
    std::string later = ReadBytes(file);
    later[8] = 2; // the version
    WriteBytes(file, later);
    Result result = Run({"list", file});
    EXPECT_EQ(result.status, 1);
    // The refusal speaks of the version, not of damage, although the byte was changed by hand.
    EXPECT_EQ(result.err, "qdo: " + file + ": Файл «" + file +
                              "» записан более новой версией Quendo (формат 2, версия 2) и не "
                              "может быть открыт этой версией.\n");
    // The version is put back first, so that the changed last byte is the only fault left.
    later[8] = 1;
    // Flipping one bit is sure to change the byte, whatever it was, and leaves the length alone.
    later.back() ^= 1;
    WriteBytes(file, later);
    // A sort that needs no table refuses with the load's words too, in place or not.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"add", file, "2", "a", "b", "", ""},
                                               {"sort", file, "3"},
                                               {"sort", file, "0", "-o", Path("b.qdo")}}) {
        result = Run(args);
        EXPECT_EQ(result.status, 1) << args[0] << args.size();
        EXPECT_EQ(result.err, "qdo: " + file +
                                  ": Файл клиентов повреждён: его содержимое не сходится с "
                                  "контрольной суммой.\n")
            << args[0] << args.size();
    }
    EXPECT_EQ(ReadBytes(file), later);
    // The refused sort must not have begun its output either.
    EXPECT_FALSE(fs::exists(Path("b.qdo")));
}

TEST_F(QdoTest, ImportIntoAFormat1FileRefusesRowsThatNeedFormat2) {
    const std::string file = Path("a.qdo");
    const std::string before = ClientFile({Record(1, "x", "y", 2, 3)});
    WriteBytes(file, before);
    const std::string csv = (m_root / "io" / "in.csv").string();
    // The first row fits format 1, the second has the long address, the third has a sixth field,
    // the БИК. The expected messages therefore name rows 2 and 3.
    WriteBytes(csv, "2;a;b;5;2016\n3;c;" + kAddress + ";6;2017\n4;e;f;7;2018;049805746\n");
    const std::string hint = ", нужен формат 2 (qdo convert " + file + " 2)\n";
    const std::string bad =
        csv + ":2: почтовые реквизиты длиннее 31 знака" + hint + csv + ":3: указан БИК" + hint;
    // Without --skip-bad it is all or nothing: the good first row is not added either, though both
    // bad rows are reported.
    Result result = Run({"import", file, csv});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, bad + "Ничего не добавлено\n");
    EXPECT_EQ(ReadBytes(file), before);
    // The same messages, but now the fitting row goes in and the status is 0. The file remains in
    // format 1: an import does not convert it.
    result = Run({"import", file, csv, "--skip-bad"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, bad + "Добавлено клиентов: 1\n");
    EXPECT_EQ(ReadBytes(file),
              ClientFile({Record(1, "x", "y", 2, 3), Record(2, "a", "b", 5, 2016)}));
}

TEST_F(QdoTest, ImportCreatesAFormat2FileWhenARowNeedsItAndWarnsAtEntry) {
    const std::string csv = (m_root / "io" / "in.csv").string();
    struct Case {
        std::string text;
        bool format2;
    };
    // The header decides which column is which: in the second case the БИК comes first and its
    // name is in mixed letter case. The last case fits format 1, so the new file must be format 1.
    const Case cases[] = {
        // Without a header a sixth field is the БИК.
        {"1;a;b;40602810700000000025;05.06.2016;049805746\n2;c;d;12;2016\n", true},
        {"БиК;number;fullName;postalDetails;account;contractDate\n"
         "049805746;1;a;b;40602810700000000025;2016-06-05\n;2;c;d;12;2016\n",
         true},
        {"number;fullName;postalDetails;account;contractDate;bik\n"
         "1;a;b;40602810700000000025;05.06.2016;049805746\n2;c;d;12;2016;\n",
         true},
        {"1;a;b;5;2016\n2;c;d;12;2016\n", false},
    };
    int i = 0;
    for (const Case& c : cases) {
        // A new name for each case, because an existing file would bring its own format along.
        const std::string file = Path("new" + std::to_string(i++) + ".qdo");
        WriteBytes(csv, c.text);
        const Result result = Run({"import", file, csv});
        EXPECT_EQ(result.status, 0) << c.text << result.err;
        EXPECT_EQ(IsFormat2(ReadBytes(file)), c.format2) << c.text;
        if (c.format2) {
            const std::string line = c.text.starts_with("1;") ? "2" : "3";
            EXPECT_EQ(result.err, "qdo: " + csv + ":" + line +
                                      ": предупреждение: В расчётном счёте 2 цифры, а не 20.\n"
                                      "Добавлено клиентов: 2\n")
                << c.text;
            const std::string listed = Run({"list", file}).out;
            // The same requisites must end up in the same columns whatever order the CSV file had
            // them in.
            EXPECT_NE(listed.find("\t40602810700000000025\t05.06.2016\t049805746\n"),
                      std::string::npos)
                << listed;
        }
    }
}

TEST_F(QdoTest, ImportIntoAFormat2FileChecksAsFormat2Does) {
    const std::string file = Path("a.qdo");
    // The full date makes this a format-2 file before the import, so its rules apply to the rows.
    ASSERT_EQ(Run({"add", file, "1", "a", "b", "", "05.06.2016"}).status, 0);
    const std::string csv = (m_root / "io" / "in.csv").string();
    // A two-digit year and 30 February are both refused as dates. The third row is good: its
    // account of five digits brings only a warning.
    WriteBytes(csv, "2;c;d;;05.06.16\n3;e;f;;2016-02-30\n4;g;h;00012;2016\n");
    const std::string date = "Дата заключения договора должна быть годом (2016) или датой "
                             "(05.06.2016).\n";
    const Result result = Run({"import", file, csv, "--skip-bad"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, csv + ":1: " + date + csv + ":2: " + date + "qdo: " + csv +
                              ":3: предупреждение: В расчётном счёте 5 цифр, а не 20.\n"
                              "Добавлено клиентов: 1\n");
    // The leading zeros of 00012 survive: a format-2 account is kept as its digits, not as a
    // number.
    EXPECT_EQ(Run({"list", file}).out,
              kHeadings6 + "1\ta\tb\t\t05.06.2016\t\n4\tg\th\t00012\t2016\t\n");
}

} // namespace
