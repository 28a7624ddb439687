// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Translation.h"

#include "InterfaceLanguage.h"
#include "ProgramTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// Takes the language from the environment and applies it in two independent steps, the program's
// texts and Qt's.
QString ChosenLanguage() {
    return QString::fromStdString(EnvironmentLanguage());
}

bool LoadInterfaceTranslations(const QString& language) {
    return LoadProgramTranslations(language.toStdString(), {"quendo", "qdo"});
}

bool InstallQtTranslation(QTranslator& translator, const QString& language) {
    // Set before the early return, so default locales follow the language even when no Qt
    // translation is loaded.
    QLocale::setDefault(QLocale(language));
    if (language != kRussian) {
        return true;
    }
    if (!translator.load("qtbase_ru", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;
    }
    return QCoreApplication::installTranslator(&translator);
}
