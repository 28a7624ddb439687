// SPDX-License-Identifier: GPL-3.0-or-later
#include "Message.h"

#include "RussianPlural.h"

#include <cstring>
#include <ostream>

Message Message::Verbatim(std::string text) {
    Message message;
    message.m_text = std::move(text);
    return message;
}

std::string Message::Russian() const {
    std::vector<std::string> arguments;
    arguments.reserve(m_arguments.size());
    for (const Message& argument : m_arguments) {
        arguments.push_back(argument.Russian());
    }
    std::string_view text = m_text;
    if (m_plural && m_count) {
        const auto& forms = m_plural->forms;
        text = PluralForm(*m_count, {forms[0], forms[1], forms[2]});
    }
    return FillMessage(text, arguments, m_count);
}

bool Message::operator==(const Message& other) const {
    const auto sameContext = [&] {
        return m_context == other.m_context ||
               (m_context && other.m_context && std::strcmp(m_context, other.m_context) == 0);
    };
    return sameContext() && m_text == other.m_text && m_arguments == other.m_arguments &&
           m_count == other.m_count;
}

std::string FillMessage(std::string_view text, const std::vector<std::string>& arguments,
                        std::optional<std::uint64_t> count) {
    std::string filled;
    filled.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] == '%' && next >= '1' && next <= '9' &&
            static_cast<std::size_t>(next - '1') < arguments.size()) {
            filled += arguments[next - '1'];
            ++i;
        } else if (text[i] == '%' && next == 'n' && count) {
            filled += std::to_string(*count);
            ++i;
        } else {
            filled += text[i];
        }
    }
    return filled;
}

std::ostream& operator<<(std::ostream& out, const Message& message) {
    return out << message.Russian();
}
