// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramTranslation.h"

#include "InterfaceLanguage.h"

#include <QCoreApplication>
#include <QTranslator>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace {

struct Loaded {
    std::string language = kRussian;
    std::vector<std::unique_ptr<QTranslator>> translators;
};

Loaded& Current() {
    static Loaded loaded;
    return loaded;
}

// Beside an installed program first, so that an installation never takes a build's files.
std::vector<std::filesystem::path> TranslationFolders() {
    std::vector<std::filesystem::path> folders;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        folders.push_back(program.parent_path().parent_path() / "share/quendo/translations");
    }
    folders.emplace_back(QUENDO_BUILD_TRANSLATIONS);
    return folders;
}

// The text's translation; without a QCoreApplication (qdo makes none) from the loaded files.
QString Lookup(const char* context, const char* text, int count) {
    if (QCoreApplication::instance()) {
        return QCoreApplication::translate(context, text, nullptr, count);
    }
    for (const auto& translator : Current().translators) {
        QString found = translator->translate(context, text, nullptr, count);
        if (!found.isNull()) {
            return found;
        }
    }
    return QString::fromUtf8(text);
}

std::string Render(const Message& message) {
    if (!message.Context()) {
        return message.Text();
    }
    std::vector<std::string> arguments;
    arguments.reserve(message.Arguments().size());
    for (const Message& argument : message.Arguments()) {
        arguments.push_back(Render(argument));
    }
    const std::optional<std::uint64_t>& count = message.Count();
    // Qt counts in int; a count past it is never met, and then takes the last form.
    const int n = count ? static_cast<int>(std::min<std::uint64_t>(*count, 1u << 30)) : -1;
    const QString text = Lookup(message.Context(), message.Text().c_str(), n);
    return FillMessage(text.toStdString(), arguments, count);
}

} // namespace

std::string EnvironmentLanguage() {
    return InterfaceLanguage([](const char* name) { return std::getenv(name); },
                             kTranslatedLanguages);
}

bool LoadProgramTranslations(const std::string& language,
                             std::initializer_list<const char*> names) {
    Loaded& loaded = Current();
    loaded.translators.clear();
    loaded.language = language;
    if (language == kRussian) {
        return true;
    }
    const std::vector<std::filesystem::path> folders = TranslationFolders();
    bool all = true;
    for (const char* name : names) {
        auto translator = std::make_unique<QTranslator>();
        const QString file = QString("%1_%2.qm").arg(name, QString::fromStdString(language));
        bool found = false;
        for (const std::filesystem::path& folder : folders) {
            if (translator->load(file, QString::fromStdString(folder.string()))) {
                found = true;
                break;
            }
        }
        if (!found) {
            all = false;
            continue;
        }
        if (QCoreApplication::instance()) {
            QCoreApplication::installTranslator(translator.get());
        }
        loaded.translators.push_back(std::move(translator));
    }
    return all;
}

const std::string& ProgramLanguage() {
    return Current().language;
}

std::string TranslatedUtf8(const Message& message) {
    return ProgramLanguage() == kRussian ? message.Russian() : Render(message);
}

QString Translated(const Message& message) {
    return QString::fromStdString(TranslatedUtf8(message));
}

QString Translated(const char* context, const char* text) {
    return Translated(Message(context, text));
}
