// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/LockKeys.h"
#include "Resource.h"
#include "ShellTestSupport.h"
#include "app/MainFrm.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QTest>

namespace {

// Needs a real X server: the Xvfb test runs it there; elsewhere it has nothing to look at.
class LockKeysOnX11 : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        if (QGuiApplication::platformName() != "xcb") {
            GTEST_SKIP() << "not on an X server";
        }
    }

    static void PressKey(const char* key) {
        ASSERT_EQ(QProcess::execute("xdotool", {"key", key}), 0) << key;
    }
};

TEST_F(LockKeysOnX11, PanesShowTheKeyboardsLocks) {
    // Scroll Lock too is read from the server, but its default keymap locks nothing with it.
    const std::pair<const char*, int> keys[] = {{"Caps_Lock", ID_INDICATOR_CAPS},
                                                {"Num_Lock", ID_INDICATOR_NUM}};
    for (const auto& [key, pane] : keys) {
        Frame().UpdateIndicators();
        const QString before = Frame().IndicatorPane(pane)->text();
        PressKey(key);
        Frame().UpdateIndicators();
        const QString after = Frame().IndicatorPane(pane)->text();
        PressKey(key);
        Frame().UpdateIndicators();
        EXPECT_NE(before, after) << key;
        EXPECT_EQ(Frame().IndicatorPane(pane)->text(), before) << key;
        EXPECT_TRUE(QStringList({"", kIndicatorCaps, kIndicatorNum}).contains(after)) << key;
    }
    const LockKeyState state = QueryLockKeys();
    EXPECT_TRUE(state.caps.has_value());
    EXPECT_TRUE(state.num.has_value());
    EXPECT_TRUE(state.scroll.has_value());
}

TEST_F(LockKeysOnX11, PanesFollowTheKeyAsTheWindowReceivesIt) {
    // No window manager gives the window the keyboard; do what one would.
    ASSERT_EQ(
        QProcess::execute("xdotool", {"windowfocus", "--sync", QString::number(Frame().winId())}),
        0);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    const QLabel* caps = Frame().IndicatorPane(ID_INDICATOR_CAPS);
    const QString before = caps->text();
    PressKey("Caps_Lock"); // no call here: the window's own key event must bring the change
    EXPECT_TRUE(QTest::qWaitFor([&] { return caps->text() != before; }));
    PressKey("Caps_Lock");
    EXPECT_TRUE(QTest::qWaitFor([&] { return caps->text() == before; }));
}

} // namespace
