// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormatCommands.h"
#include "QdoMessages.h"

#include "ClientCommands.h"
#include "ClientConvert.h"
#include "ClientFile2.h"
#include "ClientFileLock.h"
#include "ClientTable.h"
#include "CommandLock.h"
#include "Requisites.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;

using Args = std::vector<std::string>;

// Names only the first client that cannot be converted, as path:row, and then how many more there
// are. With row 12 and others 3, the first line is about path:12 and the second counts 3 more.
void ReportRefusal(const std::string& path, const ConversionRefusal& refusal) {
    SayAbout(path + ":" + std::to_string(refusal.row), refusal.reason);
    if (refusal.others > 0) {
        // Russian needs three forms: one for 1 or 21, one for 2 to 4, one for 5 and up, 11 to 14
        // included.
        static constexpr PluralText kOthers = {
            "qdo",
            {QT_TRANSLATE_N_NOOP("qdo", "ещё %n клиент не помещается"),
             "ещё %n клиента не помещаются", "ещё %n клиентов не помещаются"}};
        Say(Message(kOthers, static_cast<std::uint64_t>(refusal.others)));
    }
}

// Checks the entries against both formats at once, before the file's format is known. args[0] is
// the file, so the entries start at 1, and a missing BIK is passed as an empty string.
EntriesInBoth CheckAdd(const Args& args) {
    EntriesInBoth entries;
    const std::string bik = args.size() > 6 ? args[6] : std::string();
    CheckEntriesInBoth({args[1], args[2], args[3], args[4], args[5], bik}, entries);
    return entries;
}

// As the format-1 add reports a refusal.
int Refuse(const EntryRefusal& refusal) {
    std::fprintf(stderr, "%s: %s\n", Shown(RecordsText(records::kErrorCaption)).c_str(),
                 Shown(RecordsText(refusal.message)).c_str());
    return kExitFailed;
}

} // namespace

std::optional<ClientFormat> FormatOfFile(const std::string& path) {
    // Opened without waiting: a pipe or a device under the name must not hold the command up
    // (loading it refuses it with the reason).
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Only a missing file gives an empty result. Any other failure to open counts as format 1,
        // so that the later load reports the reason.
        return errno == ENOENT ? std::nullopt : std::optional(ClientFormat::One);
    }
    struct stat info {};
    unsigned char start[4] = {};
    // The order matters: nothing is read unless the file is regular, and the start is judged only
    // when all four bytes arrived. An empty or three-byte file is therefore format 1.
    const bool two = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                     read(fd, start, sizeof(start)) == sizeof(start) && IsClientFile2Start(start);
    close(fd);
    return two ? ClientFormat::Two : ClientFormat::One;
}

int ConvertCommand(const Args& args, const ClientFileAccess& files) {
    if ((args.size() != 2 && (args.size() != 4 || args[2] != "-o")) ||
        (args[1] != "1" && args[1] != "2")) {
        return files.usageError(
            QdoText(QT_TRANSLATE_NOOP("qdo", "нужно: qdo convert ФАЙЛ 1|2 [-o КУДА]")));
    }
    const ClientFormat to = args[1] == "1" ? ClientFormat::One : ClientFormat::Two;
    const std::string& out = args.size() == 4 ? args[3] : args[0];
    // The output may be the input under another name, such as a link, so comparing the strings is
    // not enough. The answer selects the loader, and whether a separate lock on the output is
    // taken.
    const bool inPlace = out == args[0] || NameSameFile(args[0], out);
    ClientTable table;
    ClientFileLock lock;
    if (!(inPlace ? files.loadForChange : files.loadExisting)(args[0], table, lock)) {
        return kExitFailed;
    }
    // Must be read before ConvertClients, which changes the table to the wanted format.
    const bool already = table.Format() == to;
    // A refusal leaves before the output is locked, so a failed conversion creates no output file.
    if (const auto refusal = ConvertClients(table, to)) {
        ReportRefusal(args[0], *refusal);
        return kExitFailed;
    }
    // With another output the command goes on even if the format already matches, and saves a copy
    // there.
    if (already && inPlace) {
        return kExitOk; // nothing to change: the file stays as it is
    }
    // The clients are already in the table, so the lock object can now serve the output, which is
    // created if it is missing.
    if (!inPlace && !LockForCommand(lock, out, LockMode::Exclusive,
                                    ClientFileLock::IfMissing::Create, FileUse::Save)) {
        return kExitFailed;
    }
    return files.save(table, out) ? kExitOk : kExitFailed;
}

int AddCommand(const Args& args, const ClientFileAccess& files) {
    if (args.size() != 6 && args.size() != 7) {
        return files.usageError(QdoText(
            QT_TRANSLATE_NOOP("qdo", "нужно: qdo add ФАЙЛ НОМЕР ФИО РЕКВИЗИТЫ СЧЁТ ДАТА [БИК]")));
    }
    const std::string& path = args[0];
    const EntriesInBoth entries = CheckAdd(args);
    // A refused add creates no file: the entries are checked before the file is touched.
    if (!entries.FitsFormat1() && entries.refusal2) {
        // For a format-2 file, or when format 1 has no refusal of its own, the format-2 reason is
        // enough. Otherwise both reasons are combined, and refusal1 is certain to be set.
        const bool two = FormatOfFile(path) == ClientFormat::Two || !entries.refusal1;
        return Refuse(two ? *entries.refusal2
                          : RefusalInBoth(*entries.refusal1, *entries.refusal2));
    }
    ClientTable table;
    ClientFileLock lock;
    if (!files.loadOrStartEmpty(path, table, lock)) {
        return kExitFailed;
    }
    // Only a file created by this very command may be switched, since it holds no clients yet. An
    // existing format-1 file is never converted silently; the branch below refuses and names the
    // convert command.
    if (lock.CreatedFile() && !entries.FitsFormat1()) {
        table.SetFormat(ClientFormat::Two);
    }
    if (table.Format() == ClientFormat::One) {
        // Without a misfit the entry itself is refused, and suggesting a conversion would be
        // pointless. With one, the message says what does not fit and how to convert.
        if (!entries.FitsFormat1() && !entries.misfit) {
            return Refuse(*entries.refusal1);
        }
        if (!entries.FitsFormat1()) {
            SayAbout(path, QdoText(QT_TRANSLATE_NOOP("qdo", "клиент не помещается в формат 1: %1; "
                                                            "перевести файл в формат 2: qdo "
                                                            "convert %2 2"),
                                   *entries.misfit, path));
            return kExitFailed;
        }
        const auto& c = entries.cells1;
        table.AppendRow({c[0], c[1], c[2], c[3], c[4]});
    } else {
        // Still needed after the early check, which lets through entries that fit format 1 but are
        // refused by format 2. They fail here if the file turns out to be format 2.
        if (entries.refusal2) {
            return Refuse(*entries.refusal2);
        }
        const auto& c = entries.cells2;
        // Compares the account with the BIK. A mismatch is only reported, and the client is added
        // all the same.
        if (const auto warning = AccountWarning(c[3], c[5])) {
            Say(QdoText(QT_TRANSLATE_NOOP("qdo", "предупреждение: %1"), *warning));
        }
        table.AppendRow({c[0], c[1], c[2], c[3], c[4], c[5]});
    }
    // The file receives the new client only here, with lock still in scope since the load, so
    // every return above leaves the existing clients as they were.
    return files.save(table, path) ? kExitOk : kExitFailed;
}
