// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientCount.h"

namespace {

// The forms stand in the order one, few, many, as for 1, 3 and 5.
constexpr PluralText kClients = {
    "records", {QT_TRANSLATE_N_NOOP("records", "%n клиент"), "%n клиента", "%n клиентов"}};
// In the genitive few and many share a form, which is repeated to fill its place.
constexpr PluralText kClientsGenitive = {
    "records", {QT_TRANSLATE_N_NOOP("records", "%n клиента"), "%n клиентов", "%n клиентов"}};

} // namespace

std::string ClientCount(std::uint64_t count) {
    // Going through the message keeps both results on the same forms.
    return ClientCountMessage(count).Russian();
}

std::string ClientCountGenitive(std::uint64_t count) {
    return ClientCountGenitiveMessage(count).Russian();
}

Message ClientCountMessage(std::uint64_t count) {
    return Message(kClients, count);
}

Message ClientCountGenitiveMessage(std::uint64_t count) {
    return Message(kClientsGenitive, count);
}
