// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileAccess.h"

#include "SystemReason.h"

#include <grp.h>
#include <pwd.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

namespace {

constexpr char kAclName[] = "system.posix_acl_access";
constexpr mode_t kReadWrite = 6;

// The entries of an access-control list, tagged as the system tags them.
enum Tag : std::uint16_t {
    kUserObj = 0x01,
    kUser = 0x02,
    kGroupObj = 0x04,
    kGroup = 0x08,
    kMask = 0x10,
    kOther = 0x20,
};

struct AclEntry {
    std::uint16_t tag = 0;
    std::uint16_t perm = 0;
    std::uint32_t id = 0;
};

std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// A four-byte version, then eight bytes an entry: tag, permissions, user or group id.
std::vector<AclEntry> Entries(const std::optional<std::string>& acl) {
    std::vector<AclEntry> entries;
    if (!acl) {
        return entries;
    }
    for (std::size_t at = 4; at + 8 <= acl->size(); at += 8) {
        entries.push_back({static_cast<std::uint16_t>(LittleEndian(*acl, at, 2)),
                           static_cast<std::uint16_t>(LittleEndian(*acl, at + 2, 2)),
                           LittleEndian(*acl, at + 4, 4)});
    }
    return entries;
}

struct Attributes {
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;
    std::vector<AclEntry> acl;

    mode_t Mask() const {
        const auto mask = std::find_if(acl.begin(), acl.end(),
                                       [](const AclEntry& entry) { return entry.tag == kMask; });
        return mask != acl.end() ? mask->perm : 7;
    }
    // What the owning group gets. With an ACL the mode's group bits are its mask.
    mode_t GroupClass() const {
        const auto group = std::find_if(
            acl.begin(), acl.end(), [](const AclEntry& entry) { return entry.tag == kGroupObj; });
        return (group != acl.end() ? group->perm : (mode >> 3) & 7) & Mask();
    }
    mode_t Other() const { return mode & 7; }
};

struct Person {
    uid_t uid = 0;
    std::vector<gid_t> groups;

    bool InGroup(gid_t gid) const {
        return std::find(groups.begin(), groups.end(), gid) != groups.end();
    }
};

Person Saver() {
    Person saver{geteuid(), {getegid()}};
    const int count = getgroups(0, nullptr);
    if (count > 0) {
        std::vector<gid_t> more(static_cast<std::size_t>(count));
        const int got = getgroups(count, more.data());
        more.resize(static_cast<std::size_t>(std::max(got, 0)));
        saver.groups.insert(saver.groups.end(), more.begin(), more.end());
    }
    return saver;
}

// The saves of the program's export run on a worker thread, hence the reentrant look-ups.
constexpr std::size_t kEntryBuffer = 16384;

struct UserEntry {
    std::string name;
    gid_t gid = 0;
};

std::optional<UserEntry> LookUpUser(uid_t uid) {
    std::vector<char> buffer(kEntryBuffer);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
        return std::nullopt;
    }
    return UserEntry{entry.pw_name, entry.pw_gid};
}

// The user's groups as the system's user database tells them; none known for a user it lacks,
// which only makes the check stricter.
Person User(uid_t uid) {
    Person user{uid, {}};
    const std::optional<UserEntry> entry = LookUpUser(uid);
    if (!entry) {
        return user;
    }
    int count = 64;
    for (;;) {
        user.groups.resize(static_cast<std::size_t>(count));
        const int wanted = count;
        if (getgrouplist(entry->name.c_str(), entry->gid, user.groups.data(), &count) >= 0) {
            user.groups.resize(static_cast<std::size_t>(count));
            return user;
        }
        if (count <= wanted) {
            user.groups = {entry->gid};
            return user;
        }
    }
}

// The read and write bits person has on a file, as the system decides them: the owner's bits,
// else a named user's entry, else every matching group's entry, else the others' bits.
mode_t Allowed(const Person& person, const Attributes& file) {
    if (person.uid == file.uid) {
        return (file.mode >> 6) & kReadWrite;
    }
    for (const AclEntry& entry : file.acl) {
        if (entry.tag == kUser && entry.id == person.uid) {
            return entry.perm & file.Mask() & kReadWrite;
        }
    }
    bool inAGroup = person.InGroup(file.gid);
    mode_t granted = inAGroup ? file.GroupClass() : 0;
    for (const AclEntry& entry : file.acl) {
        if (entry.tag == kGroup && person.InGroup(entry.id)) {
            inAGroup = true;
            granted |= entry.perm & file.Mask();
        }
    }
    return (inAGroup ? granted : file.Other()) & kReadWrite;
}

std::string UserName(uid_t uid) {
    const std::optional<UserEntry> entry = LookUpUser(uid);
    return entry ? entry->name : std::to_string(uid);
}

std::string GroupName(gid_t gid) {
    std::vector<char> buffer(kEntryBuffer);
    group entry{};
    group* found = nullptr;
    return getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr
               ? entry.gr_name
               : std::to_string(gid);
}

// Whether everyone who could read or write the old file still can with the new one. Only the
// owner and the owning group can differ; the mode and the named entries are the old ones.
bool KeepsAccess(const Attributes& old, const Attributes& now) {
    if (now.uid == old.uid && now.gid == old.gid) {
        return true;
    }
    // The members of the old group fall back to the others' bits, and the members of the new one
    // get the group's: both must be what they had.
    if (now.gid != old.gid && (old.GroupClass() & kReadWrite) != (old.Other() & kReadWrite)) {
        return false;
    }
    // Root reads and writes whatever the bits say.
    for (const Person& person : {Saver(), User(old.uid)}) {
        if (person.uid != 0 && (Allowed(person, old) & ~Allowed(person, now)) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

int ReadAccess(const std::string& path, const struct stat& info, FileAccess& access) {
    access = {info.st_uid, info.st_gid, static_cast<mode_t>(info.st_mode & 07777), std::nullopt};
    for (;;) {
        const ssize_t size = getxattr(path.c_str(), kAclName, nullptr, 0);
        if (size < 0) {
            return errno == ENODATA || errno == ENOTSUP ? 0 : errno;
        }
        std::string acl(static_cast<std::size_t>(size), '\0');
        const ssize_t got = getxattr(path.c_str(), kAclName, acl.data(), acl.size());
        if (got >= 0) {
            acl.resize(static_cast<std::size_t>(got));
            access.acl = std::move(acl);
            return 0;
        }
        // Grown or gone since the size was asked: ask again.
        if (errno != ERANGE && errno != ENODATA) {
            return errno;
        }
    }
}

std::optional<Message> GiveAccess(int fd, const FileAccess& old) {
    // The owner only root may give, the group a member too; what came of it is checked below.
    if (fchown(fd, old.uid, old.gid) != 0) {
        fchown(fd, static_cast<uid_t>(-1), old.gid);
    }
    // An ACL the folder's default gave the new file, where the old file had none.
    if (!old.acl) {
        fremovexattr(fd, kAclName);
    }
    if (fchmod(fd, old.mode) != 0) {
        return RecordsText(QT_TRANSLATE_NOOP("records", "не удалось задать права доступа: %1"),
                           SystemReason(errno));
    }
    if (old.acl && fsetxattr(fd, kAclName, old.acl->data(), old.acl->size(), 0) != 0) {
        return RecordsText(QT_TRANSLATE_NOOP("records", "не удалось перенести список доступа: %1"),
                           SystemReason(errno));
    }
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        return RecordsText(QT_TRANSLATE_NOOP("records", "не удалось узнать владельца: %1"),
                           SystemReason(errno));
    }
    const Attributes before{old.uid, old.gid, old.mode, Entries(old.acl)};
    const Attributes after{info.st_uid, info.st_gid, old.mode, before.acl};
    if (KeepsAccess(before, after)) {
        return std::nullopt;
    }
    return RecordsText(QT_TRANSLATE_NOOP("records", "владелец и группа были бы %1 вместо %2"),
                       UserName(after.uid) + ":" + GroupName(after.gid),
                       UserName(before.uid) + ":" + GroupName(before.gid));
}
