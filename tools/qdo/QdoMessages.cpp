// SPDX-License-Identifier: GPL-3.0-or-later
#include "QdoMessages.h"

#include "InterfaceLanguage.h"
#include "QdoTranslator.h"
#include "TranslationFiles.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// Puts qdo's messages into the interface language and prints them on standard error.
// LoadQdoTranslation finds a translation file, opens the Qt module and leaves its find function in
// g_find; Shown then renders through Lookup, and gives the Russian text while g_find is null. So
// the load has to come before the first message that is to be translated.
QdoTranslationFindFunction g_find = nullptr;

// The translation module beside an installed qdo (PREFIX/LIBDIR/quendo/qdo), else the build's.
std::vector<std::filesystem::path> ModulePlaces() {
    std::vector<std::filesystem::path> places;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // Two steps up from the program: /usr/bin/qdo gives /usr, to which the module's path is
        // added.
        places.push_back(program.parent_path().parent_path() / QDO_INSTALLED_MODULE);
    }
    places.emplace_back(QDO_TRANSLATION_MODULE);
    return places;
}

// Calls g_find unchecked, so it may run only once that is set; Shown sees to this. The result
// stays empty when the module has no translation.
std::optional<std::string> Lookup(const char* context, const char* text,
                                  std::optional<std::uint64_t> count) {
    std::optional<std::string> found;
    // Qt counts in int; a count past it is never met, and then takes the last form.
    const int n = count ? static_cast<int>(std::min<std::uint64_t>(*count, 1u << 30)) : -1;
    g_find(
        context, text, n,
        [](const char* utf8, std::size_t size, void* data) {
            // Copies the bytes, which last only for this call; data is the address of found, since
            // a lambda passed as a plain function pointer cannot capture.
            static_cast<std::optional<std::string>*>(data)->emplace(utf8, size);
        },
        &found);
    return found;
}

} // namespace

void LoadQdoTranslation() {
    const std::string language = EnvironmentLanguage();
    if (language == kRussian) {
        return;
    }
    const std::filesystem::path file = FindTranslation("qdo", language);
    if (file.empty()) {
        return;
    }
    for (const std::filesystem::path& place : ModulePlaces()) {
        // Kept loaded until the process ends.
        if (void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            const auto load =
                reinterpret_cast<QdoTranslationLoadFunction>(dlsym(module, "QdoTranslationLoad"));
            const auto find =
                reinterpret_cast<QdoTranslationFindFunction>(dlsym(module, "QdoTranslationFind"));
            if (load && find && load(file.c_str())) {
                // Set only after the file has loaded, so a failure leaves messages Russian.
                g_find = find;
            }
            // The first module that opens settles it; only a failed dlopen leads to the next
            // place.
            return;
        }
    }
}

std::string Shown(const Message& message) {
    return g_find ? RenderMessage(message, Lookup) : message.Russian();
}

void Say(const Message& message) {
    std::fprintf(stderr, "qdo: %s\n", Shown(message).c_str());
}

void SayAbout(const std::string& path, const Message& message) {
    std::fprintf(stderr, "qdo: %s: %s\n", path.c_str(), Shown(message).c_str());
}
