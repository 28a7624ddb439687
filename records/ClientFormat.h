// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two client-file formats: the 144-byte records with five cells a row, and the second, which
// keeps real requisites (a 20-digit account, its bank's БИК, long texts, calendar dates) in six.
enum class ClientFormat { One = 1, Two = 2 };
