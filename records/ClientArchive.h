// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A byte stream in one direction, with the two raw operations the client file needs.
class ClientArchive {
public:
    virtual ~ClientArchive() = default;
    virtual bool IsStoring() const = 0;
    // False on a device error.
    virtual bool Write(const void* data, std::size_t size) = 0;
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

// Reads from bytes held in memory.
class MemoryReader : public ClientArchive {
public:
    explicit MemoryReader(std::string_view bytes) : m_bytes(bytes) {}
    bool IsStoring() const override { return false; }
    bool Write(const void*, std::size_t) override { return false; }
    std::int64_t Read(void* data, std::size_t size) override;
    std::optional<std::uint64_t> Remaining() const override { return m_bytes.size() - m_pos; }

private:
    std::string_view m_bytes;
    std::size_t m_pos = 0;
};

// Collects written bytes in memory.
class MemoryWriter : public ClientArchive {
public:
    bool IsStoring() const override { return true; }
    bool Write(const void* data, std::size_t size) override;
    std::int64_t Read(void*, std::size_t) override { return -1; }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};
