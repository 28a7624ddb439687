// SPDX-License-Identifier: GPL-3.0-or-later
#include "AtomicFile.h"

#include "FileAccess.h"
#include "FileKind.h"
#include "FilePath.h"
#include "SaveTemp.h"
#include "SystemCall.h"
#include "SystemReason.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Written bytes are handed to the disk in pieces of this size while the rest is still being
// written, so that the flush before the rename waits only for the last piece.
constexpr std::uint64_t kFlushAhead = std::uint64_t{8} << 20;

constexpr PluralText kHardLinks = {
    "records",
    {QT_TRANSLATE_N_NOOP("records", "у него %n жёсткая ссылка, и сохранение разорвало бы их."),
     "у него %n жёсткие ссылки, и сохранение разорвало бы их.",
     "у него %n жёстких ссылок, и сохранение разорвало бы их."}};

Message AccessUnknown(const std::string& path) {
    return RecordsText(QT_TRANSLATE_NOOP("records", "не удалось узнать права доступа к «%1»"),
                       path);
}

mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

AtomicFileWriter::~AtomicFileWriter() {
    Discard();
}

ClientFileError AtomicFileWriter::Begin(const std::string& path) {
    m_shown = path;
    m_target = path;
    if (const int error = FollowLinks(m_target)) {
        return Fail(
            RecordsText(QT_TRANSLATE_NOOP("records", "не удалось пройти по символической ссылке")),
            error);
    }
    struct stat info {};
    std::optional<FileAccess> old;
    if (stat(m_target.c_str(), &info) == 0) {
        if (ClientFileError refused = RefuseTarget(info)) {
            return refused;
        }
        FileAccess access;
        if (const int error = ReadAccess(m_target, info, access)) {
            return Fail(AccessUnknown(m_target), error);
        }
        old = std::move(access);
    } else if (errno != ENOENT) {
        const int error = errno;
        return Fail(AccessUnknown(m_target), error);
    }
    ReachSaveMoment(SaveMoment::TargetChecked);
    RemoveSaveLeftovers(m_target);
    ReachSaveMoment(SaveMoment::LeftoversRemoved);
    // A new file is made as any new file would be: 0666 less the umask, or the folder's default
    // access-control list.
    m_fd = CreateUnnamedTemp(m_target, old ? 0600 : 0666);
    if (m_fd < 0 && UnnamedTempUnsupported(errno)) {
        m_fd = CreateNamedTemp(m_target, m_temp);
        if (m_fd >= 0 && !old && fchmod(m_fd, NewFileMode()) != 0) {
            const int error = errno;
            return Fail(RecordsText(QT_TRANSLATE_NOOP(
                            "records", "не удалось задать права доступа временному файлу")),
                        error);
        }
    }
    if (m_fd < 0) {
        const int error = errno;
        return Fail(RecordsText(QT_TRANSLATE_NOOP("records",
                                                  "не удалось создать временный файл в папке «%1»"),
                                FolderOf(m_target)),
                    error);
    }
    ReachSaveMoment(SaveMoment::TempCreated);
    if (old) {
        if (const std::optional<Message> lost = GiveAccess(m_fd, *old)) {
            return Refuse(NotSaved(
                m_shown,
                RecordsText(QT_TRANSLATE_NOOP("records", "у нового файла не было бы "
                                                         "прежних владельца и группы (%1)."),
                            *lost)));
        }
    }
    ReachSaveMoment(SaveMoment::AccessGiven);
    return std::nullopt;
}

bool AtomicFileWriter::Write(const void* data, std::size_t size) {
    if (m_error) {
        return false;
    }
    const bool first = m_written == 0;
    if (const int error = WriteAll(m_fd, data, size)) {
        Fail(RecordsText(QT_TRANSLATE_NOOP("records", "не удалось записать временный файл")),
             error);
        return false;
    }
    m_written += size;
    if (m_written - m_flushed >= kFlushAhead) {
        // Only a start: the write-out proceeds while we go on. A failure here shows up again in
        // the fsync of Commit, which alone decides.
        sync_file_range(m_fd, static_cast<off_t>(m_flushed),
                        static_cast<off_t>(m_written - m_flushed), SYNC_FILE_RANGE_WRITE);
        m_flushed = m_written;
    }
    if (first) {
        ReachSaveMoment(SaveMoment::FirstWrite);
    }
    return true;
}

ClientFileError AtomicFileWriter::Commit() {
    if (m_error) {
        return m_error;
    }
    ReachSaveMoment(SaveMoment::AllWritten);
    if (fsync(m_fd) != 0) {
        const int error = errno;
        return Fail(
            RecordsText(QT_TRANSLATE_NOOP("records", "не удалось сбросить временный файл на диск")),
            error);
    }
    ReachSaveMoment(SaveMoment::Synced);
    // A rename keeps the inode, size and time, so this is what the target will name.
    const std::optional<FileIdentity> committed = IdentityOfDescriptor(m_fd);
    if (m_temp.empty()) {
        if (const int error = NameTemp(m_fd, m_target, m_temp)) {
            return Fail(
                RecordsText(QT_TRANSLATE_NOOP("records",
                                              "не удалось дать имя временному файлу в папке «%1»"),
                            FolderOf(m_target)),
                error);
        }
    }
    ReachSaveMoment(SaveMoment::TempNamed);
    // Nothing holds a CSV export's target, so another program may have put something else there.
    struct stat info {};
    if (stat(m_target.c_str(), &info) == 0) {
        if (ClientFileError refused = RefuseTarget(info)) {
            return refused;
        }
    }
    // The lock on the temporary file stays, through a second descriptor, until after the rename;
    // the first is closed before it, since its close reports the errors of network file systems.
    const int fd = m_fd;
    m_fd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (close(fd) != 0) {
        const int error = errno;
        return Fail(RecordsText(QT_TRANSLATE_NOOP("records", "не удалось закрыть временный файл")),
                    error);
    }
    if (rename(m_temp.c_str(), m_target.c_str()) != 0) {
        const int error = errno;
        return Fail(
            RecordsText(QT_TRANSLATE_NOOP("records", "не удалось заменить «%1» временным файлом"),
                        m_target),
            error);
    }
    m_temp.clear();
    m_committed = committed;
    ReachSaveMoment(SaveMoment::Renamed);
    Discard();
    // The new file is in place whatever this says; it only hurries the rename to the disk.
    const int folder = open(FolderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    ReachSaveMoment(SaveMoment::FolderSynced);
    return std::nullopt;
}

ClientFileError AtomicFileWriter::Refuse(const Message& message) {
    Discard();
    if (!m_error) {
        m_error = message;
        m_errno = 0;
    }
    return m_error;
}

ClientFileError AtomicFileWriter::RefuseTarget(const struct stat& info) {
    if (!S_ISREG(info.st_mode)) {
        return Refuse(NotRegularText(m_shown, KindOfMode(info.st_mode), FileUse::Save));
    }
    if (info.st_nlink > 1) {
        return Refuse(NotSaved(m_shown, Message(kHardLinks, info.st_nlink)));
    }
    return std::nullopt;
}

ClientFileError AtomicFileWriter::Fail(const Message& what, int error) {
    Discard();
    if (!m_error) {
        m_error =
            RecordsText(kClientFileNotSaved, RecordsText(QT_TRANSLATE_NOOP("records", "%1: %2."),
                                                         what, SystemReason(error)));
        m_errno = error;
    }
    return m_error;
}

void AtomicFileWriter::Discard() {
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.empty()) {
        unlink(m_temp.c_str());
        m_temp.clear();
    }
}

ClientFileError SaveClientFile(AtomicFileWriter& writer, const std::string& path,
                               const ClientTable& table) {
    if (ClientFileError error = writer.Begin(path)) {
        return error;
    }
    const auto write = [&](std::string_view bytes) {
        return writer.Write(bytes.data(), bytes.size());
    };
    if (const ClientFileError stored = StoreClients(table, write)) {
        return writer.Failure().value_or(*stored);
    }
    return writer.Commit();
}
