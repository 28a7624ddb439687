// SPDX-License-Identifier: GPL-3.0-or-later
// Whole files read or mapped while another program cuts them short or makes them longer: the
// reader never dies, and knows what it got.
#include "FileMapping.h"
#include "WholeFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

class FileBytesTest : public testing::Test {
protected:
    void SetUp() override {
        m_path = testing::TempDir() + "file-bytes-XXXXXX";
        m_fd = mkstemp(m_path.data());
        ASSERT_GE(m_fd, 0);
    }
    void TearDown() override {
        close(m_fd);
        unlink(m_path.c_str());
    }

    // Bytes no two pages of which are alike.
    static std::string Pattern(std::size_t size) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            bytes[i] = static_cast<char>('a' + (i * 7 + i / 4096) % 26);
        }
        return bytes;
    }

    void Fill(const std::string& bytes) const {
        ASSERT_EQ(ftruncate(m_fd, 0), 0);
        ASSERT_EQ(pwrite(m_fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
        ASSERT_EQ(lseek(m_fd, 0, SEEK_SET), 0);
    }

    std::string m_path;
    int m_fd = -1;
};

// Cut at any point after the mapping, the bytes read are the file's up to the cut and zeros
// after it, where the read of a page past the end used to kill the program with SIGBUS.
TEST_F(FileBytesTest, AMappingOfAFileCutShortReadsZerosPastTheCut) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::string bytes = Pattern(5 * page + 100);
    for (const std::size_t cut :
         {std::size_t{0}, std::size_t{10}, page, 2 * page + 1, bytes.size() - 1, bytes.size()}) {
        Fill(bytes);
        FileMapping mapping;
        ASSERT_EQ(mapping.Map(m_fd, bytes.size(), cut % 2 == 0), 0);
        ASSERT_EQ(ftruncate(m_fd, static_cast<off_t>(cut)), 0);
        const std::string seen(mapping.Bytes());
        ASSERT_EQ(seen.size(), bytes.size());
        EXPECT_EQ(seen.substr(0, cut), bytes.substr(0, cut)) << cut;
        EXPECT_EQ(seen.find_first_not_of('\0', cut), std::string::npos) << cut;
        // Within the last page the system itself gives zeros: no signal, nothing to tell.
        EXPECT_EQ(mapping.Shrank(), (cut + page - 1) / page < (bytes.size() + page - 1) / page)
            << cut;
    }
}

TEST_F(FileBytesTest, OnlyTheMappingOfTheFileCutShortHasShrunk) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::string bytes = Pattern(3 * page);
    Fill(bytes);
    FileMapping cut;
    ASSERT_EQ(cut.Map(m_fd, bytes.size(), false), 0);
    std::string other = testing::TempDir() + "file-bytes-XXXXXX";
    const int fd = mkstemp(other.data());
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    {
        FileMapping whole;
        ASSERT_EQ(whole.Map(fd, bytes.size(), false), 0);
        ASSERT_EQ(ftruncate(m_fd, 0), 0);
        EXPECT_EQ(std::string(cut.Bytes()), std::string(bytes.size(), '\0'));
        EXPECT_EQ(whole.Bytes(), bytes);
        EXPECT_TRUE(cut.Shrank());
        EXPECT_FALSE(whole.Shrank());
    }
    close(fd);
    unlink(other.c_str());
}

// A plain read takes what the file holds while it is read: cut short, longer, or a pipe.
TEST_F(FileBytesTest, AReadTakesWhatTheFileHoldsAsItIsRead) {
    const std::string bytes = Pattern(20 << 20);
    struct Case {
        const char* what;
        std::function<void()> meanwhile; // after the first block
        std::size_t expected;
    };
    const Case cases[] = {
        {"unchanged", [] {}, bytes.size()},
        {"cut short", [&] { ASSERT_EQ(ftruncate(m_fd, 1 << 20), 0); }, std::size_t{8} << 20},
        {"made longer",
         [&] {
             ASSERT_EQ(pwrite(m_fd, bytes.data(), bytes.size(), bytes.size()),
                       static_cast<ssize_t>(bytes.size()));
         },
         2 * bytes.size()},
    };
    for (const Case& c : cases) {
        Fill(bytes);
        WholeFile file;
        bool first = true;
        ASSERT_EQ(file.Read(m_fd,
                            [&](std::size_t done, std::size_t total) {
                                EXPECT_LE(done, total);
                                EXPECT_EQ(total, bytes.size());
                                if (first) {
                                    first = false;
                                    c.meanwhile();
                                }
                                return true;
                            }),
                  0)
            << c.what;
        ASSERT_EQ(file.Bytes().size(), c.expected) << c.what;
        EXPECT_TRUE(file.Bytes().substr(0, std::min(c.expected, bytes.size())) ==
                    std::string_view(bytes).substr(0, std::min(c.expected, bytes.size())))
            << c.what;
    }
    Fill(bytes);
    WholeFile cancelled;
    EXPECT_EQ(cancelled.Read(m_fd, [](std::size_t, std::size_t) { return false; }), ECANCELED);
    EXPECT_TRUE(cancelled.Bytes().empty());

    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    ASSERT_EQ(write(pipeFds[1], "a;b\n", 4), 4);
    close(pipeFds[1]);
    FileBytes piped;
    EXPECT_EQ(piped.Load(pipeFds[0], false), 0);
    EXPECT_EQ(piped.Bytes(), "a;b\n");
    close(pipeFds[0]);
}

} // namespace
