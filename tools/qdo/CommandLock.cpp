// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLock.h"
#include "QdoMessages.h"

#include "SystemReason.h"

#include <charconv>
#include <cmath>

namespace {

// Reads the lock wait from text and turns a failed lock into a message for the user and a plain
// false for the command. Each LockForCommand call waits as long as g_lockWait says at that moment,
// so a parsed wait counts only once it is stored there, before the lock is tried.
constexpr double kLongestWaitSeconds = 24 * 60 * 60;

} // namespace

std::chrono::milliseconds g_lockWait = ClientFileLock::kDefaultWait;

std::optional<std::chrono::milliseconds> ParseLockWait(std::string_view text) {
    double seconds = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), seconds, std::chars_format::fixed);
    // The number must fill the whole text: "5s" stops at the s and "1e3" at the e, which the fixed
    // format does not take. from_chars reads "inf" and "nan" without an error, hence isfinite.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(seconds) || seconds < 0 || seconds > kLongestWaitSeconds) {
        return std::nullopt;
    }
    // Rounded to whole milliseconds: 2.5 gives 2500, 0.0004 gives 0.
    return std::chrono::milliseconds(std::llround(seconds * 1000));
}

bool LockForCommand(ClientFileLock& lock, const std::string& path, LockMode mode,
                    ClientFileLock::IfMissing ifMissing, FileUse use) {
    // An empty outcome means success; the lock then stays with the caller's object.
    const LockOutcome failure = lock.Lock(path, mode, g_lockWait, ifMissing);
    if (!failure) {
        return true;
    }
    const Message reason = SystemReason(failure->error);
    switch (failure->kind) {
    case LockFailure::Kind::Busy:
        Say(QdoText(QT_TRANSLATE_NOOP("qdo", "Файл «%1» занят другой программой"), path));
        break;
    case LockFailure::Kind::Refused:
        Say(QdoText(QT_TRANSLATE_NOOP("qdo", "Файл «%1» не удаётся заблокировать: %2."), path,
                    reason));
        break;
    case LockFailure::Kind::NotOpened:
        SayAbout(path, QdoText(QT_TRANSLATE_NOOP("qdo", "Не удалось открыть файл клиентов: %1."),
                               reason));
        break;
    case LockFailure::Kind::NotCreated:
        SayAbout(path, QdoText(QT_TRANSLATE_NOOP("qdo", "Не удалось создать файл клиентов: %1."),
                               reason));
        break;
    case LockFailure::Kind::NotRegular:
        Say(NotRegularText(path, failure->fileKind, use));
        break;
    }
    return false;
}
