// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstdio>

class ClientTable;

constexpr std::uint64_t kClientSeed = 20240601;

// Appends count made-up but plausible clients: Russian full names (now and then a firm or a
// name in Latin letters) and postal details in Windows-1251 that fit their record fields,
// numbers, accounts and contract years. The same seed gives the same clients on every machine,
// and a smaller count gives the first clients of a larger one.
void AppendGeneratedClients(ClientTable& table, int count, std::uint64_t seed = kClientSeed);

// One line per row, the five cells separated by tabs, in UTF-8; no heading line. The generated
// texts hold no tab, line feed or backslash, so nothing needs escaping. False on a write error.
bool WriteClientsTsv(const ClientTable& table, std::FILE* out);
