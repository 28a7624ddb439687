// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClientArchive.h"

#include <atomic>

class QIODevice;

// The client file's bytes for a load, over an open Qt device (saves go through the durable
// save). Remembers the system's error number of the first failure, for the message.
class DeviceArchive : public ClientArchive {
public:
    explicit DeviceArchive(QIODevice& device);

    bool IsStoring() const override { return false; }
    bool Write(const void*, std::size_t) override { return false; }
    std::int64_t Read(void* data, std::size_t size) override;
    std::optional<std::uint64_t> Remaining() const override;
    bool CanReadAhead() const override;
    std::int64_t ReadAhead(std::uint64_t offset, void* data, std::size_t size) override;

    int LastErrno() const { return m_errno; }

private:
    void NoteErrno(int error);

    QIODevice& m_device;
    std::atomic<int> m_errno = 0; // read ahead by several threads
    int m_handle = -1;            // the file's descriptor, where reading ahead works
};
