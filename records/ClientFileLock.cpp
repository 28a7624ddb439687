// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientFileLock.h"

#include "FilePath.h"
#include "SystemCall.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Short enough that a waiter notices a released lock at once, long enough not to spin.
constexpr milliseconds kFirstPause{1};
constexpr milliseconds kLongestPause{25};

bool SameFile(const struct stat& first, const struct stat& second) {
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Whether path still names the file behind fd.
bool StillNamed(int fd, const std::string& path) {
    struct stat held {};
    struct stat named {};
    return fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && SameFile(held, named);
}

struct Opened {
    int fd = -1;
    std::string created; // set when this open created the file
    LockOutcome failure;
};

Opened Open(const std::string& path, LockMode mode, ClientFileLock::IfMissing ifMissing) {
    for (;;) {
        RegularOpen opened = OpenRegularFile(path, mode == LockMode::Exclusive ? O_RDWR : O_RDONLY);
        // A read-only file can still be locked and replaced by a rename; the save tells whether
        // it can.
        if (opened.error == EACCES && mode == LockMode::Exclusive) {
            opened = OpenRegularFile(path, O_RDONLY);
            opened.error = opened.error != 0 ? EACCES : 0;
        }
        if (opened.kind != FileKind::Regular) {
            return {-1, {}, LockFailure{LockFailure::Kind::NotRegular, 0, opened.kind}};
        }
        if (opened.fd >= 0) {
            return {opened.fd, {}, std::nullopt};
        }
        if (opened.error != ENOENT || ifMissing == ClientFileLock::IfMissing::Refuse) {
            return {-1, {}, LockFailure{LockFailure::Kind::NotOpened, opened.error}};
        }
        // A dangling link names the file to create at its end.
        std::string target = path;
        if (const int error = FollowLinks(target)) {
            return {-1, {}, LockFailure{LockFailure::Kind::NotCreated, error}};
        }
        const int fd = open(target.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            return {fd, target, std::nullopt};
        }
        if (errno != EEXIST) {
            return {-1, {}, LockFailure{LockFailure::Kind::NotCreated, errno}};
        }
        // Another program created it meanwhile: take that one.
    }
}

// Empty once fd is locked; otherwise why not, by the deadline.
LockOutcome Flock(int fd, LockMode mode, Clock::time_point deadline) {
    const int operation = (mode == LockMode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    milliseconds pause = kFirstPause;
    for (;;) {
        if (RetryInterrupted([&] { return flock(fd, operation); }) == 0) {
            return std::nullopt;
        }
        if (errno != EWOULDBLOCK) {
            return LockFailure{LockFailure::Kind::Refused, errno};
        }
        const auto now = Clock::now();
        if (now >= deadline) {
            return LockFailure{LockFailure::Kind::Busy, EWOULDBLOCK};
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, kLongestPause);
    }
}

} // namespace

LockOutcome ClientFileLock::Lock(const std::string& path, LockMode mode, milliseconds wait,
                                 IfMissing ifMissing) {
    Unlock();
    const auto deadline = Clock::now() + wait;
    for (;;) {
        Opened opened = Open(path, mode, ifMissing);
        if (opened.failure) {
            return opened.failure;
        }
        if (const LockOutcome failure = Flock(opened.fd, mode, deadline)) {
            // A file system that refuses locks refuses them to everyone, so the new file is
            // nobody's; a busy one is already another program's.
            if (failure->kind == LockFailure::Kind::Refused && !opened.created.empty()) {
                unlink(opened.created.c_str());
            }
            close(opened.fd);
            return failure;
        }
        if (StillNamed(opened.fd, path)) {
            m_fd = opened.fd;
            m_created = std::move(opened.created);
            return std::nullopt;
        }
        // Replaced or removed while this waited: the lock belongs on what the path names now,
        // if there is time left to wait for it.
        close(opened.fd);
        if (Clock::now() >= deadline) {
            return LockFailure{LockFailure::Kind::Busy, EWOULDBLOCK};
        }
    }
}

void ClientFileLock::Unlock() {
    if (m_fd < 0) {
        return;
    }
    if (!m_created.empty() && StillNamed(m_fd, m_created)) {
        unlink(m_created.c_str());
    }
    close(m_fd);
    m_fd = -1;
    m_created.clear();
}

bool NameSameFile(const std::string& first, const std::string& second) {
    struct stat one {};
    struct stat two {};
    return stat(first.c_str(), &one) == 0 && stat(second.c_str(), &two) == 0 && SameFile(one, two);
}
