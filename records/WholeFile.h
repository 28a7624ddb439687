// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

// A whole file's bytes, read into memory. A mapping would be cheaper, but a mapped file that
// another program truncates kills the reader with SIGBUS; bytes read are the reader's own, so a
// file that shrinks or grows while it is read gives what it held as it was read.
class WholeFile {
public:
    // Called between blocks with the bytes read so far and the size the file had when the
    // reading began (0 for a pipe); false cancels the reading.
    using Progress = std::function<bool(std::size_t done, std::size_t total)>;

    // Reads from the descriptor to its end: 0, ECANCELED when cancelled, or the errno of the
    // failure; the bytes read are kept only on success.
    int Read(int fd, const Progress& progress = {});

    std::string_view Bytes() const { return {m_data.get(), m_size}; }

private:
    std::unique_ptr<char[]> m_data;
    std::size_t m_size = 0;
};
