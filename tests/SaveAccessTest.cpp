// SPDX-License-Identifier: GPL-3.0-or-later
// Whose the saved file is: a save keeps the owner, group, mode and access-control list, so that
// whoever could read and write the old file can read and write the new one, or it refuses.
#include "QdoTestSupport.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/xattr.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string kOld = ClientFile({Record(5, "a", "", 0, 0), Record(6, "b", "", 0, 0)});
const std::string kNew = ClientFile({Record(6, "b", "", 0, 0)});
constexpr char kAccessAcl[] = "system.posix_acl_access";
constexpr char kDefaultAcl[] = "system.posix_acl_default";
// A user no database knows; an entry for it is kept like any other.
constexpr std::uint32_t kStranger = 61234;

// An access-control list as the system stores it: a version, then tag, permissions and id.
std::string Acl(const std::vector<std::array<std::uint32_t, 3>>& entries) {
    std::string acl = Le32(2);
    for (const auto& [tag, perm, id] : entries) {
        acl += static_cast<char>(tag);
        acl += '\0';
        acl += static_cast<char>(perm);
        acl += '\0';
        acl += Le32(static_cast<std::int32_t>(id));
    }
    return acl;
}

constexpr std::uint32_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10,
                        kOther = 0x20, kNoId = 0xFFFFFFFF;

std::optional<std::string> AclOf(const std::string& path, const char* name = kAccessAcl) {
    char buffer[1024];
    const ssize_t size = getxattr(path.c_str(), name, buffer, sizeof buffer);
    return size < 0 ? std::nullopt : std::optional<std::string>(std::string(buffer, size));
}

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

using SaveAccessTest = QdoTest;

TEST_F(SaveAccessTest, ASaveKeepsTheAccessControlListAndAddsNone) {
    const std::string acl = Acl({{kUserObj, 6, kNoId},
                                 {kUser, 6, kStranger},
                                 {kGroupObj, 4, kNoId},
                                 {kMask, 6, kNoId},
                                 {kOther, 0, kNoId}});
    WriteBytes(Path("a.qdo"), kOld);
    if (setxattr(Path("a.qdo").c_str(), kAccessAcl, acl.data(), acl.size(), 0) != 0) {
        GTEST_SKIP() << "no access-control lists here: " << std::strerror(errno);
    }
    ASSERT_EQ(Run({"delete", Path("a.qdo"), "5"}).status, 0);
    EXPECT_EQ(ReadBytes(Path("a.qdo")), kNew);
    EXPECT_EQ(AclOf(Path("a.qdo")), acl);
    EXPECT_EQ(ModeOf(Path("a.qdo")), 0660u);

    // A file without one stays without one, whatever the folder gives new files.
    WriteBytes(Path("b.qdo"), kOld);
    fs::permissions(Path("b.qdo"), static_cast<fs::perms>(0640));
    const std::string inherited = Acl({{kUserObj, 7, kNoId},
                                       {kUser, 7, kStranger},
                                       {kGroupObj, 7, kNoId},
                                       {kMask, 7, kNoId},
                                       {kOther, 7, kNoId}});
    ASSERT_EQ(setxattr(Dir().c_str(), kDefaultAcl, inherited.data(), inherited.size(), 0), 0);
    ASSERT_EQ(Run({"delete", Path("b.qdo"), "5"}).status, 0);
    EXPECT_EQ(ReadBytes(Path("b.qdo")), kNew);
    EXPECT_EQ(AclOf(Path("b.qdo")), std::nullopt);
    EXPECT_EQ(ModeOf(Path("b.qdo")), 0640u);
    EXPECT_EQ(Names(), (std::set<std::string>{"a.qdo", "b.qdo"}));
}

// Scratch users and a group, made for these tests and removed after them.
class SaveOwnerTest : public QdoTest {
protected:
    static void SetUpTestSuite() {
        if (geteuid() != 0) {
            return;
        }
        const std::string tag = std::to_string(getpid());
        s_office = "qdoof" + tag;
        s_others = "qdoot" + tag;
        s_made = Command("groupadd " + s_office) && Command("groupadd " + s_others);
        for (const char* name : {"alice", "bob", "carol", "dave"}) {
            const std::string user = std::string("qdo") + name + tag;
            const std::string groups = std::string(name) == "alice" ? "-g " + s_office
                                       : std::string(name) == "bob"
                                           ? "-g " + s_others + " -G " + s_office
                                           : "-g " + s_others;
            s_made = s_made && Command("useradd -M -N -s /usr/sbin/nologin " + groups + " " + user);
            s_users.push_back(user);
        }
    }

    static void TearDownTestSuite() {
        for (const std::string& user : s_users) {
            Command("userdel " + user);
        }
        for (const std::string& group : {s_office, s_others}) {
            if (!group.empty()) {
                Command("groupdel " + group);
            }
        }
        s_users.clear();
    }

    void SetUp() override {
        QdoTest::SetUp();
        if (geteuid() != 0) {
            GTEST_SKIP() << "scratch users need root";
        }
        if (!s_made) {
            GTEST_SKIP() << "useradd or groupadd could not make the scratch users";
        }
        fs::permissions(m_root, static_cast<fs::perms>(0755));
        fs::permissions(Dir(), static_cast<fs::perms>(0777));
        fs::permissions(m_root / "io", static_cast<fs::perms>(0777));
    }

    // useradd and friends wait for no lock: another one running now makes them fail, so each
    // is tried a few times.
    static bool Command(const std::string& line) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            if (std::system((line + " 2>/dev/null").c_str()) == 0) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return false;
    }

    static const passwd& User(const std::string& name) {
        const passwd* entry = getpwnam(("qdo" + name + std::to_string(getpid())).c_str());
        EXPECT_NE(entry, nullptr) << name;
        return *entry;
    }

    static gid_t Office() { return getgrnam(s_office.c_str())->gr_gid; }

    // qdo run as the user, with the user's groups.
    Result RunAs(const std::string& name, const std::vector<std::string>& args) const {
        const passwd& user = User(name);
        std::vector<std::string> words;
        std::vector<char*> argv = QdoArgv(words, args);
        const std::string errPath = (m_root / "io" / "err").string();
        const std::string login = user.pw_name;
        const pid_t child = fork();
        if (child == 0) {
            const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            if (err < 0 || dup2(err, 2) < 0 || initgroups(login.c_str(), user.pw_gid) != 0 ||
                setgid(user.pw_gid) != 0 || setuid(user.pw_uid) != 0) {
                _exit(127);
            }
            execv(argv[0], argv.data());
            _exit(127);
        }
        Result result;
        result.status = Finish(child);
        result.err = ReadBytes(errPath);
        return result;
    }

    void MakeFile(const std::string& owner, mode_t mode) const {
        WriteBytes(Path("a.qdo"), kOld);
        ASSERT_EQ(chown(Path("a.qdo").c_str(), User(owner).pw_uid, Office()), 0);
        ASSERT_EQ(chmod(Path("a.qdo").c_str(), mode), 0);
    }

    struct stat Stat() const {
        struct stat info {};
        EXPECT_EQ(stat(Path("a.qdo").c_str(), &info), 0);
        return info;
    }

    static inline std::string s_office;
    static inline std::string s_others;
    static inline std::vector<std::string> s_users;
    static inline bool s_made = false;
};

// The office's case: a member of the group adds a client to the owner's file, and the owner
// can still write it.
TEST_F(SaveOwnerTest, AGroupMembersSaveKeepsTheGroupSoTheOwnerStillWrites) {
    MakeFile("alice", 0660);
    const Result result = RunAs("bob", {"delete", Path("a.qdo"), "5"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ReadBytes(Path("a.qdo")), kNew);
    EXPECT_EQ(Stat().st_uid, User("bob").pw_uid);
    EXPECT_EQ(Stat().st_gid, Office());
    EXPECT_EQ(Stat().st_mode & 07777, 0660u);
    EXPECT_EQ(RunAs("alice", {"add", Path("a.qdo"), "7", "c", "", "0", "0"}).status, 0);
    EXPECT_EQ(Names(), std::set<std::string>{"a.qdo"});
}

// Root gives the new file its owner back, and the list stays as it was.
TEST_F(SaveOwnerTest, RootsSaveKeepsOwnerGroupAndAccessControlList) {
    MakeFile("alice", 0640);
    const std::string acl = Acl({{kUserObj, 6, kNoId},
                                 {kUser, 6, User("carol").pw_uid},
                                 {kGroupObj, 4, kNoId},
                                 {kMask, 6, kNoId},
                                 {kOther, 0, kNoId}});
    if (setxattr(Path("a.qdo").c_str(), kAccessAcl, acl.data(), acl.size(), 0) != 0) {
        GTEST_SKIP() << "no access-control lists here";
    }
    ASSERT_EQ(Run({"delete", Path("a.qdo"), "5"}).status, 0);
    EXPECT_EQ(Stat().st_uid, User("alice").pw_uid);
    EXPECT_EQ(Stat().st_gid, Office());
    EXPECT_EQ(AclOf(Path("a.qdo")), acl);
    // The named user of the list reads the saved file, and one who is not named does not.
    EXPECT_EQ(RunAs("carol", {"list", Path("a.qdo")}).status, 0);
    EXPECT_EQ(RunAs("dave", {"list", Path("a.qdo")}).status, 1);
}

// A save that would lock someone out changes nothing.
TEST_F(SaveOwnerTest, ASaveThatWouldLockSomeoneOutIsRefused) {
    struct Case {
        const char* saver;
        const char* owner;
        mode_t mode;
        const char* became; // the owner and group the new file would have had
    };
    // dave, the owner, is not in the group that would be left to him; carol cannot give the new
    // file the group whose members may write it.
    const Case cases[] = {{"bob", "dave", 0660, "bob:office"},
                          {"carol", "alice", 0664, "carol:others"}};
    for (const Case& refused : cases) {
        SCOPED_TRACE(refused.saver);
        MakeFile(refused.owner, refused.mode);
        const struct stat before = Stat();
        std::string became = refused.became;
        became.replace(became.find(':') + 1, std::string::npos,
                       became.ends_with("office") ? s_office : s_others);
        became.replace(0, became.find(':'), User(refused.saver).pw_name);
        const Result result = RunAs(refused.saver, {"delete", Path("a.qdo"), "5"});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "qdo: " + Path("a.qdo") + ": Файл «" + Path("a.qdo") +
                                  "» не сохранён: у нового файла не было бы прежних владельца и "
                                  "группы (владелец и группа были бы " +
                                  became + " вместо " + User(refused.owner).pw_name + ":" +
                                  s_office + ").\n");
        EXPECT_EQ(ReadBytes(Path("a.qdo")), kOld);
        EXPECT_EQ(Stat().st_ino, before.st_ino);
        EXPECT_EQ(Stat().st_uid, before.st_uid);
        EXPECT_EQ(Names(), std::set<std::string>{"a.qdo"});
    }
}

} // namespace
