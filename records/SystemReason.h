// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Why a system call failed, in the user's language where the system speaks it.
std::string SystemReason(int error);
