// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <vector>

namespace {

using Action = CommandLineInfo::Action;

// Runs ParseCommandLine on whole argument lists, program name first, and compares the fields of
// each result with a table row.
TEST(CommandLine, TellsWhatToDo) {
    struct Case {
        QStringList arguments;
        Action action;
        QString fileName;
        int exitCode;
    };
    // A bare "--" ends the options, so "-dash.qdo" after it is a file name. An unknown option and
    // a second file both end in text with exit code 1, while version and help give text with 0.
    const Case cases[] = {
        {{"quendo"}, Action::FileNew, "", 0},
        {{"quendo", "a.qdo"}, Action::FileOpen, "a.qdo", 0},
        {{"quendo", "--", "-dash.qdo"}, Action::FileOpen, "-dash.qdo", 0},
        {{"quendo", "--version"}, Action::PrintText, "", 0},
        {{"quendo", "-v"}, Action::PrintText, "", 0},
        {{"quendo", "--help"}, Action::PrintText, "", 0},
        {{"quendo", "--help-all"}, Action::PrintText, "", 0},
        {{"quendo", "--bogus"}, Action::PrintText, "", 1},
        {{"quendo", "a.qdo", "b.qdo"}, Action::PrintText, "", 1},
    };
    for (const Case& c : cases) {
        const CommandLineInfo info = ParseCommandLine(c.arguments);
        const std::string args = c.arguments.join(' ').toStdString();
        EXPECT_EQ(info.action, c.action) << args;
        EXPECT_EQ(info.fileName, c.fileName) << args;
        EXPECT_EQ(info.exitCode, c.exitCode) << args;
        // Comparing two booleans checks both directions: text must be present for PrintText and
        // absent for the other actions.
        EXPECT_EQ(info.text.isEmpty(), c.action != Action::PrintText) << args;
    }
    EXPECT_EQ(ParseCommandLine({"quendo", "--version"}).text, "Quendo " QUENDO_VERSION "\n");
}

TEST(CommandLine, OnlyTextRequestsGoWithoutAWindow) {
    struct Case {
        std::vector<const char*> arguments;
        bool text;
    };
    // "-" alone is no option, and "--help" after "--" is a file name, so neither is a text
    // request. An option after a file still counts, and so does the unknown "--x".
    const Case cases[] = {
        {{"quendo"}, false},          {{"quendo", "a.qdo"}, false},
        {{"quendo", "-"}, false},     {{"quendo", "--", "--help"}, false},
        {{"quendo", "--help"}, true}, {{"quendo", "a.qdo", "-v"}, true},
        {{"quendo", "--x"}, true},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        for (const char* argument : c.arguments) {
            // The cast only fits the char** parameter. The strings are literals, so IsTextRequest
            // must not write to them. No null pointer ends this argv; the count is its only bound.
            argv.push_back(const_cast<char*>(argument));
        }
        EXPECT_EQ(IsTextRequest(static_cast<int>(argv.size()), argv.data()), c.text)
            << c.arguments.back();
    }
}

// The real program, with no display at all.
struct ProgramRun {
    int exitCode;
    QString out;
    QString err;
};

// Starts the built program in a child process, waits for it and returns its exit code with the two
// output streams kept apart.
ProgramRun RunQuendo(const QStringList& arguments, const QString& language = "ru") {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LANGUAGE", language);
    // With both display variables gone, a run that needs a window cannot find one. QT_QPA_PLATFORM
    // goes too, since a value such as "offscreen" inherited from the test run would let a window
    // open without a display.
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    process.setProcessEnvironment(environment);
    process.start(QUENDO_PATH, arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(CommandLine, ProgramAnswersVersionAndHelpInRussianWithoutADisplay) {
    const ProgramRun version = RunQuendo({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "Quendo " QUENDO_VERSION "\n");

    const ProgramRun help = RunQuendo({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("Использование:")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("[ФАЙЛ]")) << help.out.toStdString();

    // The complaint about a bad option is looked for on standard error, whereas help and version
    // are read from standard output.
    const ProgramRun wrong = RunQuendo({"--bogus"});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_TRUE(wrong.err.contains("«bogus»")) << wrong.err.toStdString();
}

TEST(CommandLine, ProgramAnswersInEnglishForAnEnglishInterface) {
    const QRegularExpression cyrillic(R"(\p{Cyrillic})");
    const ProgramRun help = RunQuendo({"--help"}, "en");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("Usage:")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("[FILE]")) << help.out.toStdString();
    // Finding "Usage:" alone would miss a half-translated text, so no Cyrillic letter may appear
    // anywhere.
    EXPECT_FALSE(help.out.contains(cyrillic)) << help.out.toStdString();

    const ProgramRun wrong = RunQuendo({"--bogus"}, "en");
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_TRUE(wrong.err.contains("'bogus'")) << wrong.err.toStdString();
    EXPECT_FALSE(wrong.err.contains(cyrillic)) << wrong.err.toStdString();
}

} // namespace
