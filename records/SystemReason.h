// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Why a system call failed, in Russian for the failures a user meets; others by their number
// and the system's own words. No full stop.
std::string SystemReason(int error);
