// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramTranslation.h"

#include "InterfaceLanguage.h"

#include <QCoreApplication>
#include <QTranslator>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Holds the process's one interface language with its Qt translators, and turns messages into that
// language. A load replaces both; after it, a text is looked up in the translators in the order
// they were loaded, and the first non-empty answer wins. Russian bypasses the lookup, since the
// source texts are Russian already. Nothing locks this state, so a load must not overlap a
// translation on another thread.
struct Loaded {
    std::string language = kRussian;
    std::vector<std::unique_ptr<QTranslator>> translators;
};

Loaded& Current() {
    static Loaded loaded;
    return loaded;
}

std::optional<std::string> Lookup(const char* context, const char* text,
                                  std::optional<std::uint64_t> count) {
    // Qt counts in int; a count past it is never met, and then takes the last form.
    const int n = count ? static_cast<int>(std::min<std::uint64_t>(*count, 1u << 30)) : -1;
    for (const auto& translator : Current().translators) {
        // An n of -1 asks Qt for the text without a plural form; a count of 5000000000 arrives
        // here as 1073741824.
        const QString found = translator->translate(context, text, nullptr, n);
        // QTranslator answers with an empty string for a text it does not have.
        if (!found.isEmpty()) {
            return found.toStdString();
        }
    }
    return std::nullopt;
}

} // namespace

bool LoadProgramTranslations(const std::string& language,
                             std::initializer_list<const char*> names) {
    Loaded& loaded = Current();
    // A QTranslator removes itself from the application when destroyed, so tr() stops using the
    // previous language here.
    loaded.translators.clear();
    loaded.language = language;
    if (language == kRussian) {
        return true;
    }
    bool all = true;
    for (const char* name : names) {
        auto translator = std::make_unique<QTranslator>();
        const std::filesystem::path file = FindTranslation(name, language);
        if (file.empty() || !translator->load(QString::fromStdString(file.string()))) {
            // The other names are still loaded: one missing file out of two gives one working
            // translator and a false result.
            all = false;
            continue;
        }
        if (QCoreApplication::instance()) {
            // The application keeps a bare pointer; loaded owns the translator, and moving the
            // unique_ptr does not move the object.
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
    return ProgramLanguage() == kRussian ? message.Russian() : RenderMessage(message, Lookup);
}

QString Translated(const Message& message) {
    return QString::fromStdString(TranslatedUtf8(message));
}

QString Translated(const char* context, const char* text) {
    return Translated(Message(context, text));
}
