// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/DeviceArchive.h"

#include <QFileDevice>

#include <unistd.h>

#include <cerrno>

// Feeds a load from an open Qt device, either in sequence through the device or at a chosen offset
// through the file's descriptor. Only a file device that is not sequential gives a descriptor; for
// others the handle stays -1 and reading ahead is refused. Both ways record a failure in one
// atomic error number.
DeviceArchive::DeviceArchive(QIODevice& device) : m_device(device) {
    const auto* file = qobject_cast<QFileDevice*>(&device);
    if (file != nullptr && !file->isSequential()) {
        m_handle = file->handle();
    }
}

// The number is stored only while the field is still 0, so of two failures, 5 and then 28, 5
// stays, whichever threads they came from.
void DeviceArchive::NoteErrno(int error) {
    int none = 0;
    m_errno.compare_exchange_strong(none, error);
}

std::int64_t DeviceArchive::Read(void* data, std::size_t size) {
    // Cleared first, so that a failure which sets no number does not record one left by an earlier
    // call.
    errno = 0;
    const qint64 got = m_device.read(static_cast<char*>(data), static_cast<qint64>(size));
    if (got < 0) {
        NoteErrno(errno);
    }
    return got;
}

bool DeviceArchive::CanReadAhead() const {
    return m_handle >= 0;
}

std::int64_t DeviceArchive::ReadAhead(std::uint64_t offset, void* data, std::size_t size) {
    if (m_handle < 0) {
        return -1;
    }
    // The device's position counts what it has handed out, not what it has buffered.
    const auto start = static_cast<std::uint64_t>(m_device.pos()) + offset;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = pread(m_handle, static_cast<char*>(data) + done, size - done,
                                  static_cast<off_t>(start + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            NoteErrno(errno);
            return -1;
        }
        // The end of the file is no error: a request for 100 bytes with 60 left returns 60.
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(done);
}

std::optional<std::uint64_t> DeviceArchive::Remaining() const {
    if (m_device.isSequential()) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(m_device.size() - m_device.pos());
}
