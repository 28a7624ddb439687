// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Message.h"

#include "ClientFormat.h"

#include <optional>
#include <string>

class ClientTable;

// Why a list cannot be converted: the first client that does not fit (its row counted from 1,
// as the list counts), the reason (starting in lower case) and how many others do not.
struct ConversionRefusal {
    int row = 0;
    Message reason;
    int others = 0;
};

// The first client that cannot be kept in the other format, or nothing when all can.
std::optional<ConversionRefusal> CheckConversion(const ClientTable& table, ClientFormat to);
// Converts the list in place: format 1 to 2 keeps every value (a negative account becomes the
// unsigned value it was typed as, a contract date 0 becomes empty); format 2 to 1 keeps every
// value too (an empty account or date becomes 0). Only the rows whose cells change are
// replaced, so a capture gives back exactly what was. Refused, with nothing changed, as
// CheckConversion says.
std::optional<ConversionRefusal> ConvertClients(ClientTable& table, ClientFormat to);
