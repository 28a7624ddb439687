// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Translation.h"

#include "InterfaceLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdlib>

QString ChosenLanguage() {
    // The program's texts are Russian, and no other translation of them is built yet.
    return QString::fromStdString(
        InterfaceLanguage([](const char* name) { return std::getenv(name); }, {}));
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
