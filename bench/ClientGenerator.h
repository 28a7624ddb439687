// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

class ClientTable;

constexpr std::uint64_t kClientSeed = 20240601;

// Appends count made-up but plausible clients: Russian full names (now and then a firm or a
// name in Latin letters) and postal details in Windows-1251 that fit their record fields,
// numbers, accounts and contract years. The same seed gives the same clients on every machine,
// and a smaller count gives the first clients of a larger one.
void AppendGeneratedClients(ClientTable& table, int count, std::uint64_t seed = kClientSeed);

// The rows planted as one client entered twice: (the original, its repeat), by kind.
struct PlantedDuplicates {
    using Pairs = std::vector<std::pair<int, int>>;
    Pairs number;  // the same number
    Pairs name;    // the same name written otherwise: case, word order, spaces, punctuation
    Pairs account; // the same account
    Pairs similar; // one typo or the initials, at the same postal details or the same account
};

// Appends perKind repeats of each kind, each of an earlier row picked at random; what a repeat
// does not share with its original is newly made up.
PlantedDuplicates PlantDuplicates(ClientTable& table, int perKind,
                                  std::uint64_t seed = kClientSeed + 1);

// How many of the pairs lie in one group.
class DuplicateGroups;
int PairsFound(const DuplicateGroups& groups, const PlantedDuplicates::Pairs& pairs, int rows);

// One line per row, the five cells separated by tabs, in UTF-8; no heading line. The generated
// texts hold no tab, line feed or backslash, so nothing needs escaping. False on a write error.
bool WriteClientsTsv(const ClientTable& table, std::FILE* out);
