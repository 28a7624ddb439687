// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClientFile.h"
#include "FileIdentity.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Replaces a file all at once: the bytes go to a temporary file beside the target, which is
// flushed to disk and renamed over the target only when everything has been written. Until then
// the target is untouched, and a failure removes the temporary file. A symbolic link is
// followed, so the link stays and the file it points to is replaced. The new file gets the old
// one's owner, group, mode and access-control list; a target that is not a regular file, has
// other hard links, or whose readers and writers would lose it with the new owner or group is
// refused, and so left as it is. See SaveTemp.h for the temporary file.
class AtomicFileWriter final {
public:
    AtomicFileWriter() = default;
    // Removes the temporary file unless it has been committed.
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Empty once the temporary file is ready; otherwise why it is not, in Russian.
    ClientFileError Begin(const std::string& path);
    // False once a write has failed; keeps the reason for Commit.
    bool Write(const void* data, std::size_t size);
    // Flushes and renames over the target. Empty on success; otherwise the first failure, with
    // the target intact.
    ClientFileError Commit();
    // The first failure so far, if any, and the errno behind it (0 when none is known).
    const ClientFileError& Failure() const { return m_error; }
    int FailureErrno() const { return m_errno; }
    // The file that a successful Commit put in place, as the target now names it.
    const std::optional<FileIdentity>& Written() const { return m_committed; }

private:
    ClientFileError Fail(const Message& what, int error);
    // A refusal of the target for what it is; nothing has been written.
    ClientFileError Refuse(const Message& message);
    ClientFileError RefuseTarget(const struct stat& info);
    void Discard();

    std::string m_shown; // the target as the caller named it
    std::string m_target;
    std::string m_temp;
    int m_fd = -1;
    std::uint64_t m_written = 0;
    std::uint64_t m_flushed = 0; // the bytes whose write-out has been started
    ClientFileError m_error;
    int m_errno = 0;
    std::optional<FileIdentity> m_committed;
};

// Saves the table as a client file at path through writer. Empty on success; otherwise the first
// failure, with the old file intact.
ClientFileError SaveClientFile(AtomicFileWriter& writer, const std::string& path,
                               const ClientTable& table);
