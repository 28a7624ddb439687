// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

struct ClientFileAccess;

// qdo duplicates FILE [--by number|name|account|similar]: the groups of clients that may be one
// client, as qdo list prints clients, an empty line between two groups.
int DuplicatesCommand(const std::vector<std::string>& args, const ClientFileAccess& files);
// qdo merge-identical FILE: each group of clients identical in every field becomes its first
// client.
int MergeIdenticalCommand(const std::vector<std::string>& args, const ClientFileAccess& files);
