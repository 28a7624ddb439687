// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemCall.h"

#include <unistd.h>

// Writes a whole buffer by stepping past what each write took: of 10 bytes with 4 put, the next
// call offers 6.
int WriteAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t put = RetryInterrupted([&] { return write(fd, bytes, size); });
        if (put < 0) {
            return errno;
        }
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
    return 0;
}
