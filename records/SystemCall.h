// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cerrno>
#include <cstddef>

// A system call again for as long as a signal interrupts it: its result, and errno as the last
// call left it.
template <class Call> auto RetryInterrupted(const Call& call) -> decltype(call()) {
    for (;;) {
        const auto result = call();
        if (result != -1 || errno != EINTR) {
            return result;
        }
    }
}

// Writes all size bytes to fd, again after a signal or a short write: 0, or the errno of the
// write that failed.
int WriteAll(int fd, const void* data, std::size_t size);
