// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileKind.h"

#include <chrono>
#include <optional>
#include <string>

// Shared for a command that only reads a client file, exclusive for one that changes it.
enum class LockMode { Shared, Exclusive };

// Why no lock was taken. error is the errno of the refused lock, open or creation; fileKind what
// the path names when that is not a regular file (NotRegular).
struct LockFailure {
    enum class Kind { Busy, Refused, NotOpened, NotCreated, NotRegular } kind;
    int error = 0;
    FileKind fileKind = FileKind::Regular;
};
// Empty once the file is locked.
using LockOutcome = std::optional<LockFailure>;

// An advisory flock on a client file, held from Lock until Unlock or destruction. A save renames
// a new file over the old one, so a lock is only taken once the path still names the file that
// was locked; otherwise it is dropped and taken again on the new file. Every program that reads
// or changes client files takes this lock, so none of them overwrites a change it has not read.
class ClientFileLock {
public:
    static constexpr std::chrono::milliseconds kDefaultWait{10'000};
    enum class IfMissing { Refuse, Create };

    ClientFileLock() = default;
    ~ClientFileLock() { Unlock(); }
    ClientFileLock(const ClientFileLock&) = delete;
    ClientFileLock& operator=(const ClientFileLock&) = delete;

    // Locks the file path names (after its symbolic links), trying until wait has passed; a wait
    // of zero tries once. Anything but a regular file is refused at once, without waiting on it. An
    // exclusive lock goes through a descriptor open for writing where the file allows it, as
    // network file systems want. With Create a missing file is created empty under the lock; an
    // empty file is an empty client list.
    LockOutcome Lock(const std::string& path, LockMode mode, std::chrono::milliseconds wait,
                     IfMissing ifMissing = IfMissing::Refuse);
    // Releases the lock. A file the lock created that is still the one it created is removed,
    // since a command that saved has renamed a new file over it.
    void Unlock();
    // Whether the lock held now is on a file this lock created.
    bool CreatedFile() const { return !m_created.empty(); }

private:
    int m_fd = -1;
    std::string m_created; // the file this lock created, its links followed; empty if none
};

// Whether both paths name one existing file, their links followed.
bool NameSameFile(const std::string& first, const std::string& second);
