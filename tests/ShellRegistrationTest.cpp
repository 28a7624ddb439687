// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ShellRegistration.h"
#include "ShellTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>

namespace {

// Checks how the program registers its file type for the desktop: the Exec line, the files written
// to the user's data folder, and when an installed entry makes them unnecessary.
// RegisterShellFileTypes and UpdateShellRegistration return the paths they changed, so most tests
// compare that list first and then look at the files. Each fixture has its own TestHome, and the
// start-up test relies on ShellTest having started the app.
TEST(DesktopExecLine, QuotesAndEscapesAsDesktopEntriesNeed) {
    // A space or an apostrophe puts the path in quotes. Inside them a dollar sign or quote gets a
    // backslash, which is doubled again as a desktop-file string, so a$b becomes a\\$b and one
    // backslash becomes four. A percent sign is doubled, with or without quotes, since a single
    // one starts a field code such as %f.
    const std::pair<QString, QString> cases[] = {
        {"/usr/bin/quendo", "/usr/bin/quendo %f"},
        {"/opt/my apps/quendo", R"("/opt/my apps/quendo" %f)"},
        {"/opt/it's/quendo", R"("/opt/it's/quendo" %f)"},
        {"/opt/a$b/quendo", R"("/opt/a\\$b/quendo" %f)"},
        {"/opt/a\"b/quendo", R"("/opt/a\\"b/quendo" %f)"},
        {"/opt/back\\slash/quendo", R"("/opt/back\\\\slash/quendo" %f)"},
        {"/opt/100%/quendo", "/opt/100%%/quendo %f"},
        {"/opt/100% sure/quendo", R"("/opt/100%% sure/quendo" %f)"},
    };
    for (const auto& [program, line] : cases) {
        EXPECT_EQ(DesktopExecLine(program).toStdString(), line.toStdString())
            << program.toStdString();
    }
}

class ShellRegistrationTest : public testing::Test {
protected:
    QString File(const QString& name) const { return m_home.DataHome() + '/' + name; }
    // A file that is missing reads as the text <missing>, so a check on its contents fails with
    // that text shown.
    static QString Text(const QString& path) { return QString::fromStdString(ReadBytes(path)); }

    TestHome m_home;
};

TEST_F(ShellRegistrationTest, WritesThePackageTheEntryAndTheIconsOnceEach) {
    // The order matters: it is compared with the returned list, and the checks below use 0 for the
    // package, 1 for the entry and 2 onwards for the icons.
    const QStringList files = {File("mime/packages/quendo.xml"),
                               File("applications/quendo.desktop"),
                               File("icons/hicolor/64x64/apps/quendo.png"),
                               File("icons/hicolor/128x128/apps/quendo.png"),
                               File("icons/hicolor/256x256/apps/quendo.png"),
                               File("icons/hicolor/32x32/mimetypes/application-x-quendo.png"),
                               File("icons/hicolor/64x64/mimetypes/application-x-quendo.png")};
    EXPECT_EQ(RegisterShellFileTypes(m_home.DataHome(), "/opt/my apps/quendo"), files);

    const QString entry = Text(files[1]);
    // The line breaks at both ends make the pattern match a whole line.
    EXPECT_TRUE(entry.contains("\nName=Quendo\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/my apps/quendo\" %f\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nMimeType=application/x-quendo;\n")) << entry.toStdString();
    const QString package = Text(files[0]);
    EXPECT_TRUE(package.contains(R"(<mime-type type="application/x-quendo">)"));
    EXPECT_TRUE(package.contains(R"(<glob pattern="*.qdo"/>)"));
    EXPECT_TRUE(package.contains("<comment>Список клиентов фирмы</comment>"));
    // In the order of the icons in files, starting at index 2.
    const QSize sizes[] = {{64, 64}, {128, 128}, {256, 256}, {32, 32}, {64, 64}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(QImage(files[2 + i]).size(), sizes[i]) << files[2 + i].toStdString();
    }

    // The same program again changes nothing. Another program changes only the entry, and a
    // package edited by hand is put back as it was.
    EXPECT_EQ(RegisterShellFileTypes(m_home.DataHome(), "/opt/my apps/quendo"), QStringList());
    EXPECT_EQ(RegisterShellFileTypes(m_home.DataHome(), "/usr/bin/quendo"), QStringList{files[1]});
    EXPECT_TRUE(Text(files[1]).contains("\nExec=/usr/bin/quendo %f\n"));
    WriteBytes(files[0], "changed by hand");
    EXPECT_EQ(RegisterShellFileTypes(m_home.DataHome(), "/usr/bin/quendo"), QStringList{files[0]});
    EXPECT_EQ(Text(files[0]), package);
}

TEST_F(ShellRegistrationTest, RefreshesTheMimeDatabase) {
    if (QStandardPaths::findExecutable("update-mime-database").isEmpty()) {
        GTEST_SKIP() << "update-mime-database is not installed";
    }
    RegisterShellFileTypes(m_home.DataHome(), "/usr/bin/quendo");
    // update-mime-database generates globs2 from the packages, so the pattern there shows that the
    // tool ran after the package was written.
    EXPECT_TRUE(Text(File("mime/globs2")).contains("application/x-quendo:*.qdo"));
    EXPECT_TRUE(QFileInfo::exists(File("mime/application/x-quendo.xml")));
}

// A system data folder that holds an installed entry, and a program file for it to name.
class InstalledRegistrationTest : public ShellRegistrationTest {
protected:
    // The members are initialised before this body runs, so m_program already has its path. The
    // file is made executable so that it can stand for a program found through PATH.
    InstalledRegistrationTest() {
        Put(m_program, "");
        QFile::setPermissions(m_program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Makes the folder first, because WriteBytes fails where it does not exist.
    static void Put(const QString& path, const std::string& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        WriteBytes(path, bytes);
    }
    // exec goes in verbatim, so the caller does the quoting, usually with DesktopExecLine.
    void InstallEntry(const QString& exec) const {
        Put(m_system + "/applications/quendo.desktop",
            ("[Desktop Entry]\nType=Application\nName=Quendo\nExec=" + exec + "\n").toStdString());
    }
    // The user's data folder is also the first of the folders to search, before the system one.
    QStringList Update() const {
        return UpdateShellRegistration(m_home.DataHome(), {m_home.DataHome(), m_system}, m_program);
    }

    const QString m_system = m_home.Path("system share");
    // The space forces quotes in the Exec line, so the comparison with an installed entry covers
    // the quoted form.
    const QString m_program = m_home.Path("my bin/quendo");
    const QString m_entry = File("applications/quendo.desktop");
};

TEST_F(InstalledRegistrationTest, AnEntryThatStartsThisProgramLeavesTheUsersFolderAlone) {
    const QByteArray path = qgetenv("PATH");
    // Puts the program's folder first in PATH, so that the bare name in the second Exec line leads
    // to m_program.
    qputenv("PATH", QFileInfo(m_program).absolutePath().toUtf8() + ':' + path);
    for (const QString& exec : {DesktopExecLine(m_program), QString("quendo %f")}) {
        InstallEntry(exec);
        EXPECT_EQ(Update(), QStringList()) << exec.toStdString();
        // Not even the data folder may be created.
        EXPECT_FALSE(QFileInfo::exists(m_home.DataHome())) << exec.toStdString();
    }
    // The environment belongs to the whole process, so later tests need the old value back.
    qputenv("PATH", path);
}

TEST_F(InstalledRegistrationTest, AnEntryForAnotherProgramStillRegistersPerUser) {
    // A program that does not exist, a different one, and an empty Exec line.
    for (const QString& exec : {QString("/nonexistent/quendo %f"), QString("true %f"), QString()}) {
        InstallEntry(exec);
        // The MIME package, the entry and five icons.
        EXPECT_EQ(Update().size(), 7) << exec.toStdString();
        EXPECT_TRUE(Text(m_entry).contains("\nExec=" + DesktopExecLine(m_program) + '\n'));
        // Without this the next round would find the files already written, and fewer than 7 would
        // be reported.
        QDir(m_home.DataHome()).removeRecursively();
    }
}

TEST_F(InstalledRegistrationTest, RemovesTheEntryOfABuildFolderRunAndKeepsOneTheUserEdited) {
    InstallEntry(DesktopExecLine(m_program));
    // The space and the percent sign mean that the entry holds this path quoted and with %% in it,
    // and it must still be recognised.
    const QString built = "/home/u/src/quendo 100%/build/shell/quendo";
    RegisterShellFileTypes(m_home.DataHome(), built);
    // Here the returned path is that of the entry removed; the MIME package stays.
    EXPECT_EQ(Update(), QStringList{m_entry});
    EXPECT_FALSE(QFileInfo::exists(m_entry));
    EXPECT_TRUE(QFileInfo::exists(File("mime/packages/quendo.xml")));
    EXPECT_EQ(Update(), QStringList());

    // An added option, a bare program name and no Exec line at all: each differs from what
    // registration writes, so the file must stay byte for byte.
    for (const char* edited : {"Exec=/home/u/src/build/shell/quendo --big-font %f\n",
                               "Exec=quendo %f\n", "Name=Quendo\n"}) {
        Put(m_entry, edited);
        EXPECT_EQ(Update(), QStringList()) << edited;
        EXPECT_EQ(ReadBytes(m_entry), edited);
    }
}

using StartUpRegistrationTest = ShellTest;

TEST_F(StartUpRegistrationTest, EveryStartRegistersThisProgram) {
    // Nothing is registered in the test itself; the app's start in SetUp has already written the
    // entry.
    const QString entry =
        QString::fromStdString(ReadBytes(m_home.DataHome() + "/applications/quendo.desktop"));
    EXPECT_TRUE(
        entry.contains("\nExec=" + DesktopExecLine(QCoreApplication::applicationFilePath()) + '\n'))
        << entry.toStdString();
}

} // namespace
