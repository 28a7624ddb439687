// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientArchive.h"

#include <algorithm>
#include <cstring>

std::int64_t MemoryReader::Read(void* data, std::size_t size) {
    const std::size_t count = std::min(size, m_bytes.size() - m_pos);
    if (count > 0) {
        std::memcpy(data, m_bytes.data() + m_pos, count);
    }
    m_pos += count;
    return static_cast<std::int64_t>(count);
}
