// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The bytes of a client file being loaded: read in order, and by position where the source
// allows it. A store writes through a ClientFileSink instead.
class ClientArchive {
public:
    virtual ~ClientArchive() = default;
    // The number of bytes delivered, fewer only at the end; -1 on a device error.
    virtual std::int64_t Read(void* data, std::size_t size) = 0;
    // Bytes left to read, where the stream knows; lets a load refuse an impossible count early.
    virtual std::optional<std::uint64_t> Remaining() const { return std::nullopt; }
    // Whether ReadAhead works: a file read by several threads at once comes out of the page cache
    // sooner than through one.
    virtual bool CanReadAhead() const { return false; }
    // Reads up to size bytes lying offset bytes past the current position, which stays where it
    // is; may be called from several threads at once. Fewer bytes only at the end; -1 on a
    // device error.
    virtual std::int64_t ReadAhead(std::uint64_t, void*, std::size_t) { return -1; }
};

// Reads until size bytes have arrived or the stream ends, asking for at most piece bytes a call;
// the bytes read, or -1 on a device error.
std::int64_t ReadFully(ClientArchive& archive, unsigned char* data, std::size_t size,
                       std::size_t piece = SIZE_MAX);

// The same by position, offset bytes past the current position, through ReadAhead.
std::int64_t ReadAheadFully(ClientArchive& archive, std::uint64_t offset, unsigned char* data,
                            std::size_t size, std::size_t piece = SIZE_MAX);

// Reads from bytes held in memory.
class MemoryReader : public ClientArchive {
public:
    explicit MemoryReader(std::string_view bytes) : m_bytes(bytes) {}
    std::int64_t Read(void* data, std::size_t size) override;
    std::optional<std::uint64_t> Remaining() const override { return m_bytes.size() - m_pos; }

private:
    std::string_view m_bytes;
    std::size_t m_pos = 0;
};
