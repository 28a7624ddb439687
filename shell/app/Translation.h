// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QTranslator;

// Qt's own texts (buttons, file dialogs, messages) in Russian; false when the translation is not
// installed, and Qt's texts stay English.
bool InstallRussianTranslation(QTranslator& translator);
