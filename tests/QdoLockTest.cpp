// SPDX-License-Identifier: GPL-3.0-or-later
// Several qdo runs, and other writers, on one client file at the same time.
#include "QdoTestSupport.h"

#include <gtest/gtest.h>

#include <sys/file.h>

#include <atomic>
#include <chrono>
#include <numeric>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The client numbers in qdo list output, in order.
std::vector<int> Numbers(const std::string& list) {
    // Takes the digits before the first tab, so "12\tn12\t\t0\t0" gives 12. A line that does not
    // start with a number makes std::stoi throw, which fails the test.
    std::vector<int> numbers;
    std::istringstream lines(list);
    std::string line;
    std::getline(lines, line); // the headings
    while (std::getline(lines, line)) {
        numbers.push_back(std::stoi(line.substr(0, line.find('\t'))));
    }
    return numbers;
}

// The fields match those AddArgs passes, so adding 2 to NumberedFile({1}) gives the bytes of
// NumberedFile({1, 2}).
std::string NumberedFile(const std::vector<int>& numbers) {
    std::vector<std::string> records;
    for (const int number : numbers) {
        records.push_back(Record(number, "n" + std::to_string(number), "", 0, 0));
    }
    return ClientFile(records);
}

std::vector<std::string> AddArgs(const std::string& file, int number) {
    return {"add", file, std::to_string(number), "n" + std::to_string(number), "", "0", "0"};
}

// An open descriptor with a flock on it, as another program would hold one.
class HeldLock {
public:
    // A flock belongs to the open file description, so it holds against qdo runs that open the
    // file themselves. O_CLOEXEC keeps a started program from inheriting the descriptor, which
    // would hold the lock past Release. LOCK_NB turns a lock taken by someone else into a failed
    // check instead of a hang.
    HeldLock(const std::string& path, int operation)
        : m_fd(open(path.c_str(), O_RDWR | O_CLOEXEC)) {
        EXPECT_GE(m_fd, 0) << path;
        EXPECT_EQ(flock(m_fd, operation | LOCK_NB), 0) << path;
    }
    ~HeldLock() { Release(); }
    // May be called early and again by the destructor. Setting m_fd to -1 keeps the second call
    // from closing a descriptor that has since been given the same number.
    void Release() {
        if (m_fd >= 0) {
            close(m_fd);
            m_fd = -1;
        }
    }

private:
    int m_fd;
};

class QdoLockTest : public QdoTest {
protected:
    // Starts every run at once and returns their exit statuses.
    std::vector<int> RunTogether(const std::vector<std::vector<std::string>>& runs) const {
        // All runs are started before the first is waited for, otherwise they would not overlap.
        // Their statuses come back in the order of the runs, whichever ends first.
        std::vector<pid_t> children;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            // Each run writes to files of its own, named by its index, so parallel runs do not
            // overwrite each other's output.
            const std::string io = (m_root / "io" / std::to_string(i)).string();
            children.push_back(Start(runs[i], io + ".out", io + ".err"));
        }
        std::vector<int> statuses;
        for (const pid_t child : children) {
            statuses.push_back(Finish(child));
        }
        return statuses;
    }

    std::string ErrPath() const { return (m_root / "io" / "err").string(); }

    std::vector<int> Listed(const std::string& file) const {
        const Result list = Run({"list", file});
        EXPECT_EQ(list.status, 0) << list.err;
        return Numbers(list.out);
    }

    // Replaces the file as a program saving it does: a new file renamed over the old one.
    void ReplaceAsAnotherWriter(const std::string& file, const std::string& bytes) const {
        // The new file has an inode of its own, so a flock on the old one does not cover it. Both
        // names are in one folder, which lets rename swap them in a single step.
        WriteBytes(file + ".new", bytes);
        ASSERT_EQ(rename((file + ".new").c_str(), file.c_str()), 0);
    }
};

// Drops order, which parallel runs do not fix, and also duplicates; tests that must notice a
// client written twice compare the sizes too.
std::set<int> AsSet(const std::vector<int>& numbers) {
    return {numbers.begin(), numbers.end()};
}

TEST_F(QdoLockTest, FortyParallelAddsAllLand) {
    WriteBytes(Path("a.qdo"), ClientFile({}));
    std::vector<std::vector<std::string>> runs;
    std::set<int> expected;
    for (int number = 1; number <= 40; ++number) {
        runs.push_back(AddArgs(Path("a.qdo"), number));
        expected.insert(number);
    }
    EXPECT_EQ(RunTogether(runs), std::vector<int>(40, 0));
    const std::vector<int> listed = Listed(Path("a.qdo"));
    EXPECT_EQ(listed.size(), 40u);
    EXPECT_EQ(AsSet(listed), expected);
    // No temporary or lock file may stay beside the client file.
    EXPECT_EQ(Names(), std::set<std::string>{"a.qdo"});
}

TEST_F(QdoLockTest, ParallelAddsAndDeletesLoseNothing) {
    std::vector<int> start;
    for (int number = 1; number <= 30; ++number) {
        start.push_back(number);
    }
    WriteBytes(Path("a.qdo"), NumberedFile(start));
    std::vector<std::vector<std::string>> runs;
    // Starts with 21 to 30, the clients no run deletes, and gains 101 to 120 below. A run that
    // saved a list loaded before another's save would bring back a deleted client or drop an added
    // one.
    std::set<int> expected(start.begin() + 20, start.end());
    for (int i = 1; i <= 20; ++i) {
        runs.push_back(AddArgs(Path("a.qdo"), 100 + i));
        runs.push_back({"delete", Path("a.qdo"), std::to_string(i)});
        expected.insert(100 + i);
    }
    EXPECT_EQ(RunTogether(runs), std::vector<int>(40, 0));
    const std::vector<int> listed = Listed(Path("a.qdo"));
    EXPECT_EQ(listed.size(), expected.size());
    EXPECT_EQ(AsSet(listed), expected);
}

TEST_F(QdoLockTest, RacingAddsOnAMissingFileBothLand) {
    // Either run may be the one that creates the file, and ten rounds give the race more chances
    // to go both ways. The order of the two clients is left open.
    for (int round = 0; round < 10; ++round) {
        const std::string file = Path("new" + std::to_string(round) + ".qdo");
        EXPECT_EQ(RunTogether({AddArgs(file, 1), AddArgs(file, 2)}), (std::vector<int>{0, 0}));
        EXPECT_EQ(AsSet(Listed(file)), (std::set<int>{1, 2})) << round;
    }
    EXPECT_EQ(Names().size(), 10u);
}

TEST_F(QdoLockTest, AFileHeldByAnotherProgramIsBusyWithoutWaiting) {
    const std::string file = Path("a.qdo");
    const std::string before = NumberedFile({5});
    WriteBytes(file, before);
    const std::string busy = "qdo: Файл «" + file + "» занят другой программой\n";
    struct Case {
        int held;
        std::vector<std::string> args;
        int status;
    };
    // A shared lock lets list and find through but stops the commands that write the file; an
    // exclusive lock stops readers as well. A sort with -o merely reads its source, so it is tried
    // under the exclusive lock.
    const Case cases[] = {
        {LOCK_EX, {"list", file}, 1},
        {LOCK_EX, {"find", file, "5"}, 1},
        {LOCK_EX, {"sort", file, "0", "-o", Path("b.qdo")}, 1},
        {LOCK_EX, AddArgs(file, 6), 1},
        {LOCK_SH, AddArgs(file, 6), 1},
        {LOCK_SH, {"delete", file, "5"}, 1},
        {LOCK_SH, {"sort", file, "1"}, 1},
        {LOCK_EX, {"convert", file, "2", "-o", Path("b.qdo")}, 1},
        {LOCK_SH, {"convert", file, "2"}, 1},
        {LOCK_SH, {"convert", file, "1"}, 1},
        {LOCK_SH, {"list", file}, 0},
        {LOCK_SH, {"find", file, "5"}, 0},
    };
    for (const Case& c : cases) {
        HeldLock held(file, c.held);
        // --wait goes before the command, as it is wrong usage after it; 0 means giving up at
        // once.
        std::vector<std::string> args = {"--wait", "0"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result result = Run(args);
        EXPECT_EQ(result.status, c.status) << c.args[0] << " " << c.held;
        EXPECT_EQ(result.err, c.status == 0 ? "" : busy) << c.args[0];
        if (c.status != 0) {
            EXPECT_EQ(result.out, "") << c.args[0];
        }
        // flock is advisory, so this plain read works while the lock is held.
        EXPECT_EQ(ReadBytes(file), before) << c.args[0];
        EXPECT_EQ(Names(), std::set<std::string>{"a.qdo"}) << c.args[0];
    }
}

TEST_F(QdoLockTest, AnOutputHeldByAnotherProgramIsBusy) {
    WriteBytes(Path("a.qdo"), NumberedFile({2, 1}));
    WriteBytes(Path("b.qdo"), NumberedFile({9}));
    // The source is free and the output alone is locked, so the message has to name b.qdo.
    HeldLock held(Path("b.qdo"), LOCK_SH);
    for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
             {"sort", Path("a.qdo"), "0"}, {"convert", Path("a.qdo"), "2"}}) {
        std::vector<std::string> args = {"--wait", "0"};
        args.insert(args.end(), command.begin(), command.end());
        args.insert(args.end(), {"-o", Path("b.qdo")});
        const Result result = Run(args);
        EXPECT_EQ(result.status, 1) << command[0];
        EXPECT_EQ(result.err, "qdo: Файл «" + Path("b.qdo") + "» занят другой программой\n");
        EXPECT_EQ(ReadBytes(Path("b.qdo")), NumberedFile({9})) << command[0];
    }
}

TEST_F(QdoLockTest, ACommandWaitsForTheLockUpToItsWait) {
    const std::string file = Path("a.qdo");
    WriteBytes(file, NumberedFile({1}));
    HeldLock held(file, LOCK_EX);
    const auto started = std::chrono::steady_clock::now();
    const Result gaveUp = Run({"--wait", "0.2", "delete", file, "1"});
    // Only the lower bound is checked, so a slow machine cannot fail the test.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 200ms);
    EXPECT_EQ(gaveUp.status, 1);
    EXPECT_EQ(gaveUp.err, "qdo: Файл «" + file + "» занят другой программой\n");

    std::vector<std::string> args = {"--wait", "5"};
    const std::vector<std::string> add2 = AddArgs(file, 2);
    args.insert(args.end(), add2.begin(), add2.end());
    const pid_t add = Start(args, (m_root / "io" / "out").string(), ErrPath());
    // Gives the add time to reach the lock. The release below has to come well within its 5
    // seconds, or it would give up too.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(ReadBytes(file), NumberedFile({1}));
    held.Release();
    EXPECT_EQ(Finish(add), 0) << ReadBytes(ErrPath());
    EXPECT_EQ(Listed(file), (std::vector<int>{1, 2}));
}

// Another writer saves while qdo waits on the old file, then holds the new one: qdo must wait
// for that one too and add to what it finally saved.
TEST_F(QdoLockTest, TheLockFollowsARenameByAnotherWriter) {
    const std::string file = Path("a.qdo");
    WriteBytes(file, NumberedFile({1}));
    HeldLock old(file, LOCK_EX);
    const pid_t add = Start(AddArgs(file, 2), (m_root / "io" / "out").string(), ErrPath());
    std::this_thread::sleep_for(200ms);
    ReplaceAsAnotherWriter(file, NumberedFile({1, 5}));
    // The path now leads to the second file. It has to be locked before the old lock goes, or the
    // add could slip in between the two.
    HeldLock current(file, LOCK_EX);
    old.Release();
    std::this_thread::sleep_for(300ms);
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child is still running, which here means still
    // waiting.
    EXPECT_EQ(waitpid(add, &status, WNOHANG), 0) << "qdo went on under another's lock";
    EXPECT_EQ(ReadBytes(file), NumberedFile({1, 5}));
    // Replaced once more while the second file is locked, so the add wakes with a lock on a file
    // that no longer has the name and has to turn to the third.
    ReplaceAsAnotherWriter(file, NumberedFile({1, 5, 7}));
    current.Release();
    EXPECT_EQ(Finish(add), 0) << ReadBytes(ErrPath());
    // Client 2 comes after 7 because it was added to the last saved list; {1, 2} or {1, 5, 2}
    // would mean that an outdated list was written back.
    EXPECT_EQ(Listed(file), (std::vector<int>{1, 5, 7, 2}));
}

// No file may grow past 147 bytes, one short of a file with one client; the message still fits.
TEST_F(QdoLockTest, AFailedAddRemovesTheFileItCreated) {
    const Result result =
        Run(AddArgs(Path("new.qdo"), 1), {.stdoutPath = "", .fileSizeLimit = 147});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("Файл клиентов не сохранён"), std::string::npos) << result.err;
    EXPECT_EQ(Names(), std::set<std::string>{});
}

TEST_F(QdoLockTest, AReaderDuringWritesSeesAWholeOldOrNewList) {
    const std::string file = Path("a.qdo");
    WriteBytes(file, ClientFile({}));
    std::atomic<bool> writing = true;
    std::vector<std::string> failures;
    // The writer collects its failures for the main thread, which reads them after join and so
    // needs no lock for the vector.
    std::thread writer([&] {
        for (int number = 1; number <= 100; ++number) {
            const Result result = Run(AddArgs(file, number), {}, "writer-");
            if (result.status != 0) {
                failures.push_back(result.err);
            }
        }
        writing = false;
    });
    int reads = 0;
    std::size_t longest = 0;
    while (writing) {
        const Result list = Run({"list", file}, {}, "reader-");
        EXPECT_EQ(list.status, 0) << list.err;
        std::vector<int> numbers = Numbers(list.out);
        std::vector<int> whole(numbers.size());
        // The clients are added in the order 1 to 100, so a whole list of n clients is 1 to n at
        // whatever moment it is read. A gap or a cut would show as a difference.
        std::iota(whole.begin(), whole.end(), 1);
        EXPECT_EQ(numbers, whole);
        // A later read may not show fewer clients than an earlier one.
        EXPECT_GE(numbers.size(), longest);
        longest = numbers.size();
        ++reads;
    }
    writer.join();
    EXPECT_EQ(failures, std::vector<std::string>{});
    // With fewer than two reads the test would have shown nothing about reading during writes.
    EXPECT_GT(reads, 1);
    EXPECT_EQ(Listed(file).size(), 100u);
}

} // namespace
