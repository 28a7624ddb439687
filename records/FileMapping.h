// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WholeFile.h"

#include <atomic>
#include <cstddef>
#include <string_view>

// A read-only mapping of a regular file that outlives the file being cut short under it. A
// mapped page past a truncated file's end raises SIGBUS, which would kill the program; here the
// signal's handler puts zero pages in place of the missing ones, from the first of them to the
// mapping's end, and marks the mapping, so the reader goes on and then asks Shrank(). Reading
// the file into memory instead is as safe and costs a big import or filter a third more time.
class FileMapping {
public:
    FileMapping() = default;
    ~FileMapping();
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;

    // Maps the first size bytes of the file: 0, or the errno of the failure (EMFILE when too
    // many mappings are held at once). populate: the pages are read in at once.
    int Map(int fd, std::size_t size, bool populate);

    std::string_view Bytes() const { return {static_cast<const char*>(m_data), m_size}; }

    // True once a read met a page the file no longer has: the bytes from there on are zeros,
    // not the file's. Cheap enough to ask after every record.
    bool Shrank() const { return m_shrank != nullptr && m_shrank->load(std::memory_order_relaxed); }

private:
    void* m_data = nullptr;
    std::size_t m_size = 0;
    int m_slot = -1;
    const std::atomic<bool>* m_shrank = nullptr; // set by the signal's handler
};

// A whole file's bytes: a regular file mapped, anything else (a pipe, a terminal) read.
class FileBytes {
public:
    // 0, or the errno of the failure. populate: a mapping's pages are read in at once.
    int Load(int fd, bool populate);

    std::string_view Bytes() const { return m_mapped ? m_mapping.Bytes() : m_read.Bytes(); }
    // True when a mapped file was cut short while it was read: see FileMapping.
    bool Shrank() const { return m_mapping.Shrank(); }

private:
    FileMapping m_mapping;
    WholeFile m_read;
    bool m_mapped = false;
};
