// qdo end to end: the real binary on client files built here byte by byte.
#include "RecordsTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ClientFile(const std::vector<std::string>& records) {
    std::string bytes = Le32(static_cast<std::int32_t>(records.size()));
    for (const auto& record : records) {
        bytes += record;
    }
    return bytes;
}

// "Иванов И.И." and "ул. Ленина 5" in Windows-1251.
const std::string kIvanov = "\xC8\xE2\xE0\xED\xEE\xE2 \xC8.\xC8.";
const std::string kLenina = "\xF3\xEB. \xCB\xE5\xED\xE8\xED\xE0 5";

const std::string kHeadings =
    "№ Клиента\tФИО Клиента\tПочтовые реквизиты\tРасчётный счёт\tДата заключения договора\n";
const std::string kNotFound = "Error: Запись о клиенте не найдена!!!\n";

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

struct RunOptions {
    std::string stdoutPath;               // empty: captured
    rlim_t fileSizeLimit = RLIM_INFINITY; // bytes any one file may grow to
};

class QdoTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(testing::TempDir()) / "qdo-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        fs::create_directory(m_root / "work");
        fs::create_directory(m_root / "io");
    }

    void TearDown() override {
        fs::permissions(Dir(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(m_root);
    }

    fs::path Dir() const { return m_root / "work"; }
    std::string Path(const std::string& name) const { return (Dir() / name).string(); }

    // The names in the work folder, so that a temporary file left behind shows.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(Dir())) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    Result Run(const std::vector<std::string>& args, const RunOptions& options = {}) const {
        const std::string outPath =
            options.stdoutPath.empty() ? (m_root / "io" / "out").string() : options.stdoutPath;
        const std::string errPath = (m_root / "io" / "err").string();
        std::vector<std::string> words = {QDO_PATH};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);

        const pid_t child = fork();
        if (child == 0) {
            const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) {
                _exit(127);
            }
            const rlimit limit{options.fileSizeLimit, options.fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
            execv(argv[0], argv.data());
            _exit(127);
        }
        Result result;
        int status = 0;
        if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
            result.status = WEXITSTATUS(status);
        }
        result.out = options.stdoutPath.empty() ? ReadBytes(outPath) : "";
        result.err = ReadBytes(errPath);
        return result;
    }

    fs::path m_root;
};

TEST_F(QdoTest, ListPrintsHeadingsThenEscapedUtf8Rows) {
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
    EXPECT_TRUE(result.out == expected) << "the list differs from the file's clients";
}

TEST_F(QdoTest, ListOfAnEmptyFileIsTheHeadingsAlone) {
    WriteBytes(Path("a.qdo"), "");
    const Result result = Run({"list", Path("a.qdo")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, kHeadings);
}

TEST_F(QdoTest, SortWritesToTheOutputAndLeavesTheSource) {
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

TEST_F(QdoTest, SortInPlaceByCaselessText) {
    WriteBytes(Path("a.qdo"), ClientFile({Record(1, "b", "", 0, 0), Record(2, "C", "", 0, 0),
                                          Record(3, "A", "", 0, 0)}));
    EXPECT_EQ(Run({"sort", Path("a.qdo"), "1"}).status, 0);
    EXPECT_EQ(
        ReadBytes(Path("a.qdo")),
        ClientFile({Record(3, "A", "", 0, 0), Record(1, "b", "", 0, 0), Record(2, "C", "", 0, 0)}));
    EXPECT_EQ(Names(), std::set<std::string>{"a.qdo"});
}

TEST_F(QdoTest, AddCreatesAMissingFileWithTheUmaskBits) {
    const mode_t previous = umask(027);
    const Result result =
        Run({"add", Path("new.qdo"), "12", "Иванов И.И.", "ул. Ленина 5", "100", "1999"});
    umask(previous);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out + result.err, "");
    EXPECT_EQ(ReadBytes(Path("new.qdo")), ClientFile({Record(12, kIvanov, kLenina, 100, 1999)}));
    EXPECT_EQ(fs::status(Path("new.qdo")).permissions(), static_cast<fs::perms>(0640));
}

TEST_F(QdoTest, AddAppendsToAnExistingFile) {
    const std::string first = Record(1, "x", "y", 2, 3);
    WriteBytes(Path("a.qdo"), ClientFile({first}));
    const Result result = Run({"add", Path("a.qdo"), " 007", "", "", "", "  42 "});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(ReadBytes(Path("a.qdo")), ClientFile({first, Record(7, "", "", 0, 42)}));
}

TEST_F(QdoTest, RefusedAddWritesNothing) {
    struct Case {
        std::vector<std::string> entries; // number, name, postal, account, date
        std::string message;
    };
    const Case cases[] = {
        {{"-5", "a", "b", "1", "2"}, "Номер клиента должен быть целым числом от 0 до 2147483647."},
        {{"1", std::string(100, 'a'), "b", "1", "2"}, "ФИО не может быть длиннее 99 знаков."},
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
        for (const std::string name : {"a.qdo", "missing.qdo"}) {
            std::vector<std::string> args = {"add", Path(name)};
            args.insert(args.end(), c.entries.begin(), c.entries.end());
            const Result result = Run(args);
            EXPECT_EQ(result.status, 1) << c.message;
            EXPECT_EQ(result.out, "") << c.message;
            EXPECT_EQ(result.err, "Error: " + c.message + "\n");
        }
        EXPECT_EQ(ReadBytes(Path("a.qdo")), before);
        EXPECT_EQ(Names(), std::set<std::string>{"a.qdo"});
    }
}

TEST_F(QdoTest, DeleteRemovesEveryClientWithTheNumber) {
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
    const std::string before = ClientFile({Record(5, kIvanov, kLenina, 100, 99),
                                           Record(7, "b", "", 0, 0), Record(5, "N. N.", "", 1, 2)});
    WriteBytes(Path("a.qdo"), before);
    const Result result = Run({"find", Path("a.qdo"), "5"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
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
    EXPECT_EQ(version.out, "qdo 1.0.0.1\n");
    const Result help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("qdo sort ФАЙЛ СТОЛБЕЦ [-o КУДА]"), std::string::npos);
    EXPECT_EQ(help.err, "");
}

TEST_F(QdoTest, WrongUsageIsStatusTwoAndTouchesNothing) {
    const std::string before = ClientFile({Record(2, "b", "", 0, 0), Record(1, "a", "", 0, 0)});
    WriteBytes(Path("a.qdo"), before);
    const std::string file = Path("a.qdo");
    const std::string out = Path("out.qdo");
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frob", file},
        {"list"},
        {"list", file, file},
        {"sort", file},
        {"sort", file, "5", "-o", out},
        {"sort", file, "-1", "-o", out},
        {"sort", file, "01", "-o", out},
        {"sort", file, "x", "-o", out},
        {"sort", file, "0", "-x", out},
        {"sort", file, "0", "-o"},
        {"add", file, "1", "a", "b", "2"},
        {"add", file, "1", "a", "b", "2", "3", "4"},
        {"delete", file},
        {"find", file, "1", "2"},
        {"--version", "x"},
    };
    for (const auto& args : cases) {
        const Result result = Run(args);
        const std::string shown = args.empty() ? "(none)" : args[0];
        EXPECT_EQ(result.status, 2) << shown;
        EXPECT_EQ(result.out, "") << shown;
        EXPECT_NE(result.err.find("Использование:"), std::string::npos) << shown;
    }
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(Names(), std::set<std::string>{"a.qdo"});
}

TEST_F(QdoTest, DamagedOrMissingFileIsRefusedUntouched) {
    const std::string damaged[] = {
        "\x01\x00",
        Le32(-1),
        Le32(3) + Record(1, "a", "", 0, 0),
        Le32(2) + Record(1, "a", "", 0, 0) + "\x01\x02",
    };
    for (const auto& bytes : damaged) {
        WriteBytes(Path("a.qdo"), bytes);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"list", Path("a.qdo")},
              {"sort", Path("a.qdo"), "0"},
              {"add", Path("a.qdo"), "1", "a", "b", "2", "3"},
              {"delete", Path("a.qdo"), "1"},
              {"find", Path("a.qdo"), "1"}}) {
            const Result result = Run(args);
            EXPECT_EQ(result.status, 1) << args[0];
            EXPECT_EQ(result.out, "") << args[0];
            EXPECT_EQ(result.err.rfind("qdo: " + Path("a.qdo") + ": Файл клиентов повреждён", 0),
                      0u)
                << result.err;
            EXPECT_EQ(ReadBytes(Path("a.qdo")), bytes);
        }
    }
    const std::string missing = Path("none.qdo");
    for (const std::vector<std::string>& args : {std::vector<std::string>{"list", missing},
                                                 {"sort", missing, "0"},
                                                 {"delete", missing, "1"},
                                                 {"find", missing, "1"}}) {
        const Result result = Run(args);
        EXPECT_EQ(result.status, 1) << args[0];
        EXPECT_EQ(result.out, "") << args[0];
        EXPECT_EQ(result.err.rfind("qdo: " + missing + ": Не удалось открыть файл клиентов", 0), 0u)
            << result.err;
    }
    EXPECT_EQ(Names(), std::set<std::string>{"a.qdo"});
}

// Only a file that is not there starts an empty table; one that cannot be opened is an error.
TEST_F(QdoTest, AddOnAnUnreachableFileIsRefused) {
    WriteBytes(Path("a.qdo"), ClientFile({}));
    const std::string inside = Path("a.qdo") + "/b.qdo";
    const Result result = Run({"add", inside, "1", "a", "b", "2", "3"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err.rfind("qdo: " + inside + ": Не удалось открыть файл клиентов", 0), 0u)
        << result.err;
    EXPECT_EQ(ReadBytes(Path("a.qdo")), ClientFile({}));
}

TEST_F(QdoTest, SaveThroughASymbolicLinkReplacesItsTarget) {
    fs::create_directory(Dir() / "real");
    WriteBytes(Dir() / "real" / "a.qdo", ClientFile({Record(5, "a", "", 0, 0)}));
    fs::create_symlink("real/a.qdo", Dir() / "link.qdo");
    fs::create_symlink("real/new.qdo", Dir() / "dangling.qdo");

    EXPECT_EQ(Run({"add", Path("link.qdo"), "6", "b", "", "", ""}).status, 0);
    EXPECT_EQ(Run({"add", Path("dangling.qdo"), "7", "c", "", "", ""}).status, 0);

    EXPECT_EQ(fs::read_symlink(Dir() / "link.qdo"), "real/a.qdo");
    EXPECT_EQ(fs::read_symlink(Dir() / "dangling.qdo"), "real/new.qdo");
    EXPECT_EQ(ReadBytes(Dir() / "real" / "a.qdo"),
              ClientFile({Record(5, "a", "", 0, 0), Record(6, "b", "", 0, 0)}));
    EXPECT_EQ(ReadBytes(Dir() / "real" / "new.qdo"), ClientFile({Record(7, "c", "", 0, 0)}));
}

TEST_F(QdoTest, SaveKeepsThePermissionBits) {
    WriteBytes(Path("a.qdo"), ClientFile({Record(5, "a", "", 0, 0), Record(6, "b", "", 0, 0)}));
    fs::permissions(Path("a.qdo"), static_cast<fs::perms>(0604));
    EXPECT_EQ(Run({"delete", Path("a.qdo"), "5"}).status, 0);
    EXPECT_EQ(ReadBytes(Path("a.qdo")), ClientFile({Record(6, "b", "", 0, 0)}));
    EXPECT_EQ(fs::status(Path("a.qdo")).permissions(), static_cast<fs::perms>(0604));
}

// The process may write no file past 4096 bytes, so the temporary file's writing fails
// half-way (EFBIG), whoever runs the test.
TEST_F(QdoTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    std::vector<std::string> records;
    for (int i = 40; i > 0; --i) {
        records.push_back(Record(i, "name", "postal", i, i));
    }
    const std::string before = ClientFile(records);
    ASSERT_GT(before.size(), 4096u);
    WriteBytes(Path("a.qdo"), before);
    const Result result =
        Run({"sort", Path("a.qdo"), "0"}, {.stdoutPath = "", .fileSizeLimit = 4096});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("qdo: " + Path("a.qdo") + ": Файл клиентов не сохранён", 0), 0u)
        << result.err;
    EXPECT_EQ(ReadBytes(Path("a.qdo")), before);
    EXPECT_EQ(Names(), std::set<std::string>{"a.qdo"});
}

// A rename onto a folder fails for root as well, after the temporary file is complete.
TEST_F(QdoTest, AFailedRenameLeavesNoTemporary) {
    const std::string source = ClientFile({Record(5, "a", "", 0, 0)});
    WriteBytes(Path("a.qdo"), source);
    fs::create_directory(Dir() / "folder");
    WriteBytes(Dir() / "folder" / "inside", "kept");
    const Result result = Run({"sort", Path("a.qdo"), "0", "-o", Path("folder")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("Файл клиентов не сохранён"), std::string::npos) << result.err;
    EXPECT_EQ(ReadBytes(Dir() / "folder" / "inside"), "kept");
    EXPECT_EQ(Names(), (std::set<std::string>{"a.qdo", "folder"}));
}

TEST_F(QdoTest, NoFolderForTheNewFileIsReported) {
    const Result result = Run({"add", Path("none/a.qdo"), "1", "a", "b", "2", "3"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("не удалось создать временный файл"), std::string::npos)
        << result.err;
    EXPECT_EQ(Names(), std::set<std::string>{});
}

TEST_F(QdoTest, AReadOnlyFolderKeepsTheOldFile) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    const std::string before = ClientFile({Record(5, "a", "", 0, 0)});
    WriteBytes(Path("a.qdo"), before);
    fs::permissions(Dir(), static_cast<fs::perms>(0555));
    const Result result = Run({"delete", Path("a.qdo"), "5"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(ReadBytes(Path("a.qdo")), before);
    EXPECT_EQ(Names(), std::set<std::string>{"a.qdo"});
}

TEST_F(QdoTest, AFullOutputIsAFailure) {
    WriteBytes(Path("a.qdo"), ClientFile({Record(5, "a", "", 0, 0)}));
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"list", Path("a.qdo")}, {"find", Path("a.qdo"), "5"}}) {
        const Result result = Run(args, {.stdoutPath = "/dev/full"});
        EXPECT_EQ(result.status, 1) << args[0];
        EXPECT_NE(result.err.find("не удалось вывести"), std::string::npos) << result.err;
    }
}

} // namespace
