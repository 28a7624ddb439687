// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Translation.h"

#include "InterfaceLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr char kTranslationPrefix[] = "quendo_";

} // namespace

QString TranslationsFolder() {
    return QCoreApplication::applicationDirPath() + "/../share/quendo/translations";
}

QString ChosenLanguage() {
    // "en" of quendo_en.qm; one look at the folder, however many languages it holds.
    std::vector<std::string> names;
    const QString prefix = kTranslationPrefix;
    for (const QString& file :
         QDir(TranslationsFolder()).entryList({prefix + "*.qm"}, QDir::Files | QDir::Readable)) {
        names.push_back(file.mid(prefix.size()).chopped(3).toStdString());
    }
    const std::vector<std::string_view> translated(names.begin(), names.end());
    return QString::fromStdString(
        InterfaceLanguage([](const char* name) { return std::getenv(name); }, translated));
}

bool InstallProgramTranslation(QTranslator& translator, const QString& language) {
    return translator.load(kTranslationPrefix + language, TranslationsFolder()) &&
           QCoreApplication::installTranslator(&translator);
}

bool InstallQtTranslation(QTranslator& translator, const QString& language) {
    QLocale::setDefault(QLocale(language));
    if (language != kRussian) {
        return true;
    }
    if (!translator.load("qtbase_ru", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;
    }
    return QCoreApplication::installTranslator(&translator);
}
