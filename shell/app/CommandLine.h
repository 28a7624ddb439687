// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for: quendo [FILE], --help, --version.
struct CommandLineInfo {
    enum class Action { FileNew, FileOpen, PrintText };
    Action action = Action::FileNew;
    QString fileName;
    // For PrintText: what to print, and the exit status.
    QString text;
    int exitCode = 0;
};

// arguments[0] is the program.
CommandLineInfo ParseCommandLine(const QStringList& arguments);
// Whether the command line asks for nothing but text (help, version, or a wrong option), so that
// no window system is needed to answer it.
bool IsTextRequest(int argc, char** argv);
