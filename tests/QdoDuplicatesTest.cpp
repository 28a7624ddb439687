// SPDX-License-Identifier: GPL-3.0-or-later
// qdo duplicates and qdo merge-identical through the real binary.
#include "QdoTestSupport.h"

#include <gtest/gtest.h>

#include <sys/file.h>

#include <set>
#include <string>
#include <vector>

namespace {

// "Петров Иван", "иван  ПЕТРОВ", "Петров Иванн" and "Тверь" in Windows-1251.
const std::string kPetrov = "\xCF\xE5\xF2\xF0\xEE\xE2 \xC8\xE2\xE0\xED";
// The words of kPetrov swapped, in other letter case and with two spaces between them. The name
// lane still expects the two in one group, while the similar lane does not list this one.
const std::string kPetrovTurned = "\xE8\xE2\xE0\xED  \xCF\xC5\xD2\xD0\xCE\xC2";
// One letter more than kPetrov at the end: enough to keep it out of the name lane's group, near
// enough for the similar lane.
const std::string kPetrovTypo = "\xCF\xE5\xF2\xF0\xEE\xE2 \xC8\xE2\xE0\xED\xED";
const std::string kTver = "\xD2\xE2\xE5\xF0\xFC";

// The summary expected on standard error, so that standard output holds nothing but the table. It
// is expected for no groups too, as Counted(0, 0).
std::string Counted(int groups, int clients) {
    return "Найдено групп: " + std::to_string(groups) +
           ", клиентов в них: " + std::to_string(clients) + "\n";
}

class QdoDuplicatesTest : public QdoTest {
protected:
    void SetUp() override {
        QdoTest::SetUp();
        WriteBytes(Path("a.qdo"), kClients);
    }

    // Rows count from zero here. Rows 0 and 2 share number 1, rows 1 and 5 a name, rows 1 and 4
    // account 100. Rows 3 and 5 both have account 0, yet the account lane expects no group of
    // them. Changing one record can therefore change the expectation of several lanes.
    const std::string kClients = ClientFile({
        Record(1, kPetrov, kTver, 500, 2000),
        Record(2, kIvanov, kLenina, 100, 2001),
        Record(1, kPetrovTurned, "", 7, 2002),
        Record(3, kPetrovTypo, kTver, 0, 2003),
        Record(4, "a\tb", "", 100, 2004),
        Record(5, kIvanov, "", 0, 2005),
    });
    const std::string kRow0 = "1\tПетров Иван\tТверь\t500\t2000\n";
    const std::string kRow1 = "2\tИванов И.И.\tул. Ленина 5\t100\t2001\n";
    const std::string kRow2 = "1\tиван  ПЕТРОВ\t\t7\t2002\n";
    const std::string kRow3 = "3\tПетров Иванн\tТверь\t0\t2003\n";
    // The tab inside the name is printed as a backslash and a t, so it cannot pass for a column
    // break.
    const std::string kRow4 = "4\ta\\tb\t\t100\t2004\n";
    const std::string kRow5 = "5\tИванов И.И.\t\t0\t2005\n";
};

TEST_F(QdoDuplicatesTest, EachLanePrintsItsGroupsAsListDoes) {
    struct Case {
        std::vector<std::string> by;
        std::string out;
        std::string err;
    };
    // The headings come once, an empty line parts two groups, and groups follow the order of their
    // first rows: row 0's group stands before row 1's. Two groups of two clients give Counted(2,
    // 4).
    const Case cases[] = {
        {{}, kHeadings + kRow0 + kRow2 + "\n" + kRow1 + kRow5, Counted(2, 4)},
        {{"--by", "name"}, kHeadings + kRow0 + kRow2 + "\n" + kRow1 + kRow5, Counted(2, 4)},
        {{"--by", "number"}, kHeadings + kRow0 + kRow2, Counted(1, 2)},
        {{"--by", "account"}, kHeadings + kRow1 + kRow4, Counted(1, 2)},
        {{"--by", "similar"}, kHeadings + kRow0 + kRow3, Counted(1, 2)},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"duplicates", Path("a.qdo")};
        args.insert(args.end(), c.by.begin(), c.by.end());
        const Result result = Run(args);
        const std::string shown = c.by.empty() ? "default" : c.by[1];
        EXPECT_EQ(result.status, 0) << shown;
        EXPECT_EQ(result.out, c.out) << shown;
        EXPECT_EQ(result.err, c.err) << shown;
    }
    // Looking for duplicates must neither change the file nor leave another one beside it.
    EXPECT_EQ(ReadBytes(Path("a.qdo")), kClients);
    EXPECT_EQ(Names(), std::set<std::string>{"a.qdo"});
}

TEST_F(QdoDuplicatesTest, NoGroupIsStatusOneWithNothingPrinted) {
    // Both clients have account 5, so the account lane is not tried on this file; names and
    // numbers differ.
    WriteBytes(Path("b.qdo"),
               ClientFile({Record(1, kPetrov, kTver, 5, 1), Record(2, kIvanov, "", 5, 1)}));
    // A file of no bytes counts as an empty table, not as a damaged one: the summary is expected,
    // not an error.
    WriteBytes(Path("empty.qdo"), "");
    for (const auto& [file, by] : {std::pair{"b.qdo", "name"},
                                   {"b.qdo", "similar"},
                                   {"b.qdo", "number"},
                                   {"empty.qdo", "account"}}) {
        const Result result = Run({"duplicates", Path(file), "--by", by});
        EXPECT_EQ(result.status, 1) << file << by;
        EXPECT_EQ(result.out, "") << file << by;
        EXPECT_EQ(result.err, Counted(0, 0)) << file << by;
    }
}

TEST_F(QdoDuplicatesTest, AMissingOrDamagedFileIsAFailure) {
    WriteBytes(Path("bad.qdo"), "\x01");
    for (const std::string command : {"duplicates", "merge-identical"}) {
        for (const std::string& file : {Path("none.qdo"), Path("bad.qdo")}) {
            const Result result = Run({command, file});
            EXPECT_EQ(result.status, 1) << command << file;
            EXPECT_EQ(result.out, "") << command << file;
            // rfind with position 0 tests for a prefix; the reason after the file's name is left
            // open.
            EXPECT_EQ(result.err.rfind("qdo: " + file + ": ", 0), 0u) << result.err;
        }
    }
    // The failed commands must not have created none.qdo.
    EXPECT_EQ(Names(), (std::set<std::string>{"a.qdo", "bad.qdo"}));
    EXPECT_EQ(ReadBytes(Path("bad.qdo")), "\x01");
}

TEST_F(QdoDuplicatesTest, MergeIdenticalKeepsTheFirstOfEachIdenticalGroup) {
    const std::string a = Record(1, kPetrov, kTver, 500, 2000);
    const std::string b = Record(2, kIvanov, kLenina, 100, 2001);
    const std::string bLater = Record(2, kIvanov, kLenina, 100, 2002);
    // Seven records: a stands three times and b twice, which makes 2 + 1 = 3 removals. bLater
    // differs from b in the last field alone and stays. The survivors keep the order of their
    // first appearance.
    WriteBytes(Path("b.qdo"), ClientFile({a, b, a, bLater, b, a, Record(3, "", "", 0, 0)}));
    const Result result = Run({"merge-identical", Path("b.qdo")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "Удалено повторов: 3\n");
    EXPECT_EQ(ReadBytes(Path("b.qdo")), ClientFile({a, b, bLater, Record(3, "", "", 0, 0)}));
    EXPECT_EQ(Names(), (std::set<std::string>{"a.qdo", "b.qdo"}));
}

// Nothing to remove: the very same file stays, not a copy saved over it.
TEST_F(QdoDuplicatesTest, MergeIdenticalWithNothingToRemoveDoesNotRewrite) {
    struct stat before {};
    ASSERT_EQ(stat(Path("a.qdo").c_str(), &before), 0);
    const Result result = Run({"merge-identical", Path("a.qdo")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "Удалено повторов: 0\n");
    struct stat after {};
    ASSERT_EQ(stat(Path("a.qdo").c_str(), &after), 0);
    // A save that put a new file in the old one's place would show as another inode number, even
    // with equal bytes.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(ReadBytes(Path("a.qdo")), kClients);
}

TEST_F(QdoDuplicatesTest, DuplicatesShareTheLockAndMergeIdenticalHoldsItAlone) {
    const std::string file = Path("a.qdo");
    WriteBytes(file,
               ClientFile({Record(1, kPetrov, kTver, 5, 1), Record(1, kPetrov, kTver, 5, 1)}));
    const std::string before = ReadBytes(file);
    const std::string busy = "qdo: Файл «" + file + "» занят другой программой\n";
    struct Case {
        int held;
        std::string command;
        int status;
    };
    // A shared lock held elsewhere lets the reading command through but stops the writing one; an
    // exclusive lock stops the reader as well.
    for (const Case& c : {Case{LOCK_SH, "duplicates", 0}, Case{LOCK_EX, "duplicates", 1},
                          Case{LOCK_SH, "merge-identical", 1}}) {
        // flock belongs to this opening of the file, so it conflicts with the command's own.
        // O_CLOEXEC keeps the descriptor out of the started program, so the close below really
        // ends the lock.
        const int fd = open(file.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(flock(fd, c.held | LOCK_NB), 0);
        const Result result = Run({"--wait", "0", c.command, file});
        // Released before the checks, so that the next round can take its own lock.
        close(fd);
        EXPECT_EQ(result.status, c.status) << c.command << c.held;
        EXPECT_EQ(result.err, c.status == 0 ? Counted(1, 2) : busy) << c.command << c.held;
        EXPECT_EQ(ReadBytes(file), before) << c.command;
    }
    // With no lock held the same command succeeds, so it was the lock alone that stopped it above.
    EXPECT_EQ(Run({"--wait", "0", "merge-identical", file}).err, "Удалено повторов: 1\n");
}

} // namespace
