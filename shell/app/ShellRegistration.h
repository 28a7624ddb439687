// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The value of a desktop entry's Exec key that runs program with one file: the program quoted
// as the Desktop Entry rules want, then %f.
QString DesktopExecLine(const QString& program);

// Makes ".qdo" files open with program for the current user: the MIME package, the desktop
// entry and the icons under dataHome (XDG_DATA_HOME). Only files whose content differs are
// written; then the MIME database is refreshed. Returns the files written.
QStringList RegisterShellFileTypes(const QString& dataHome, const QString& program);

// What a start does: when one of systemDataDirs holds the desktop entry that starts program (an
// installed program), the desktop knows it already, so nothing is written under dataHome and a
// per-user entry that a run from a build folder wrote (its Exec names an absolute program) is
// removed, for the menu to start the installed program. Otherwise the program registers itself
// per user. dataHome itself is skipped among systemDataDirs. Returns the files written or removed.
QStringList UpdateShellRegistration(const QString& dataHome, const QStringList& systemDataDirs,
                                    const QString& program);
