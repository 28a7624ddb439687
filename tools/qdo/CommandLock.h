// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClientFileLock.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// How long a command waits for a client file's lock; --wait sets it.
extern std::chrono::milliseconds g_lockWait;

// The seconds of --wait: a number from 0 up to a day, fractions allowed; empty if it is not.
std::optional<std::chrono::milliseconds> ParseLockWait(std::string_view text);

// Locks path for a command that opens it, or saves to it; false once the user has been told why
// it could not.
bool LockForCommand(ClientFileLock& lock, const std::string& path, LockMode mode,
                    ClientFileLock::IfMissing ifMissing = ClientFileLock::IfMissing::Refuse,
                    FileUse use = FileUse::Open);
