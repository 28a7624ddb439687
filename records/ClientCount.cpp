// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientCount.h"

#include "RussianPlural.h"

std::string ClientCount(std::uint64_t count) {
    return CountOf(count, {"клиент", "клиента", "клиентов"});
}

std::string ClientCountGenitive(std::uint64_t count) {
    return CountOf(count, {"клиента", "клиентов", "клиентов"});
}
