// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLock.h"

#include "SystemReason.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kLongestWaitSeconds = 24 * 60 * 60;

} // namespace

std::chrono::milliseconds g_lockWait = ClientFileLock::kDefaultWait;

std::optional<std::chrono::milliseconds> ParseLockWait(std::string_view text) {
    double seconds = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), seconds, std::chars_format::fixed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(seconds) || seconds < 0 || seconds > kLongestWaitSeconds) {
        return std::nullopt;
    }
    return std::chrono::milliseconds(std::llround(seconds * 1000));
}

bool LockForCommand(ClientFileLock& lock, const std::string& path, LockMode mode,
                    ClientFileLock::IfMissing ifMissing, FileUse use) {
    const LockOutcome failure = lock.Lock(path, mode, g_lockWait, ifMissing);
    if (!failure) {
        return true;
    }
    const char* name = path.c_str();
    const std::string reason = SystemReason(failure->error);
    switch (failure->kind) {
    case LockFailure::Kind::Busy:
        std::fprintf(stderr, "qdo: Файл «%s» занят другой программой\n", name);
        break;
    case LockFailure::Kind::Refused:
        std::fprintf(stderr, "qdo: Файл «%s» не удаётся заблокировать: %s.\n", name,
                     reason.c_str());
        break;
    case LockFailure::Kind::NotOpened:
        std::fprintf(stderr, "qdo: %s: Не удалось открыть файл клиентов: %s.\n", name,
                     reason.c_str());
        break;
    case LockFailure::Kind::NotCreated:
        std::fprintf(stderr, "qdo: %s: Не удалось создать файл клиентов: %s.\n", name,
                     reason.c_str());
        break;
    case LockFailure::Kind::NotRegular:
        std::fprintf(stderr, "qdo: %s\n", NotRegularText(path, failure->fileKind, use).c_str());
        break;
    }
    return false;
}
