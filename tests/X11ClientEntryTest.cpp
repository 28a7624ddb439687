// SPDX-License-Identifier: GPL-3.0-or-later
// The real quendo on a real X server (Xvfb), driven with real key presses (xdotool): clients go in
// through the input dialog and out through Ctrl+S into a client file.

#include "RecordsTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

namespace {

using namespace std::chrono_literals;

// Long enough for a sanitized build on a busy machine; only a hang ever takes this long.
constexpr auto kPatience = 60s;

bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

// The X server WithXvfb.sh started, and the keys and windows on it.
class XServer {
public:
    XServer() : m_display(qEnvironmentVariable("DISPLAY")) {
        // A Russian user's keyboard: Cyrillic keys of their own beside the Latin ones, so that
        // xdotool need not remap keys while it types.
        QProcess keyboard;
        keyboard.start("setxkbmap", {"-layout", "us,ru"});
        keyboard.waitForFinished();
    }

    bool IsUp() const { return m_display.startsWith(':') && m_display.size() > 1; }

    // xdotool's output, trimmed; empty when it failed.
    QString Tool(const QStringList& arguments) const {
        QProcess tool;
        tool.start("xdotool", arguments);
        if (!tool.waitForFinished() || tool.exitCode() != 0) {
            return QString();
        }
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }

    void Key(const QString& keys) const { Tool({"key", "--delay", "40", keys}); }
    void Type(const QString& text) const { Tool({"type", "--delay", "40", text}); }
    QString Focused() const { return Tool({"getwindowfocus"}); }

    // The first shown window whose title matches pattern, once there is one.
    QString WaitForWindow(const QString& pattern) const {
        QString window;
        WaitFor([&] {
            window = Tool({"search", "--onlyvisible", "--name", pattern}).section('\n', 0, 0);
            return !window.isEmpty();
        });
        return window;
    }

    // There is no window manager to hand the keyboard to a window, so the test does it, as a
    // window manager would for the window the user turns to.
    bool Focus(const QString& window) const {
        Tool({"windowfocus", "--sync", window});
        return WaitFor([&] { return Focused() == window; });
    }

    bool WaitUntilGone(const QString& window) const {
        return WaitFor([&] {
            return !Tool({"search", "--onlyvisible", "--name", "."}).split('\n').contains(window);
        });
    }

private:
    QString m_display;
};

struct Client {
    QString number;
    QString name;
    QString postal;
    QString account;
    QString date;
};

// The client file as its layout says: the count, then 144 bytes a client.
std::string ExpectedFile(const std::vector<Client>& clients) {
    std::string bytes = Le32(static_cast<std::int32_t>(clients.size()));
    for (const Client& client : clients) {
        bytes +=
            Record(client.number.toInt(), Cp(client.name.toStdString()),
                   Cp(client.postal.toStdString()), client.account.toInt(), client.date.toInt());
    }
    return bytes;
}

TEST(X11ClientEntryTest, ThreeClientsTypedInAndSavedWithCtrlS) {
    XServer x;
    ASSERT_TRUE(x.IsUp()) << "no X server: run this through WithXvfb.sh";
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());

    QProcess quendo;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The program is killed at the end; what it still holds then is no leak.
    environment.insert("ASAN_OPTIONS", "detect_leaks=0");
    quendo.setProcessEnvironment(environment);
    quendo.setWorkingDirectory(work.path());
    quendo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    quendo.start(QUENDO_PATH, QStringList());
    ASSERT_TRUE(quendo.waitForStarted());

    const QString main = x.WaitForWindow("Список клиентов фирмы");
    ASSERT_FALSE(main.isEmpty()) << "no main window";
    ASSERT_TRUE(x.Focus(main));

    x.Key("F1");
    const QString input = x.WaitForWindow("Ввод информации о клиенте фирмы");
    ASSERT_FALSE(input.isEmpty()) << "F1 opened no input dialog";
    ASSERT_TRUE(x.Focus(input));
    const std::vector<Client> clients = {
        {"12", "Ivanov Ivan", "Tomsk, Lenina 5", "40702", "2024"},
        {"7", "Петров Пётр Петрович", "Омск", "1", "1999"},
        {"305", "", "а/я 15", "0", "2001"},
    };
    for (const Client& client : clients) {
        const QStringList fields = {client.number, client.name, client.postal, client.account,
                                    client.date};
        for (int i = 0; i < fields.size(); ++i) {
            x.Type(fields[i]);
            x.Key(i + 1 < fields.size() ? "Tab" : "Return");
        }
    }
    x.Key("Escape");
    ASSERT_TRUE(x.WaitUntilGone(input)) << "Esc left the input dialog open";

    ASSERT_TRUE(x.Focus(main));
    x.Key("ctrl+s");
    const QString save = x.WaitForWindow("Сохранить как|Save As");
    ASSERT_FALSE(save.isEmpty()) << "Ctrl+S opened no save dialog";
    ASSERT_TRUE(x.Focus(save));
    x.Key("ctrl+a");
    x.Type("clients");
    x.Key("Return");

    const QString path = QDir(work.path()).filePath("clients.qdo");
    EXPECT_FALSE(x.WaitForWindow("^clients.qdo - Список клиентов фирмы$").isEmpty())
        << "the title does not name the saved file";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(file.readAll().toStdString(), ExpectedFile(clients));

    quendo.kill();
    quendo.waitForFinished();
}

} // namespace
