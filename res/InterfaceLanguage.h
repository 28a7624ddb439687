// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

// The variable's value, or nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

inline constexpr char kRussian[] = "ru";

// The language the interface speaks: the first entry of LANGUAGE (a colon-separated list), then
// LC_ALL, LC_MESSAGES and LANG, whose language ("en" of "en_GB.UTF-8") is among translated;
// Russian, the language of the program's own texts, when none is.
std::string InterfaceLanguage(const EnvironmentLookup& environment,
                              std::span<const std::string_view> translated);
