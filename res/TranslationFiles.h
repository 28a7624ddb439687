// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The languages the program's texts are translated into, besides Russian, their own.
inline constexpr std::string_view kTranslatedLanguages[] = {"en"};

// The interface language this process's environment asks for (see InterfaceLanguage): "ru" or
// one of the translated languages.
std::string EnvironmentLanguage();

// Where the compiled translations are looked for: beside an installed program first
// (PREFIX/share/quendo/translations for PREFIX/bin/PROGRAM), so that an installation never takes
// a build's files, then the build tree's.
std::vector<std::filesystem::path> TranslationFolders();
// The first of NAME_LANGUAGE.qm in the folders; empty when there is none.
std::filesystem::path FindTranslation(std::string_view name, std::string_view language);
