// SPDX-License-Identifier: GPL-3.0-or-later
#include "SaveTemp.h"

#include "FilePath.h"
#include "SystemCall.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

constexpr char kMark[] = ".save-";
constexpr std::size_t kMarkSize = sizeof kMark - 1;
constexpr std::size_t kSuffixSize = 6;
constexpr std::size_t kLongestName = 255;
// A name is tried again only when another file took it, which random suffixes make rare.
constexpr int kNameTries = 100;
constexpr char kSuffixLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// ".NAME.save-", with NAME cut short where the whole name would be too long for the system. A
// cut name can make another target's leftovers look like this one's, which is harmless: whatever
// no save holds is a leftover.
std::string Stem(const std::string& target) {
    std::string name = NameOf(target);
    const std::size_t room = kLongestName - 1 - kMarkSize - kSuffixSize;
    if (name.size() > room) {
        name.resize(room);
    }
    return "." + name + kMark;
}

bool IsTempName(std::string_view name, std::string_view stem) {
    if (name.size() != stem.size() + kSuffixSize || !name.starts_with(stem)) {
        return false;
    }
    return name.substr(stem.size()).find_first_not_of(kSuffixLetters) == std::string_view::npos;
}

bool SameFile(const struct stat& first, const struct stat& second) {
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Holds the temporary file for as long as the save runs. A file system without locks refuses
// every save's lock alike, so nobody removes a file there.
void HoldTemp(int fd) {
    RetryInterrupted([&] { return flock(fd, LOCK_SH); });
}

std::string RandomSuffix(int attempt) {
    unsigned char bytes[kSuffixSize] = {};
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        // Without randomness at hand the process and the attempt make the name.
        const std::uint64_t value =
            static_cast<std::uint64_t>(getpid()) << 8 ^ static_cast<std::uint64_t>(attempt);
        for (std::size_t i = 0; i < kSuffixSize; ++i) {
            bytes[i] = static_cast<unsigned char>(value >> (i * 8));
        }
    }
    std::string suffix;
    for (const unsigned char byte : bytes) {
        suffix += kSuffixLetters[byte % (sizeof kSuffixLetters - 1)];
    }
    return suffix;
}

// An unnamed file is named through /proc; without it only a privileged process could.
bool CanNameUnnamed() {
    return access("/proc/self/fd", F_OK) == 0;
}

} // namespace

void RemoveSaveLeftovers(const std::string& target) {
    DIR* folder = opendir(FolderOf(target).c_str());
    if (folder == nullptr) {
        return;
    }
    const std::string stem = Stem(target);
    const int at = dirfd(folder);
    while (const dirent* entry = readdir(folder)) {
        if (!IsTempName(entry->d_name, stem)) {
            continue;
        }
        const int fd =
            openat(at, entry->d_name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat held {};
        struct stat named {};
        // Taken only when no save holds it; the name must still be the file that was locked.
        if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            fstatat(at, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(held, named)) {
            unlinkat(at, entry->d_name, 0);
        }
        close(fd);
    }
    closedir(folder);
}

int CreateUnnamedTemp(const std::string& target, mode_t mode) {
    if (!UnnamedTempAllowed()) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const int fd = open(FolderOf(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd >= 0) {
        HoldTemp(fd);
    }
    return fd;
}

bool UnnamedTempUnsupported(int error) {
    // Kernels before unnamed files take O_TMPFILE for O_DIRECTORY and say EISDIR.
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

int CreateNamedTemp(const std::string& target, std::string& name) {
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        name = FolderOf(target) + "/" + Stem(target) + "XXXXXX";
        const int fd = mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) {
            name.clear();
            return -1;
        }
        HoldTemp(fd);
        // Another save may have taken the new file for a leftover before the lock: then try a
        // new one.
        struct stat held {};
        struct stat named {};
        if (fstat(fd, &held) == 0 && stat(name.c_str(), &named) == 0 && SameFile(held, named)) {
            return fd;
        }
        close(fd);
    }
    name.clear();
    errno = EEXIST;
    return -1;
}

int NameTemp(int fd, const std::string& target, std::string& name) {
    const std::string descriptor = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        name = FolderOf(target) + "/" + Stem(target) + RandomSuffix(attempt);
        if (linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return 0;
        }
        if (errno != EEXIST) {
            const int error = errno;
            name.clear();
            return error;
        }
    }
    name.clear();
    return EEXIST;
}

#ifdef QUENDO_TEST_HOOKS
void ReachSaveMoment(SaveMoment moment) {
    static const int stopAt = [] {
        const char* value = std::getenv("QUENDO_SAVE_STOP");
        return value != nullptr ? std::atoi(value) : 0;
    }();
    if (static_cast<int>(moment) == stopAt) {
        raise(SIGSTOP);
    }
}

bool UnnamedTempAllowed() {
    return std::getenv("QUENDO_SAVE_NO_TMPFILE") == nullptr && CanNameUnnamed();
}
#else
void ReachSaveMoment(SaveMoment) {}

bool UnnamedTempAllowed() {
    return CanNameUnnamed();
}
#endif
