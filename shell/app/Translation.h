// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QTranslator;

// The interface language as the environment chooses it among the program's translations.
QString ChosenLanguage();
// Qt's own texts (buttons, file dialogs, messages) in the interface language: Qt's Russian
// translation for Russian, Qt's English texts otherwise. False when the Russian translation is
// not installed, and Qt's texts stay English.
bool InstallQtTranslation(QTranslator& translator, const QString& language);
