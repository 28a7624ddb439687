// SPDX-License-Identifier: GPL-3.0-or-later
#include "QdoMessages.h"

#include "ProgramTranslation.h"

#include <cstdio>

std::string Shown(const Message& message) {
    return TranslatedUtf8(message);
}

void Say(const Message& message) {
    std::fprintf(stderr, "qdo: %s\n", Shown(message).c_str());
}

void SayAbout(const std::string& path, const Message& message) {
    std::fprintf(stderr, "qdo: %s: %s\n", path.c_str(), Shown(message).c_str());
}
