// SPDX-License-Identifier: GPL-3.0-or-later
#include "InterfaceLanguage.h"

#include <algorithm>
#include <optional>

namespace {

// "en" of "en_GB.UTF-8@euro"; "C" and "POSIX" name no language and are never translated.
std::string_view LanguageOf(std::string_view locale) {
    // A plain "en" has none of these characters: find_first_of gives npos and substr takes the
    // whole string.
    return locale.substr(0, locale.find_first_of("_.@"));
}

// The match is exact and case-sensitive. Russian passes without being in translated, so a caller
// lists only the other languages. The result is a copy, independent of the environment's own text.
std::optional<std::string> Translated(std::string_view locale,
                                      std::span<const std::string_view> translated) {
    const std::string_view language = LanguageOf(locale);
    if (language == kRussian ||
        std::find(translated.begin(), translated.end(), language) != translated.end()) {
        return std::string(language);
    }
    return std::nullopt;
}

} // namespace

std::string InterfaceLanguage(const EnvironmentLookup& environment,
                              std::span<const std::string_view> translated) {
    if (const char* list = environment("LANGUAGE")) {
        std::string_view rest = list;
        // With only "en" translated, "de:en_GB" drops "de" in the first pass and returns "en" in
        // the second.
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            if (auto language = Translated(rest.substr(0, colon), translated)) {
                return *language;
            }
            // The last entry has no colon, and npos + 1 would wrap to 0 and leave rest unchanged,
            // so the loop would not end.
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    // A set variable without a usable language does not end the search: LC_ALL=C with
    // LANG=en_US.UTF-8 still gives "en".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = environment(name)) {
            if (auto language = Translated(value, translated)) {
                return *language;
            }
        }
    }
    return kRussian;
}
