// SPDX-License-Identifier: GPL-3.0-or-later
// Saves killed at every moment, saves running side by side, and whose the saved file is.
#include "QdoTestSupport.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/xattr.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The save stops itself at a chosen moment only in builds with the test hooks.
#ifdef QUENDO_TEST_HOOKS

const std::string kOld = ClientFile({Record(5, "a", "", 0, 0)});
const std::string kNew = ClientFile({Record(5, "a", "", 0, 0), Record(6, "b", "", 0, 0)});
const std::vector<std::string> kAddSix = {"6", "b", "", "0", "0"};

class HostileSaveTest : public QdoTest {
protected:
    // Starts qdo with the environment variables set; it inherits them, the test keeps its own.
    pid_t StartWith(const std::vector<std::pair<const char*, std::string>>& variables,
                    const std::vector<std::string>& args, const std::string& name) const {
        for (const auto& [variable, value] : variables) {
            setenv(variable, value.c_str(), 1);
        }
        const pid_t child = Start(args, (m_root / "io" / (name + "out")).string(),
                                  (m_root / "io" / (name + "err")).string());
        for (const auto& [variable, value] : variables) {
            unsetenv(variable);
        }
        return child;
    }

    // Whether the started qdo stopped itself (at the moment asked for) rather than ending.
    static bool Stopped(pid_t child) {
        int status = 0;
        return waitpid(child, &status, WUNTRACED) == child && WIFSTOPPED(status);
    }

    static void Kill(pid_t child) {
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
    }
};

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The moments of a save, as records/SaveTemp.h numbers them: before the rename the old file
// stays, after it the new one is whole; a temporary file is left only from where it has a name.
struct Moment {
    int stop;
    const char* what;
    bool replaced;     // the target holds the new file once the save is killed here
    bool namedUnnamed; // a temporary file is left here when it was made unnamed
};

constexpr Moment kMoments[] = {
    {1, "target checked", false, false},         {2, "leftovers removed", false, false},
    {3, "temporary file made", false, false},    {4, "owner and mode given", false, false},
    {5, "first bytes written", false, false},    {6, "all bytes written", false, false},
    {7, "flushed to disk", false, false},        {8, "temporary file named", false, true},
    {9, "renamed over the target", true, false}, {10, "folder flushed", true, false},
};

TEST_F(HostileSaveTest, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewFileAndTheNextSaveCleansUp) {
    for (const bool unnamed : {true, false}) {
        for (const Moment& moment : kMoments) {
            SCOPED_TRACE(std::string(moment.what) + (unnamed ? ", unnamed" : ", named"));
            WriteBytes(Path("a.qdo"), kOld);
            std::vector<std::pair<const char*, std::string>> variables = {
                {"QUENDO_SAVE_STOP", std::to_string(moment.stop)}};
            if (!unnamed) {
                variables.emplace_back("QUENDO_SAVE_NO_TMPFILE", "1");
            }
            const pid_t child = StartWith(variables, With({"add", Path("a.qdo")}, kAddSix), "");
            ASSERT_TRUE(Stopped(child));
            Kill(child);
            EXPECT_EQ(ReadBytes(Path("a.qdo")), moment.replaced ? kNew : kOld);
            const bool left = unnamed ? moment.namedUnnamed : moment.stop >= 3 && moment.stop <= 8;
            EXPECT_EQ(Names().size(), left ? 2u : 1u);

            // The next save, of either kind, takes the leftover away and saves.
            const Result next = Run({"delete", Path("a.qdo"), "6"});
            EXPECT_EQ(next.status, moment.replaced ? 0 : 1) << next.err;
            EXPECT_EQ(ReadBytes(Path("a.qdo")), kOld);
            if (!moment.replaced) {
                EXPECT_EQ(Run(With({"add", Path("a.qdo")}, kAddSix)).status, 0);
            }
            EXPECT_EQ(Names(), std::set<std::string>{"a.qdo"});
            fs::remove(Path("a.qdo"));
        }
    }
}

// A save that is still running holds its named temporary file: the other save leaves it, and
// the first one then completes.
TEST_F(HostileSaveTest, ASaveLeavesTheTemporaryFileOfARunningSave) {
    WriteBytes(Path("a.qdo"), kOld);
    WriteBytes(Path("b.qdo"), kNew);
    const std::string out = Path("out.csv");
    const pid_t first = StartWith({{"QUENDO_SAVE_STOP", "8"}},
                                  {"export", Path("a.qdo"), out, "--no-header"}, "first");
    ASSERT_TRUE(Stopped(first));
    EXPECT_EQ(Names().size(), 3u);
    EXPECT_EQ(Run({"export", Path("b.qdo"), out, "--no-header"}).status, 0);
    EXPECT_EQ(ReadBytes(out), "\xEF\xBB\xBF"
                              "5;a;;0;0\r\n6;b;;0;0\r\n");
    EXPECT_EQ(Names().size(), 4u);

    kill(first, SIGCONT);
    EXPECT_EQ(Finish(first), 0) << ReadBytes(m_root / "io" / "firsterr");
    EXPECT_EQ(ReadBytes(out), "\xEF\xBB\xBF"
                              "5;a;;0;0\r\n");
    EXPECT_EQ(Names(), (std::set<std::string>{"a.qdo", "b.qdo", "out.csv"}));
}

// What was put at the target while the temporary file was written is not replaced either.
TEST_F(HostileSaveTest, ATargetThatBecameAFolderIsNotReplaced) {
    WriteBytes(Path("a.qdo"), kOld);
    const std::string out = Path("out.csv");
    WriteBytes(out, "old");
    const pid_t child = StartWith({{"QUENDO_SAVE_STOP", "8"}}, {"export", Path("a.qdo"), out}, "");
    ASSERT_TRUE(Stopped(child));
    fs::remove(out);
    fs::create_directory(out);
    kill(child, SIGCONT);
    EXPECT_EQ(Finish(child), 1);
    EXPECT_EQ(ReadBytes(m_root / "io" / "err"),
              "qdo: " + out + ": Файл CSV «" + out +
                  "» не записан: это не обычный файл, а каталог.\n");
    EXPECT_TRUE(fs::is_directory(out));
    EXPECT_EQ(Names(), (std::set<std::string>{"a.qdo", "out.csv"}));
}

#endif

} // namespace
