// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Message.h"

#include <cstdint>
#include <string>

// A count of clients as Russian grammar has it, UTF-8.
// After a number alone: "1 клиент", "3 клиента", "5 клиентов", "21 клиент", "11 клиентов".
std::string ClientCount(std::uint64_t count);
// In a genitive phrase ("удаление …", "импорт …"): "1 клиента", "3 клиентов", "21 клиента".
std::string ClientCountGenitive(std::uint64_t count);
// The same as messages, for the interface language.
Message ClientCountMessage(std::uint64_t count);
Message ClientCountGenitiveMessage(std::uint64_t count);
