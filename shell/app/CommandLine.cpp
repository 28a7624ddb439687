// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "Resource.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstring>

// Turns the arguments into one action: start a new file, open a file, or print a text and leave
// with an exit code. Qt's parse() only reports what it found, so ParseCommandLine itself neither
// prints nor exits, and its caller carries out the result. IsTextRequest is a separate, rougher
// look at the raw argv that needs no Qt objects.
CommandLineInfo ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(ResourceText(kWindowTitle));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QString file = QCoreApplication::translate("CommandLine", "ФАЙЛ");
    parser.addPositionalArgument(
        file, QCoreApplication::translate("CommandLine", "Файл клиентов (.qdo), который открыть."),
        '[' + file + ']');

    CommandLineInfo info;
    // Errors come first: "--help --bogus" gives the error text and exit code 1, not the help.
    if (!parser.parse(arguments)) {
        info.action = CommandLineInfo::Action::PrintText;
        info.text = parser.errorText() + '\n';
        info.exitCode = 1;
    } else if (parser.isSet(help) || parser.isSet("help-all")) {
        info.action = CommandLineInfo::Action::PrintText;
        info.text = parser.helpText();
    } else if (parser.isSet(version)) {
        info.action = CommandLineInfo::Action::PrintText;
        info.text = QString("%1 %2\n").arg(kAppName, QUENDO_VERSION);
    } else if (parser.positionalArguments().size() > 1) {
        info.action = CommandLineInfo::Action::PrintText;
        info.text =
            QCoreApplication::translate("CommandLine", "Можно открыть только один файл.") + '\n';
        info.exitCode = 1;
    } else if (parser.positionalArguments().size() == 1) {
        info.action = CommandLineInfo::Action::FileOpen;
        info.fileName = parser.positionalArguments().constFirst();
    }
    // With no arguments the defaults stand: FileNew, exit code 0.
    return info;
}

bool IsTextRequest(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        // After "--" everything is a file name, even "-a.qdo".
        if (std::strcmp(argv[i], "--") == 0) {
            return false;
        }
        // A lone "-" does not count as an option. Options after a file name do: "a.qdo --help"
        // returns true.
        if (argv[i][0] == '-' && argv[i][1] != '\0') {
            return true;
        }
    }
    return false;
}
