// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QAction;
class QWidget;

// What a person reads in the window and its shown widgets: titles, labels, buttons, choices,
// tips, prompts, accessible names, the headings of lists and tables, the status bar's message,
// and every item of the widgets' menus.
QStringList ShownTexts(QWidget& window);
// The action's text, prompt and tip, and those of its menu's items, all the way down.
QStringList ActionTexts(const QAction& action);
