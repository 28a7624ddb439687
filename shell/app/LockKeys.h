// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

// Caps Lock, Num Lock and Scroll Lock as the keyboard shows them; each empty where the display
// cannot tell.
struct LockKeyState {
    std::optional<bool> caps;
    std::optional<bool> num;
    std::optional<bool> scroll;
};

LockKeyState QueryLockKeys();
