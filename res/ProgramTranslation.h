// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Message.h"
#include "TranslationFiles.h"

#include <QString>

#include <initializer_list>
#include <string>

// Makes language the one messages are shown in and loads the program's translations into it:
// NAME_LANGUAGE.qm for each name (see FindTranslation). Russian loads nothing. With a
// QCoreApplication the translations are installed into it, so that tr() sees them too. False
// when a translation file is missing or unreadable; its texts then stay Russian.
bool LoadProgramTranslations(const std::string& language, std::initializer_list<const char*> names);
// The language set by the last load, "ru" before any.
const std::string& ProgramLanguage();

// The message in the program's language: its text translated under its context (the plural
// form that goes with its count), then its arguments, each translated as a message of its own.
QString Translated(const Message& message);
// The same as UTF-8; in Russian without Qt's strings at all.
std::string TranslatedUtf8(const Message& message);
// A marked text without arguments.
QString Translated(const char* context, const char* text);
