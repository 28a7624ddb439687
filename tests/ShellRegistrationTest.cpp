#include "app/ShellRegistration.h"
#include "ShellTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>

namespace {

TEST(DesktopExecLine, QuotesAndEscapesAsDesktopEntriesNeed) {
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
    static QString Text(const QString& path) { return QString::fromStdString(ReadBytes(path)); }

    TestHome m_home;
};

TEST_F(ShellRegistrationTest, WritesThePackageTheEntryAndTheIconsOnceEach) {
    const QStringList files = {File("mime/packages/quendo.xml"),
                               File("applications/quendo.desktop"),
                               File("icons/hicolor/64x64/apps/quendo.png"),
                               File("icons/hicolor/32x32/mimetypes/application-x-quendo.png")};
    EXPECT_EQ(RegisterShellFileTypes(m_home.DataHome(), "/opt/my apps/quendo"), files);

    const QString entry = Text(files[1]);
    EXPECT_TRUE(entry.contains("\nName=Quendo\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/my apps/quendo\" %f\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nMimeType=application/x-quendo;\n")) << entry.toStdString();
    const QString package = Text(files[0]);
    EXPECT_TRUE(package.contains(R"(<mime-type type="application/x-quendo">)"));
    EXPECT_TRUE(package.contains(R"(<glob pattern="*.qdo"/>)"));
    EXPECT_TRUE(package.contains("<comment>Список клиентов фирмы</comment>"));
    EXPECT_EQ(QImage(files[2]).size(), QSize(64, 64));
    EXPECT_EQ(QImage(files[3]).size(), QSize(32, 32));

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
    EXPECT_TRUE(Text(File("mime/globs2")).contains("application/x-quendo:*.qdo"));
    EXPECT_TRUE(QFileInfo::exists(File("mime/application/x-quendo.xml")));
}

using StartUpRegistrationTest = ShellTest;

TEST_F(StartUpRegistrationTest, EveryStartRegistersThisProgram) {
    const QString entry =
        QString::fromStdString(ReadBytes(m_home.DataHome() + "/applications/quendo.desktop"));
    EXPECT_TRUE(
        entry.contains("\nExec=" + DesktopExecLine(QCoreApplication::applicationFilePath()) + '\n'))
        << entry.toStdString();
}

} // namespace
