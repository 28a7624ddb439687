// SPDX-License-Identifier: GPL-3.0-or-later
#include "Duplicates.h"
#include "QdoMessages.h"

#include "ClientDuplicates.h"
#include "ClientFileLock.h"
#include "ClientList.h"
#include "ClientTable.h"
#include "ImportExport.h"
#include "SystemReason.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string_view>

namespace {

// Two commands over one client file: one lists groups of clients alike by a chosen lane, the other
// removes identical clients and saves the file. Both check their arguments before touching the
// file, then load the table through the caller's ClientFileAccess, with a lock object that lives
// until the command returns. The counts go to standard error, so standard output carries just the
// listing.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;

// Matches the exact lower-case word; any other gives an empty result, which the caller reports as
// a usage error.
std::optional<DuplicateLane> LaneByName(std::string_view name) {
    constexpr std::pair<std::string_view, DuplicateLane> kLanes[] = {
        {"number", DuplicateLane::Number},
        {"name", DuplicateLane::Name},
        {"account", DuplicateLane::Account},
        {"similar", DuplicateLane::Similar},
    };
    for (const auto& [lane, value] : kLanes) {
        if (lane == name) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace

int DuplicatesCommand(const std::vector<std::string>& args, const ClientFileAccess& files) {
    // args[1] is read only once the size is known to be 3.
    if (args.size() != 1 && (args.size() != 3 || args[1] != "--by")) {
        return files.usageError(QdoText(QT_TRANSLATE_NOOP(
            "qdo", "нужно: qdo duplicates ФАЙЛ [--by number|name|account|similar]")));
    }
    const auto lane = args.size() == 3 ? LaneByName(args[2]) : DuplicateLane::Name;
    if (!lane) {
        return files.usageError(
            QdoText(QT_TRANSLATE_NOOP(
                        "qdo", "после --by нужно number, name, account или similar, а не «%1»"),
                    args[2]));
    }
    ClientTable table;
    ClientFileLock lock;
    if (!files.loadExisting(args[0], table, lock)) {
        return kExitFailed;
    }
    const DuplicateGroups groups = *FindDuplicates(table, *lane);
    if (groups.GroupCount() > 0) {
        // Row positions group after group, with -1 between two groups, which WriteClientRows
        // prints as an empty line. Groups {4, 9} and {2, 7} become 4, 9, -1, 2, 7.
        std::vector<int> lines;
        lines.reserve(static_cast<std::size_t>(groups.RowCount() + groups.GroupCount()));
        for (int group = 0; group < groups.GroupCount(); ++group) {
            if (group > 0) {
                lines.push_back(-1);
            }
            const auto rows = groups.Group(group);
            lines.insert(lines.end(), rows.begin(), rows.end());
        }
        if (!WriteClientRows(table, lines, stdout)) {
            Say(QdoText(QT_TRANSLATE_NOOP("qdo", "не удалось вывести результат: %1."),
                        SystemReason(errno)));
            return kExitFailed;
        }
    }
    std::fprintf(stderr, "%s\n",
                 Shown(QdoText(QT_TRANSLATE_NOOP("qdo", "Найдено групп: %1, клиентов в них: %2"),
                               groups.GroupCount(), groups.RowCount()))
                     .c_str());
    // Finding no duplicates ends with the same code as a failure, so a script can test for them;
    // the count line is still printed, but no headings.
    return groups.GroupCount() > 0 ? kExitOk : kExitFailed;
}

int MergeIdenticalCommand(const std::vector<std::string>& args, const ClientFileAccess& files) {
    if (args.size() != 1) {
        return files.usageError(
            QdoText(QT_TRANSLATE_NOOP("qdo", "нужно: qdo merge-identical ФАЙЛ")));
    }
    ClientTable table;
    ClientFileLock lock;
    if (!files.loadForChange(args[0], table, lock)) {
        return kExitFailed;
    }
    const int removed = MergeIdenticalGroups(table, FindIdenticalRows(table));
    // With nothing removed the file is not written at all, and the command still succeeds. When
    // the save fails, the count is not reported.
    if (removed > 0 && !files.save(table, args[0])) {
        return kExitFailed;
    }
    std::fprintf(stderr, "%s\n",
                 Shown(QdoText(QT_TRANSLATE_NOOP("qdo", "Удалено повторов: %1"), removed)).c_str());
    return kExitOk;
}
