// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContentChecksum.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Turns bytes that may arrive in pieces into one 64-bit number. Add gathers input into 32-byte
// blocks, runs whole blocks through four lanes and holds the remainder back; Result folds the
// lanes, the total length and that remainder together without changing any state, so adding may go
// on afterwards. Blocks fall at the same offsets however the input was cut, so the sizes of the
// pieces do not affect the result.
constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ULL;
constexpr std::uint64_t kPrime4 = 0x85EBCA77C2B2AE63ULL;

// Little-endian whatever the host, so that a file checks the same everywhere.
std::uint64_t Load64(const unsigned char* at) {
    std::uint64_t value = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&value, at, sizeof(value));
    } else {
        // From the last byte down, so that at[0] ends up in the lowest eight bits.
        for (int i = 7; i >= 0; --i) {
            value = (value << 8) | at[i];
        }
    }
    return value;
}

std::uint64_t Round(std::uint64_t lane, std::uint64_t word) {
    return std::rotl(lane + word * kPrime2, 31) * kPrime1;
}

std::uint64_t Avalanche(std::uint64_t h) {
    // Xor with a right shift and multiplying by an odd constant can each be undone, so two
    // different h never meet here.
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime3;
    return h ^ (h >> 32);
}

// The whole 32-byte blocks of data into the lanes; the bytes taken.
std::size_t AddBlocks(std::uint64_t (&lanes)[4], const unsigned char* data, std::size_t size) {
    std::size_t at = 0;
    for (; at + 32 <= size; at += 32) {
        for (int lane = 0; lane < 4; ++lane) {
            lanes[lane] = Round(lanes[lane], Load64(data + at + 8 * lane));
        }
    }
    return at;
}

} // namespace

ContentHasher::ContentHasher(std::uint64_t seed)
    : m_lanes{seed + kPrime1 + kPrime2, seed + kPrime2, seed, seed - kPrime1} {}

void ContentHasher::Add(const unsigned char* data, std::size_t size) {
    if (size == 0) {
        return; // data may be null then, which memcpy must not be given
    }
    m_size += size;
    if (m_pendingSize > 0) {
        // With 20 bytes held and 50 coming, 12 fill the block, 32 of the other 38 are hashed
        // straight from data and 6 are held. There is room for at least one byte, since Add leaves
        // fewer than 32 held.
        const std::size_t taken = std::min(size, sizeof(m_pending) - m_pendingSize);
        std::memcpy(m_pending + m_pendingSize, data, taken);
        m_pendingSize += taken;
        data += taken;
        size -= taken;
        if (m_pendingSize < sizeof(m_pending)) {
            return;
        }
        AddBlocks(m_lanes, m_pending, sizeof(m_pending));
        m_pendingSize = 0;
    }
    const std::size_t done = AddBlocks(m_lanes, data, size);
    if (done < size) {
        std::memcpy(m_pending, data + done, size - done);
    }
    m_pendingSize = size - done;
}

std::uint64_t ContentHasher::Result() const {
    std::uint64_t h = std::rotl(m_lanes[0], 1) + std::rotl(m_lanes[1], 7) +
                      std::rotl(m_lanes[2], 12) + std::rotl(m_lanes[3], 18);
    for (const std::uint64_t lane : m_lanes) {
        h = (h ^ Round(0, lane)) * kPrime1 + kPrime4;
    }
    h += m_size;
    std::size_t at = 0;
    // Of 13 held bytes, eight go in as one word and five singly.
    for (; at + 8 <= m_pendingSize; at += 8) {
        h = std::rotl(h ^ Round(0, Load64(m_pending + at)), 27) * kPrime1 + kPrime4;
    }
    for (; at < m_pendingSize; ++at) {
        h = std::rotl(h ^ (m_pending[at] * kPrime3), 11) * kPrime1;
    }
    return Avalanche(h);
}

std::uint64_t ContentChecksum(const unsigned char* data, std::size_t size, std::uint64_t seed) {
    ContentHasher hasher(seed);
    hasher.Add(data, size);
    return hasher.Result();
}
