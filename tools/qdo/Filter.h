// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Message.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

class ClientMatch;

// The words of all the texts together; empty when one of them is not UTF-8.
std::optional<std::string> FilterText(const std::vector<std::string>& texts);

enum class FilterOutcome { Matched, NoneMatched, FileFailed, OutputFailed };

// Writes the headings and the clients of the file that match to out, as qdo list writes them,
// or nothing at all when none does. The file is read straight from its records, never loaded
// into a table (a format-2 file is loaded and looked through as the program does), and not changed.
// FileFailed: message says why. OutputFailed: errno is the write's.
FilterOutcome ListMatchingClients(const std::string& path, const ClientMatch& match, std::FILE* out,
                                  Message& message);
