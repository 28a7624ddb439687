// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemReason.h"

#include <cstring>

std::string SystemReason(int error) {
    return std::strerror(error);
}
