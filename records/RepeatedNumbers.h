// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

class ClientTable;

// How many of rows (clients about to be added) have a number that list already holds or that
// another of rows has too; the numbers compared as their texts.
std::size_t CountRepeatedNumbers(const ClientTable& list, const ClientTable& rows);
