// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientArchive.h"

#include <algorithm>
#include <cstring>

std::int64_t ReadFully(ClientArchive& archive, unsigned char* data, std::size_t size,
                       std::size_t piece) {
    std::size_t done = 0;
    while (done < size) {
        const std::int64_t got = archive.Read(data + done, std::min(piece, size - done));
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(done);
}

std::int64_t MemoryReader::Read(void* data, std::size_t size) {
    const std::size_t count = std::min(size, m_bytes.size() - m_pos);
    if (count > 0) {
        std::memcpy(data, m_bytes.data() + m_pos, count);
    }
    m_pos += count;
    return static_cast<std::int64_t>(count);
}
