// SPDX-License-Identifier: GPL-3.0-or-later
#include "TranslationFiles.h"

#include "InterfaceLanguage.h"

#include <cstdlib>
#include <system_error>

// Reads the interface language from the environment and finds the compiled translation files.
// FindTranslation walks TranslationFolders in order and stops at the first regular file, so the
// order of the folders decides which copy is used.
std::string EnvironmentLanguage() {
    return InterfaceLanguage([](const char* name) { return std::getenv(name); },
                             kTranslatedLanguages);
}

std::vector<std::filesystem::path> TranslationFolders() {
    std::vector<std::filesystem::path> folders;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // When the link cannot be read, only the build tree's folder is searched.
    if (!error) {
        // Two steps up from /usr/bin/quendo is /usr, which gives /usr/share/quendo/translations.
        folders.push_back(program.parent_path().parent_path() / "share/quendo/translations");
    }
    folders.emplace_back(QUENDO_BUILD_TRANSLATIONS);
    return folders;
}

std::filesystem::path FindTranslation(std::string_view name, std::string_view language) {
    const std::string file = std::string(name) + "_" + std::string(language) + ".qm";
    for (const std::filesystem::path& folder : TranslationFolders()) {
        // With an error code, a folder that cannot be examined counts as having no file instead of
        // throwing.
        std::error_code error;
        if (std::filesystem::is_regular_file(folder / file, error)) {
            return folder / file;
        }
    }
    return {};
}
