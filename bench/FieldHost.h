// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClientCommands.h"

#include <map>
#include <string>

// A client dialog with nobody at it: the fields hold what the benchmark put there, message boxes
// are only counted, and nothing waits.
class FieldHost : public ClientCommandHost {
public:
    std::map<int, std::string> fields;
    int messages = 0;

    std::string GetFieldText(int id) override { return fields[id]; }
    void SetFieldText(int id, std::string_view text) override { fields[id] = text; }
    void FocusDialog() override {}
    void FocusField(int) override {}
    void ShowMessage(std::string_view, std::string_view, int) override { ++messages; }
    void EndWithOk() override {}
};
