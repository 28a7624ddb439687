#pragma once

#include "ClientArchive.h"

class QIODevice;

// The client file's byte stream over an open Qt device. Remembers the system's error number
// of the first failure, for the message.
class DeviceArchive : public ClientArchive {
public:
    DeviceArchive(QIODevice& device, bool storing) : m_device(device), m_storing(storing) {}

    bool IsStoring() const override { return m_storing; }
    bool Write(const void* data, std::size_t size) override;
    std::int64_t Read(void* data, std::size_t size) override;
    std::optional<std::uint64_t> Remaining() const override;

    int LastErrno() const { return m_errno; }

private:
    QIODevice& m_device;
    bool m_storing;
    int m_errno = 0;
};
