// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"
#include "app/Quendo.h"
#include "app/Translation.h"

#include <QCoreApplication>
#include <QTranslator>

#include <cstdio>

// Answers text requests with a windowless application object, and otherwise starts the full
// program and runs its event loop.
int main(int argc, char* argv[]) {
    if (IsTextRequest(argc, argv)) {
        // Help, the version or a wrong option: answered without a window system.
        QCoreApplication app(argc, argv);
        const QString language = ChosenLanguage();
        LoadInterfaceTranslations(language);
        QTranslator translator;
        // Goes in before parsing, as a translator affects only later lookups; it is uninstalled
        // when the object is destroyed, so it must outlive the parsing.
        InstallQtTranslation(translator, language);
        const CommandLineInfo info = ParseCommandLine(QCoreApplication::arguments());
        std::fputs(info.text.toLocal8Bit().constData(), info.exitCode == 0 ? stdout : stderr);
        return info.exitCode;
    }
    CQuendoApp app(argc, argv);
    if (!app.InitInstance(QCoreApplication::arguments())) {
        return 1;
    }
    return CQuendoApp::exec();
}
