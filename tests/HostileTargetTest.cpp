// SPDX-License-Identifier: GPL-3.0-or-later
// Client files and export targets that are not regular files, or are the file being exported:
// refused at once and left exactly as they were, or written through as the stream they are.
#include "QdoTestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The same client twice, as a client file and as the CSV line exported from it. The line has no
// byte order mark, which is added where an export is compared.
const std::string kOneClient = ClientFile({Record(5, "a", "b", 1, 2)});
const std::string kCsvOfOneClient = "5;a;b;1;2\r\n";

// A listening socket at path, as a program that takes data there would keep one.
class Listener {
public:
    // The socket is already listening when the constructor ends, so a program may connect before
    // Receive() gets to accept(): the connection waits in the queue.
    explicit Listener(const std::string& path) : m_fd(socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address starts zeroed and the copy stops one byte short of the array, so the path
        // always ends in a zero byte.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(listen(m_fd, 1), 0);
    }
    ~Listener() { close(m_fd); }
    // What the first connection sends, until it closes.
    std::thread Receive(std::string& received) const {
        // The thread uses both this object and the caller's string, so it must be joined before
        // either is gone and before the string is read.
        return std::thread([this, &received] {
            const int peer = accept(m_fd, nullptr, nullptr);
            char buffer[4096];
            // Reading ends at 0, when the sender closes, or at an error; a failed accept() skips
            // the loop.
            for (ssize_t got; peer >= 0 && (got = read(peer, buffer, sizeof buffer)) > 0;) {
                received.append(buffer, static_cast<std::size_t>(got));
            }
            close(peer);
        });
    }

private:
    int m_fd;
};

// One kind of thing that is not a regular file, with the way to make it at a path where nothing
// exists yet.
struct Node {
    const char* kind; // the word the messages use
    bool needsRoot;   // device nodes are made by root only
    std::function<void(const std::string&)> make;
};

// The nodes this user can make: devices only as root.
std::vector<Node> Nodes() {
    // The table is built once, but the user is checked on each call. Without root only the pipe,
    // the folder and the socket come back.
    static const std::vector<Node> nodes = {
        {"канал", false, [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0666), 0); }},
        {"каталог", false, [](const std::string& path) { fs::create_directory(path); }},
        {"сокет", false,
         [](const std::string& path) {
             // Bound and closed: the socket file stays.
             Listener{path};
         }},
        {"символьное устройство", true,
         [](const std::string& path) {
             ASSERT_EQ(mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
         }},
        {"блочное устройство", true,
         [](const std::string& path) {
             ASSERT_EQ(mknod(path.c_str(), S_IFBLK | 0600, makedev(7, 200)), 0);
         }},
    };
    std::vector<Node> made;
    for (const Node& node : nodes) {
        if (!node.needsRoot || geteuid() == 0) {
            made.push_back(node);
        }
    }
    return made;
}

class HostileTargetTest : public QdoTest {
protected:
    // Like Run, but a qdo that has not ended in a while is killed and counts as a failure: a
    // refused file is refused at once, never waited on.
    Result RunPromptly(const std::vector<std::string>& args) const {
        // Output and errors go to the io folder and not to the work folder, so they do not turn up
        // in the listings checked with Names().
        const std::string outPath = (m_root / "io" / "out").string();
        const std::string errPath = (m_root / "io" / "err").string();
        const pid_t child = Start(args, outPath, errPath);
        Result result;
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        // With WNOHANG the call returns 0 while the child is still running, so the loop can watch
        // the clock; a plain wait on a qdo stuck opening a pipe would hang the test itself.
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(child, SIGKILL);
                // The killed child is still waited for, so that it does not stay behind as a
                // zombie.
                waitpid(child, &status, 0);
                ADD_FAILURE() << "qdo " << args[0] << " " << args[1] << " did not end";
                return result;
            }
            std::this_thread::sleep_for(5ms);
        }
        // A qdo ended by a signal gives -1, which no exit status can equal.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = ReadBytes(outPath);
        result.err = ReadBytes(errPath);
        return result;
    }

    // Runs a bash command line in the work folder, with QDO naming the tool.
    int Shell(const std::string& line) const {
        // The system shell starts bash, because process substitution is not in every sh. The line
        // goes between single quotes, so it must hold none itself; $QDO is expanded by the inner
        // bash. Errors go to io/err unless the line redirects them.
        const std::string command = "cd '" + Dir().string() + "' && QDO='" + QDO_PATH +
                                    "' bash -c '" + line + "' 2>" +
                                    (m_root / "io" / "err").string();
        // This is a wait status and not an exit code, so callers compare it only with 0.
        return std::system(command.c_str());
    }
};

// What tells one file from another put in its place under the same name. The type is kept without
// the permission bits.
struct Identity {
    dev_t device;
    ino_t inode;
    mode_t type;
};

Identity IdentityOf(const std::string& path) {
    struct stat info {};
    // lstat() looks at the name itself, so a symbolic link put in place of the node would be seen
    // as a link and not as what it points to.
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return {info.st_dev, info.st_ino, static_cast<mode_t>(info.st_mode & S_IFMT)};
}

// A save that writes a new file and renames it over the target would give the path another inode,
// even if the kind and the contents looked alike.
void ExpectSame(const Identity& before, const std::string& path) {
    const Identity after = IdentityOf(path);
    EXPECT_EQ(after.inode, before.inode) << path << " was replaced";
    EXPECT_EQ(after.type, before.type) << path << " changed its kind";
}

TEST_F(HostileTargetTest, AClientFileThatIsNotARegularFileIsRefusedAtOnce) {
    // The other files named in the commands are real and valid, which leaves the node as the only
    // reason to fail.
    WriteBytes(Path("a.qdo"), kOneClient);
    WriteBytes(Path("in.csv"), kCsvOfOneClient);
    for (const Node& node : Nodes()) {
        SCOPED_TRACE(node.kind);
        const std::string path = Path("node");
        node.make(path);
        const Identity before = IdentityOf(path);
        const std::string opened = "qdo: «" + path + "» — не обычный файл, а " + node.kind +
                                   "; файл клиентов должен быть обычным файлом.\n";
        const std::string saved =
            "qdo: Файл «" + path + "» не сохранён: это не обычный файл, а " + node.kind + ".\n";
        // The first eight commands take the node as their client file and fail on opening it. The
        // last two read a.qdo properly and fail on saving, so they give the other message; --wait
        // 0 does not change it.
        const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
            {{"list", path}, opened},
            {{"find", path, "5"}, opened},
            {{"filter", path, "a"}, opened},
            {{"add", path, "1", "a", "b", "2", "3"}, opened},
            {{"delete", path, "5"}, opened},
            {{"sort", path, "0"}, opened},
            {{"export", path, Path("out.csv")}, opened},
            {{"import", path, Path("in.csv")}, opened},
            {{"sort", Path("a.qdo"), "0", "-o", path}, saved},
            {{"--wait", "0", "sort", Path("a.qdo"), "0", "-o", path}, saved},
        };
        for (const auto& [args, message] : cases) {
            const Result result = RunPromptly(args);
            EXPECT_EQ(result.status, 1) << args[0] << " " << args[1];
            EXPECT_EQ(result.err, message) << args[0] << " " << args[1];
            EXPECT_EQ(result.out, "");
            ExpectSame(before, path);
        }
        fs::remove(path);
        EXPECT_EQ(ReadBytes(Path("a.qdo")), kOneClient);
        // No out.csv and no temporary file may be left by any of the refused commands.
        EXPECT_EQ(Names(), (std::set<std::string>{"a.qdo", "in.csv"}));
    }
}

// Pipes, sockets and character devices take the CSV as a stream; a folder and a block device are
// refused. In both cases the node must still be the same one afterwards.
TEST_F(HostileTargetTest, ExportWritesThroughStreamsAndRefusesWhatItWouldReplace) {
    WriteBytes(Path("a.qdo"), kOneClient);
    for (const Node& node : Nodes()) {
        SCOPED_TRACE(node.kind);
        const std::string path = Path("node");
        node.make(path);
        const std::string kind = node.kind;
        std::string received;
        std::thread reader;
        std::optional<Listener> listener;
        if (kind == "канал") {
            // Opening a pipe to write waits for a reader, so the reading thread is started before
            // the export.
            reader = std::thread([&] { received = ReadBytes(path); });
        } else if (kind == "сокет") {
            // The node was made as a socket file that nobody listens on. It is removed, since
            // bind() fails on a name that exists, and a live listener takes its place.
            fs::remove(path);
            listener.emplace(path);
            reader = listener->Receive(received);
        }
        // Taken only now, because the socket has just been made anew and has another inode.
        const Identity before = IdentityOf(path);
        const Result result = RunPromptly({"export", Path("a.qdo"), path, "--no-header"});
        // The reader is joined before its text is looked at; until then the thread may still be
        // adding to it.
        if (reader.joinable()) {
            reader.join();
        }
        const bool stream = kind == "канал" || kind == "сокет" || kind == "символьное устройство";
        if (stream) {
            EXPECT_EQ(result.status, 0) << result.err;
            EXPECT_EQ(result.err, "");
        } else {
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.err, "qdo: " + path + ": Файл CSV «" + path +
                                      "» не записан: это не обычный файл, а " + kind + ".\n");
        }
        // A character device has no reader here, so only its status and messages are checked. For
        // the refused kinds nothing was read and the text must be empty.
        if (kind != "символьное устройство") {
            EXPECT_EQ(received, stream ? "\xEF\xBB\xBF" + kCsvOfOneClient : "");
        }
        ExpectSame(before, path);
        // The listener goes after its thread has been joined and before the name is removed for
        // the next node.
        listener.reset();
        fs::remove(path);
        EXPECT_EQ(Names(), std::set<std::string>{"a.qdo"});
    }
}

// The names of open descriptors are written through the descriptor the shell set up, so >>
// appends, and a process substitution reads what was exported.
TEST_F(HostileTargetTest, ExportToADescriptorNameWritesThroughIt) {
    WriteBytes(Path("a.qdo"), kOneClient);
    const std::string csv = "\xEF\xBB\xBF" + kCsvOfOneClient;
    // The >> cases must keep the "old" line and put the CSV after it, byte order mark included. In
    // the last two the shell's > empties the file first. "wait $!" holds the line until the cat of
    // the process substitution has ended; otherwise the file could be read half written.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"$QDO export a.qdo /dev/stdout --no-header >> out", "old\n" + csv},
        {"$QDO export a.qdo /dev/stderr --no-header 2>> out", "old\n" + csv},
        {"$QDO export a.qdo /dev/fd/7 --no-header 7>> out", "old\n" + csv},
        {"$QDO export a.qdo /proc/self/fd/7 --no-header 7>> out", "old\n" + csv},
        {"$QDO export a.qdo >(cat > out) --no-header; wait $!", csv},
        {"$QDO export a.qdo /dev/stdout --no-header | cat > out", csv},
    };
    for (const auto& [line, expected] : cases) {
        WriteBytes(Path("out"), "old\n");
        EXPECT_EQ(Shell(line), 0) << line << ": " << ReadBytes(m_root / "io" / "err");
        EXPECT_EQ(ReadBytes(Path("out")), expected) << line;
        // Writing through a descriptor leaves no temporary file in the work folder.
        EXPECT_EQ(Names(), (std::set<std::string>{"a.qdo", "out"})) << line;
    }
}

// Whatever name the target has, the export would truncate the clients it is reading.
TEST_F(HostileTargetTest, ExportOntoItsOwnSourceIsRefusedAndChangesNothing) {
    WriteBytes(Path("a.qdo"), kOneClient);
    fs::create_symlink("a.qdo", Dir() / "link.qdo");
    // Another spelling, a symbolic link and a descriptor all lead to the same file. The shell
    // opens it with >> or 7< because a plain > would empty it before qdo started. The message
    // names the target as it was given and not the file behind it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"$QDO export a.qdo a.qdo", "a.qdo"},
        {"$QDO export a.qdo ./a.qdo", "./a.qdo"},
        {"$QDO export link.qdo a.qdo", "a.qdo"},
        {"$QDO export a.qdo link.qdo", "link.qdo"},
        {"$QDO export a.qdo /dev/stdout >> a.qdo", "/dev/stdout"},
        {"$QDO export a.qdo /dev/fd/7 7< a.qdo", "/dev/fd/7"},
    };
    for (const auto& [line, target] : cases) {
        EXPECT_NE(Shell(line), 0) << line;
        EXPECT_EQ(ReadBytes(m_root / "io" / "err"),
                  "qdo: " + target + ": Файл CSV «" + target +
                      "» не записан: это и есть файл клиентов, который выгружается.\n")
            << line;
        EXPECT_EQ(ReadBytes(Path("a.qdo")), kOneClient) << line;
        // The link must still be a link: a save that replaced the name would have left a regular
        // file there.
        EXPECT_EQ(fs::read_symlink(Dir() / "link.qdo"), "a.qdo");
        EXPECT_EQ(Names(), (std::set<std::string>{"a.qdo", "link.qdo"})) << line;
    }
}

TEST_F(HostileTargetTest, AFileWithOtherHardLinksIsNotSavedOverButSavedAsAnotherName) {
    // The two counts need different Russian plural forms, "ссылки" after 2 and "ссылок" after 5.
    const std::vector<std::pair<int, std::string>> cases = {{2, "2 жёсткие ссылки"},
                                                            {5, "5 жёстких ссылок"}};
    for (const auto& [links, words] : cases) {
        WriteBytes(Path("a.qdo"), kOneClient);
        // The file's own name is the first link, so the loop makes one fewer: four more names for
        // a count of 5.
        for (int i = 1; i < links; ++i) {
            fs::create_hard_link(Path("a.qdo"), Path("link" + std::to_string(i)));
        }
        const Result result = Run({"delete", Path("a.qdo"), "5"});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "qdo: " + Path("a.qdo") + ": Файл «" + Path("a.qdo") +
                                  "» не сохранён: у него " + words +
                                  ", и сохранение разорвало бы их.\n");
        EXPECT_EQ(ReadBytes(Path("link1")), kOneClient);
        EXPECT_EQ(fs::hard_link_count(Path("a.qdo")), static_cast<std::uintmax_t>(links));
        // Saving under a new name breaks no links and is allowed. Sorting a single client changes
        // nothing, so the bytes must equal the source.
        EXPECT_EQ(Run({"sort", Path("a.qdo"), "0", "-o", Path("other.qdo")}).status, 0);
        EXPECT_EQ(ReadBytes(Path("other.qdo")), kOneClient);
        // The folder is emptied because the next case makes a.qdo and link1 again, and a hard link
        // cannot be made over an existing name.
        for (const auto& name : Names()) {
            fs::remove(Dir() / name);
        }
    }
}

} // namespace
