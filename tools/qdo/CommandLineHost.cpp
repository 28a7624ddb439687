// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLineHost.h"

#include <cstdio>

// Takes the place of a dialog: fields live in a map by id, one never set reads as empty text, and
// ShowMessage keeps information reports apart from what goes to standard error.
std::string CommandLineHost::GetFieldText(int id) {
    const auto field = m_fields.find(id);
    return field == m_fields.end() ? std::string() : field->second;
}

void CommandLineHost::SetFieldText(int id, std::string_view text) {
    m_fields[id] = text;
}

void CommandLineHost::ShowMessage(std::string_view text, std::string_view caption, int type) {
    if (type == kMessageInformation) {
        if (!m_reports.empty()) {
            m_reports += '\n';
        }
        m_reports.append(text).append("\n");
        return;
    }
    // A string_view need not end in a null byte, so each length is passed with its text.
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(text.size()), text.data());
}
