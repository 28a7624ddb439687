// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClientArchive.h"

#include <atomic>
#include <cstdint>
#include <string>

// Reads one client file through its descriptor: in order, and, for a regular file, by position
// from several threads at once, which brings a big file out of the page cache sooner than one
// thread does. Knows the file's size (none for anything but a regular file), so a load can
// refuse an impossible count before it allocates anything. Both programs read client files
// through it.
class FileReader final : public ClientArchive {
public:
    FileReader() = default;
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // 0 when the file is open, otherwise the errno of the failed open.
    int Open(const std::string& path);
    // The open file's descriptor, -1 before.
    int Descriptor() const { return m_fd; }
    // The errno of the first read that failed, or 0.
    int ReadError() const { return m_readError; }

    // The loader asks for whole blocks of records, so each call goes straight to the system.
    std::int64_t Read(void* data, std::size_t size) override;
    std::optional<std::uint64_t> Remaining() const override;
    bool CanReadAhead() const override { return m_regular; }
    std::int64_t ReadAhead(std::uint64_t offset, void* data, std::size_t size) override;

private:
    void NoteError(int error);

    int m_fd = -1;
    std::atomic<int> m_readError = 0; // read ahead by several threads
    bool m_sized = false;
    bool m_regular = false;
    std::uint64_t m_size = 0;
    std::uint64_t m_position = 0;
};
