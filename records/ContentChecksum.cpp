#include "ContentChecksum.h"

#include <bit>
#include <cstring>

namespace {

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ULL;
constexpr std::uint64_t kPrime4 = 0x85EBCA77C2B2AE63ULL;

// Little-endian whatever the host, so that a file checks the same everywhere.
std::uint64_t Load64(const unsigned char* at) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) {
        value = (value << 8) | at[i];
    }
    return value;
}

std::uint64_t Round(std::uint64_t lane, std::uint64_t word) {
    return std::rotl(lane + word * kPrime2, 31) * kPrime1;
}

std::uint64_t Avalanche(std::uint64_t h) {
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime3;
    return h ^ (h >> 32);
}

} // namespace

std::uint64_t ContentChecksum(const unsigned char* data, std::size_t size, std::uint64_t seed) {
    std::uint64_t lanes[4] = {seed + kPrime1 + kPrime2, seed + kPrime2, seed, seed - kPrime1};
    std::size_t at = 0;
    for (; at + 32 <= size; at += 32) {
        for (int lane = 0; lane < 4; ++lane) {
            lanes[lane] = Round(lanes[lane], Load64(data + at + 8 * lane));
        }
    }
    std::uint64_t h = std::rotl(lanes[0], 1) + std::rotl(lanes[1], 7) + std::rotl(lanes[2], 12) +
                      std::rotl(lanes[3], 18);
    for (const std::uint64_t lane : lanes) {
        h = (h ^ Round(0, lane)) * kPrime1 + kPrime4;
    }
    h += size;
    for (; at + 8 <= size; at += 8) {
        h = std::rotl(h ^ Round(0, Load64(data + at)), 27) * kPrime1 + kPrime4;
    }
    for (; at < size; ++at) {
        h = std::rotl(h ^ (data[at] * kPrime3), 11) * kPrime1;
    }
    return Avalanche(h);
}
