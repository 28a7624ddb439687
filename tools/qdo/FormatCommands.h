// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClientFormat.h"
#include "ImportExport.h"

#include <optional>
#include <string>
#include <vector>

// The format of the file from its first bytes, without a lock: a hint for checking entries before
// the file is opened for good. Empty when the file is missing; format 1 when it is empty or
// unreadable (loading it then says why, if it matters).
std::optional<ClientFormat> FormatOfFile(const std::string& path);

// qdo convert FILE 1|2 [-o OUT].
int ConvertCommand(const std::vector<std::string>& args, const ClientFileAccess& files);
// qdo add FILE NUMBER NAME POSTAL ACCOUNT DATE [BIK], in either format.
int AddCommand(const std::vector<std::string>& args, const ClientFileAccess& files);
