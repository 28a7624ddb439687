#include "document/DeviceArchive.h"

#include <QIODevice>

#include <cerrno>

bool DeviceArchive::Write(const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        errno = 0;
        const qint64 written = m_device.write(bytes, static_cast<qint64>(size));
        if (written <= 0) {
            m_errno = m_errno != 0 ? m_errno : errno;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

std::int64_t DeviceArchive::Read(void* data, std::size_t size) {
    errno = 0;
    const qint64 got = m_device.read(static_cast<char*>(data), static_cast<qint64>(size));
    if (got < 0) {
        m_errno = m_errno != 0 ? m_errno : errno;
    }
    return got;
}

std::optional<std::uint64_t> DeviceArchive::Remaining() const {
    if (m_device.isSequential()) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(m_device.size() - m_device.pos());
}
