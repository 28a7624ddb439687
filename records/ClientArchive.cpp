// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientArchive.h"

#include <algorithm>
#include <cstring>

namespace {

// Up to size bytes through readAt(done, data, size), at most piece a call; fewer only at the end.
template <class ReadAt>
std::int64_t ReadInPieces(unsigned char* data, std::size_t size, std::size_t piece,
                          const ReadAt& readAt) {
    // Returns less than size only when the source ends early.
    std::size_t done = 0;
    while (done < size) {
        // With size 10 and piece 4 the calls ask for 4, 4 and 2 bytes, if each is answered in
        // full.
        const std::int64_t got = readAt(done, data + done, std::min(piece, size - done));
        // An error outweighs the pieces that already arrived: their count is lost.
        if (got < 0) {
            return -1;
        }
        // Zero bytes mean the end; without this exit the loop would never finish.
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(done);
}

} // namespace

std::int64_t ReadFully(ClientArchive& archive, unsigned char* data, std::size_t size,
                       std::size_t piece) {
    // The count so far is ignored, because Read itself moves the archive's position on.
    return ReadInPieces(data, size, piece, [&](std::size_t, unsigned char* to, std::size_t n) {
        return archive.Read(to, n);
    });
}

std::int64_t ReadAheadFully(ClientArchive& archive, std::uint64_t offset, unsigned char* data,
                            std::size_t size, std::size_t piece) {
    return ReadInPieces(data, size, piece, [&](std::size_t done, unsigned char* to, std::size_t n) {
        // ReadAhead leaves the position alone, so the bytes already read are added here.
        return archive.ReadAhead(offset + done, to, n);
    });
}

std::int64_t MemoryReader::Read(void* data, std::size_t size) {
    const std::size_t count = std::min(size, m_bytes.size() - m_pos);
    // An empty view may hold a null pointer, which memcpy must not get even for zero bytes.
    if (count > 0) {
        std::memcpy(data, m_bytes.data() + m_pos, count);
    }
    m_pos += count;
    return static_cast<std::int64_t>(count);
}
