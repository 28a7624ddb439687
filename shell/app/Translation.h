// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QTranslator;

// The interface language as the environment chooses it among the program's translations.
QString ChosenLanguage();
// The program's own texts and the messages of records/ and exchange/ in the interface language.
// False when a translation is missing, and its texts stay Russian.
bool LoadInterfaceTranslations(const QString& language);
// Qt's own texts (buttons, file dialogs, messages) in the interface language: Qt's Russian
// translation for Russian, Qt's English texts otherwise. False when the Russian translation is
// not installed, and Qt's texts stay English.
bool InstallQtTranslation(QTranslator& translator, const QString& language);
