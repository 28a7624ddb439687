// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClientCommands.h"

#include <map>
#include <string>

// Runs a client command with its entries taken from the command line. Stop-sign messages go to
// standard error at once as "CAPTION: TEXT"; the search reports are kept for the caller, which
// prints them only when the command succeeded.
class CommandLineHost final : public ClientCommandHost {
public:
    void SetEntry(int id, std::string text) { m_fields[id] = std::move(text); }
    const std::string& Reports() const { return m_reports; }
    bool EndedWithOk() const { return m_endedWithOk; }

    std::string GetFieldText(int id) override;
    void SetFieldText(int id, std::string_view text) override;
    void FocusDialog() override {}
    void FocusField(int) override {}
    void ShowMessage(std::string_view text, std::string_view caption, int type) override;
    void EndWithOk() override { m_endedWithOk = true; }

private:
    std::map<int, std::string> m_fields;
    std::string m_reports; // each followed by a line feed, one empty line between two
    bool m_endedWithOk = false;
};
