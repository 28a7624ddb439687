// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The qdo binary driven from a test, on client files built byte by byte in a fresh folder.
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

// qdo's command line for exec: the binary, then args, then the closing null; the pointers point
// into words, which must outlive them.
inline std::vector<char*> QdoArgv(std::vector<std::string>& words,
                                  const std::vector<std::string>& args) {
    words = {QDO_PATH};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    return argv;
}

inline std::string ClientFile(const std::vector<std::string>& records) {
    std::string bytes = Le32(static_cast<std::int32_t>(records.size()));
    for (const auto& record : records) {
        bytes += record;
    }
    return bytes;
}

// "Иванов И.И." and "ул. Ленина 5" in Windows-1251.
inline const std::string kIvanov = "\xC8\xE2\xE0\xED\xEE\xE2 \xC8.\xC8.";
inline const std::string kLenina = "\xF3\xEB. \xCB\xE5\xED\xE8\xED\xE0 5";

inline const std::string kHeadings =
    "№ Клиента\tФИО Клиента\tПочтовые реквизиты\tРасчётный счёт\tДата заключения договора\n";
inline const std::string kNotFound = "Ошибка: Запись о клиенте не найдена!!!\n";

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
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

    // Starts qdo with its standard output and error going to the files named.
    pid_t Start(const std::vector<std::string>& args, const std::string& outPath,
                const std::string& errPath, rlim_t fileSizeLimit = RLIM_INFINITY,
                const std::string& stdinPath = "") const {
        std::vector<std::string> words;
        std::vector<char*> argv = QdoArgv(words, args);
        const pid_t child = fork();
        if (child == 0) {
            const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) {
                _exit(127);
            }
            if (!stdinPath.empty()) {
                const int in = open(stdinPath.c_str(), O_RDONLY);
                if (in < 0 || dup2(in, 0) < 0) {
                    _exit(127);
                }
            }
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
            execv(argv[0], argv.data());
            _exit(127);
        }
        return child;
    }

    // The exit status of a started qdo, or -1 when it did not exit normally.
    static int Finish(pid_t child) {
        int status = 0;
        return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)
                   ? WEXITSTATUS(status)
                   : -1;
    }

    Result Run(const std::vector<std::string>& args, const RunOptions& options = {},
               const std::string& name = "") const {
        return RunWithInput(args, "", options, name);
    }

    // Standard input comes from stdinPath, or is the test's own when that is empty.
    Result RunWithInput(const std::vector<std::string>& args, const std::string& stdinPath,
                        const RunOptions& options = {}, const std::string& name = "") const {
        const std::string outPath = options.stdoutPath.empty()
                                        ? (m_root / "io" / (name + "out")).string()
                                        : options.stdoutPath;
        const std::string errPath = (m_root / "io" / (name + "err")).string();
        Result result;
        result.status = Finish(Start(args, outPath, errPath, options.fileSizeLimit, stdinPath));
        result.out = options.stdoutPath.empty() ? ReadBytes(outPath) : "";
        result.err = ReadBytes(errPath);
        return result;
    }

    fs::path m_root;
};
