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
