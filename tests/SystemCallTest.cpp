// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemCall.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

namespace {

// Each case: what the successive calls give (-1 with the errno beside it), what the loop returns.
TEST(SystemCallTest, OnlyAnInterruptionIsTriedAgain) {
    struct Step {
        int result;
        int error;
    };
    struct Case {
        std::vector<Step> steps;
        int result;
        int error;
        std::size_t calls;
    };
    const Case cases[] = {
        {{{7, 0}}, 7, 0, 1},
        {{{-1, EINTR}, {-1, EINTR}, {0, 0}}, 0, 0, 3},
        {{{-1, EINTR}, {-1, EIO}, {5, 0}}, -1, EIO, 2},
        {{{-1, EAGAIN}, {5, 0}}, -1, EAGAIN, 1},
    };
    for (const Case& c : cases) {
        std::size_t calls = 0;
        errno = 0;
        const int result = RetryInterrupted([&] {
            const Step& step = c.steps[calls++];
            errno = step.error;
            return step.result;
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(calls, c.calls);
        if (result == -1) {
            EXPECT_EQ(errno, c.error);
        }
    }
}

void Interrupted(int) {}

// A timer interrupts the writes over and over while the reader drains the pipe slowly: some
// writes are cut short, some end with EINTR, and every byte still arrives once, in order.
TEST(SystemCallTest, WriteAllPutsEveryByteThroughInterruptions) {
    struct sigaction action {};
    action.sa_handler = Interrupted; // without SA_RESTART: a blocked write returns early
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGALRM, &action, &before), 0);
    int ends[2] = {-1, -1};
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    std::string bytes(8 << 20, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i * 31 + i / 251);
    }
    std::string arrived;
    std::thread reader([&] {
        char buffer[4096];
        for (;;) {
            const ssize_t got =
                RetryInterrupted([&] { return read(ends[0], buffer, sizeof buffer); });
            if (got <= 0) {
                break;
            }
            arrived.append(buffer, static_cast<std::size_t>(got));
        }
    });
    const itimerval often{{0, 200}, {0, 200}};
    ASSERT_EQ(setitimer(ITIMER_REAL, &often, nullptr), 0);
    const int result = WriteAll(ends[1], bytes.data(), bytes.size());
    const itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    close(ends[1]);
    reader.join();
    close(ends[0]);
    sigaction(SIGALRM, &before, nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(arrived == bytes) << arrived.size() << " bytes of " << bytes.size();
}

TEST(SystemCallTest, WriteAllTellsTheErrnoOfTheFailedWrite) {
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    EXPECT_EQ(WriteAll(full, "abc", 3), ENOSPC);
    EXPECT_EQ(WriteAll(full, "abc", 0), 0);
    close(full);
}

} // namespace
