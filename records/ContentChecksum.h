// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

// A 64-bit checksum of bytes, fast enough to run over a whole client file as it loads: four
// independent multiply-rotate lanes over 32 bytes at a time, mixed at the end. Any change to the
// bytes changes it but for a chance of one in 2^64. seed chains one range to the next.
std::uint64_t ContentChecksum(const unsigned char* data, std::size_t size, std::uint64_t seed = 0);

// The same over bytes that arrive in pieces: Add them in order, then Result gives what
// ContentChecksum gives for all of them at once.
class ContentHasher {
public:
    explicit ContentHasher(std::uint64_t seed = 0);
    void Add(const unsigned char* data, std::size_t size);
    std::uint64_t Result() const;

private:
    std::uint64_t m_lanes[4];
    std::uint64_t m_size = 0;
    unsigned char m_pending[32];
    std::size_t m_pendingSize = 0;
};
