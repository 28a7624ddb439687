#pragma once

#include <string>

// Why a system call failed, in the user's language where the system speaks it.
std::string SystemReason(int error);
