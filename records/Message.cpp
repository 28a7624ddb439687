// SPDX-License-Identifier: GPL-3.0-or-later
#include "Message.h"

#include "RussianPlural.h"

#include <cstring>
#include <ostream>

// Renders a message as a tree: arguments first, each with the same lookup, then their texts into
// the parent's. A text without a translation falls back to Russian, in the plural form its count
// picks.
Message Message::Verbatim(std::string text) {
    Message message;
    message.m_text = std::move(text);
    return message;
}

std::string Message::Russian() const {
    return RenderMessage(*this, {});
}

std::string RenderMessage(const Message& message, const MessageLookup& lookup) {
    if (!message.Context()) {
        // Returned before any filling, so a file name containing %1 stays intact.
        return message.Text();
    }
    std::vector<std::string> arguments;
    arguments.reserve(message.Arguments().size());
    for (const Message& argument : message.Arguments()) {
        arguments.push_back(RenderMessage(argument, lookup));
    }
    const std::optional<std::uint64_t>& count = message.Count();
    if (lookup) {
        if (const auto found = lookup(message.Context(), message.Text().c_str(), count)) {
            return FillMessage(*found, arguments, count);
        }
    }
    std::string_view text = message.Text();
    // The stored text is only the first form; a count of 3 needs the second.
    if (const auto& plural = message.Plural(); plural && count) {
        text = PluralForm(*count, {plural->forms[0], plural->forms[1], plural->forms[2]});
    }
    return FillMessage(text, arguments, count);
}

bool Message::operator==(const Message& other) const {
    const auto sameContext = [&] {
        // Equal literals may have different addresses, so the characters decide; strcmp must not
        // get a null.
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
        // The zero after the last character lets a closing % be copied as it is.
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        // With the one argument "x", "%1, %2" becomes "x, %2".
        if (text[i] == '%' && next >= '1' && next <= '9' &&
            static_cast<std::size_t>(next - '1') < arguments.size()) {
            filled += arguments[next - '1'];
            // Steps over the digit, which the loop would otherwise copy after the argument.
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
