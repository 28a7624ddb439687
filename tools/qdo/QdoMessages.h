// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Message.h"

#include <string>

// qdo's own texts, marked under its context: QdoText(QT_TRANSLATE_NOOP("qdo", "…"), …).
template <typename... Arguments> Message QdoText(const char* text, Arguments&&... arguments) {
    return Message("qdo", text, std::forward<Arguments>(arguments)...);
}

// Loads qdo's translation for the interface language the environment asks for, if it is not
// Russian; without it (or its module) messages stay Russian.
void LoadQdoTranslation();
// The message in the interface language, UTF-8.
std::string Shown(const Message& message);
// "qdo: MESSAGE" on standard error.
void Say(const Message& message);
// "qdo: FILE: MESSAGE" on standard error.
void SayAbout(const std::string& path, const Message& message);
