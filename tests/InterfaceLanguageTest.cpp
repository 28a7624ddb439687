// SPDX-License-Identifier: GPL-3.0-or-later
#include "InterfaceLanguage.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Checks how InterfaceLanguage picks the interface's language from environment variables, which it
// reads through a lookup function, and a list of translated languages. Each case carries its own
// map of variables, so the environment the tests run in plays no part. Russian is expected both
// when it is asked for and when nothing asked for has a translation, as with an empty list.
constexpr std::string_view kEnglish[] = {"en"};

TEST(InterfaceLanguageTest, TakesTheFirstTranslatedLanguageOfTheEnvironment) {
    const struct {
        const char* name;
        std::map<std::string, std::string> environment;
        std::string expected;
    } cases[] = {
        {"nothing set", {}, "ru"},
        {"C", {{"LANG", "C"}}, "ru"},
        {"POSIX", {{"LC_ALL", "POSIX"}}, "ru"},
        {"C.UTF-8", {{"LANG", "C.UTF-8"}}, "ru"},
        {"an untranslated language", {{"LANG", "de_DE.UTF-8"}}, "ru"},
        {"English by LANG", {{"LANG", "en_GB.UTF-8"}}, "en"},
        {"Russian by LANG", {{"LANG", "ru_RU.UTF-8"}}, "ru"},
        {"LANGUAGE before LANG", {{"LANGUAGE", "en"}, {"LANG", "ru_RU.UTF-8"}}, "en"},
        {"LANGUAGE's first translated entry", {{"LANGUAGE", "de:fr_FR:en_US:ru"}}, "en"},
        {"LANGUAGE untranslated, then LC_ALL", {{"LANGUAGE", "de"}, {"LC_ALL", "en_US"}}, "en"},
        {"LC_ALL before LC_MESSAGES", {{"LC_ALL", "ru_RU"}, {"LC_MESSAGES", "en_US"}}, "ru"},
        {"LC_MESSAGES before LANG", {{"LC_MESSAGES", "en_US"}, {"LANG", "ru_RU"}}, "en"},
        {"an empty entry and a modifier", {{"LANGUAGE", ":en@quot"}}, "en"},
        {"C in LC_ALL passes to LANG", {{"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}}, "en"},
        {"a prefix of a language is no language", {{"LANG", "e"}, {"LANGUAGE", "eng"}}, "ru"},
    };
    for (const auto& c : cases) {
        // An absent variable gives null, as getenv does. The pointer for a found one points into
        // the case's own map, which outlives the call.
        const auto lookup = [&](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(InterfaceLanguage(lookup, kEnglish), c.expected) << c.name;
    }
}

TEST(InterfaceLanguageTest, WithoutTranslationsTheInterfaceIsRussian) {
    // Every variable asks for English here, whatever its name, so only the missing translation can
    // lead to Russian.
    const auto english = [](const char*) { return "en_US.UTF-8"; };
    EXPECT_EQ(InterfaceLanguage(english, {}), "ru");
}

} // namespace
