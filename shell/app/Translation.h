// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QTranslator;

// The folder of the program's translations: share/quendo/translations beside the folder the
// program runs from, where both an installation and a build put them.
QString TranslationsFolder();
// The interface language as the environment chooses it among the program's translations.
QString ChosenLanguage();
// The program's own texts in the interface language. Russian is the language they are written
// in, but its translation still gives the forms a count takes. False when it is not there.
bool InstallProgramTranslation(QTranslator& translator, const QString& language);
// Qt's own texts (buttons, file dialogs, messages) in the interface language: Qt's Russian
// translation for Russian, Qt's English texts otherwise. False when the Russian translation is
// not installed, and Qt's texts stay English.
bool InstallQtTranslation(QTranslator& translator, const QString& language);
