// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <string>

// The temporary file of a save. It is unnamed (O_TMPFILE) where the file system allows, and gets
// a name beside the target, ".NAME.save-XXXXXX", only just before the rename over it. A save holds
// a shared flock on its temporary file from its creation until after the rename, so a file of that
// name that nobody holds locked is the leftover of a save that was killed, and the next save of
// the target removes it. A leftover this process may not open (a killed save of another user made
// it before it had the target's mode) stays.

// Removes the leftovers of earlier saves of target that no running save holds.
void RemoveSaveLeftovers(const std::string& target);
// An unnamed temporary file in target's folder, created with mode (less the umask) and locked;
// -1 with errno set when there is none (EOPNOTSUPP and the like where the file system has no
// unnamed files).
int CreateUnnamedTemp(const std::string& target, mode_t mode);
// Whether errno, after CreateUnnamedTemp failed, says only that this file system has no unnamed
// files, so that a named one should be used instead.
bool UnnamedTempUnsupported(int error);
// A named temporary file beside target, mode 0600 and locked; -1 with errno set on failure.
int CreateNamedTemp(const std::string& target, std::string& name);
// Gives the unnamed temporary file fd a name beside target. 0, or an errno.
int NameTemp(int fd, const std::string& target, std::string& name);

// The moments of a save, in order, for the test builds' QUENDO_SAVE_STOP=k, which stops the
// process (SIGSTOP) at moment k so that a test can kill it there. QUENDO_SAVE_NO_TMPFILE=1 makes
// those builds use named temporary files, as on a file system without unnamed ones.
enum class SaveMoment {
    TargetChecked = 1,
    LeftoversRemoved,
    TempCreated,
    AccessGiven,
    FirstWrite,
    AllWritten,
    Synced,
    TempNamed,
    Renamed,
    FolderSynced,
};
void ReachSaveMoment(SaveMoment moment);
bool UnnamedTempAllowed();
