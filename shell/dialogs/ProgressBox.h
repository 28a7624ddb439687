// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/CsvDialogs.h"

#include <QString>

class QWidget;

// How long work runs before its progress box shows.
constexpr int kProgressDelayMs = 500;

// Runs work on a thread of its own while this thread's events go on, so the window keeps
// painting. Until the box shows, and again once Cancel is pressed, the user's input waits: the
// work may be reading the table the input would change. Returns when the work has ended.
void RunWithProgressBox(QWidget* owner, const QString& label, const Work& work);
