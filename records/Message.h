// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TranslationMarks.h"

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// A text with a count, in the three forms Russian gives it: for 1, for 2 to 4 and for 5 to 20
// (as RussianPlural chooses them), each with %n where the count goes. The first is the one marked
// for translation (QT_TRANSLATE_N_NOOP), whose translation carries the other language's forms.
struct PluralText {
    const char* context;
    std::array<const char*, 3> forms;
};

// A text for the user, kept apart from what goes into it until a program shows it in its
// interface language. The text is Russian, marked for translation under its context, with %1 to
// %9 where its arguments go: each a message of its own or a text that stands as it is in every
// language (a file name, a client's data, a number).
class Message {
public:
    Message() = default;
    template <typename... Arguments>
    Message(const char* context, const char* text, Arguments&&... arguments)
        : m_context(context),
          m_text(text), m_arguments{Argument(std::forward<Arguments>(arguments))...} {}
    template <typename... Arguments>
    Message(const PluralText& text, std::uint64_t count, Arguments&&... arguments)
        : Message(text.context, text.forms[0], std::forward<Arguments>(arguments)...) {
        m_plural = text;
        m_count = count;
    }
    // A text shown as it is, in every language.
    static Message Verbatim(std::string text);

    // Null for a verbatim text.
    const char* Context() const { return m_context; }
    // The text as marked for translation (for a count, its first form), or the verbatim text.
    const std::string& Text() const { return m_text; }
    const std::vector<Message>& Arguments() const { return m_arguments; }
    const std::optional<std::uint64_t>& Count() const { return m_count; }
    // The Russian forms of a text with a count.
    const std::optional<PluralText>& Plural() const { return m_plural; }

    // The message in Russian, the language of its texts, UTF-8.
    std::string Russian() const;
    bool operator==(const Message& other) const;

private:
    template <typename T> static Message Argument(T&& value) {
        using Plain = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<Plain, Message>) {
            return std::forward<T>(value);
        } else if constexpr (std::is_arithmetic_v<Plain>) {
            return Verbatim(std::to_string(value));
        } else {
            return Verbatim(std::string(std::forward<T>(value)));
        }
    }

    const char* m_context = nullptr;
    std::string m_text;
    std::vector<Message> m_arguments;
    std::optional<PluralText> m_plural;
    std::optional<std::uint64_t> m_count;
};

// The Russian text, as test failures and logs show a message.
std::ostream& operator<<(std::ostream& out, const Message& message);

// The texts of records/, marked under its context: RecordsText(QT_TRANSLATE_NOOP("records", …)).
template <typename... Arguments> Message RecordsText(const char* text, Arguments&&... arguments) {
    return Message("records", text, std::forward<Arguments>(arguments)...);
}

// A marked text's translation: for a count, the plural form that goes with it; empty when the
// text has none, and it stays Russian.
using MessageLookup = std::function<std::optional<std::string>(
    const char* context, const char* text, std::optional<std::uint64_t> count)>;
// The message with its text and each argument's looked up, then the arguments put in; Russian
// where the lookup has nothing (or is empty).
std::string RenderMessage(const Message& message, const MessageLookup& lookup);

// The text with %1 to %9 replaced by the arguments and %n by the count, in one pass, so that an
// argument's own % signs stay as they are. A placeholder without its argument stays too.
std::string FillMessage(std::string_view text, const std::vector<std::string>& arguments,
                        std::optional<std::uint64_t> count);
