// SPDX-License-Identifier: GPL-3.0-or-later
// On a real X server with QT_SCALE_FACTOR=2 (the real-X test runs it so): what the screen shows.
#include "Resource.h"
#include "ShellTestSupport.h"
#include "app/MainFrm.h"

#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QToolBar>

namespace {

// Looks for the double-size toolbar pictures in a grab of the real window. The fixture starts the
// app, then skips unless the platform is xcb at a device pixel ratio of 2. The test cuts each
// button's picture out of the strip and has Shows search for it within that button's part of the
// grab. Widget geometry is in logical units and the grab in device pixels, so positions and sizes
// are doubled.
class ScaledScreen : public ShellTest {
protected:
    void SetUp() override {
        // Comes first because it creates the application, whose platform and pixel ratio are read
        // next.
        ShellTest::SetUp();
        if (QGuiApplication::platformName() != "xcb" || qApp->devicePixelRatio() != 2) {
            GTEST_SKIP() << "not on an X server at 200 %";
        }
    }
};

// Whether picture, but for its button-face pixels, stands somewhere inside area of shot.
bool Shows(const QImage& shot, const QRect& area, const QImage& picture) {
    // Opaque grey as an RGB32 pixel. Picture pixels of this colour match anything on the screen,
    // so the button's background is not compared.
    const QRgb face = 0xffc0c0c0;
    // QRect's bottom() and right() are the last row and column inside, hence the + 1. A picture as
    // large as the area is tried at one position; a larger one at none, giving false.
    for (int y = area.top(); y + picture.height() <= area.bottom() + 1; ++y) {
        for (int x = area.left(); x + picture.width() <= area.right() + 1; ++x) {
            bool same = true;
            for (int py = 0; same && py < picture.height(); ++py) {
                for (int px = 0; same && px < picture.width(); ++px) {
                    const QRgb drawn = picture.pixel(px, py);
                    same = drawn == face || shot.pixel(x + px, y + py) == drawn;
                }
            }
            if (same) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(ScaledScreen, ToolbarButtonsShowThePicturesDrawnForTwiceTheSize) {
    Frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    // Exposed does not mean fully painted, so the toolbar gets a little longer to appear.
    QTest::qWait(200);
    const QImage shot = Frame()
                            .screen()
                            ->grabWindow(Frame().winId())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), Frame().size() * 2);
    const QImage strip = QImage(":/res/toolbar@2x.png").convertToFormat(QImage::Format_RGB32);
    const QImage small = QImage(":/res/toolbar.png").convertToFormat(QImage::Format_RGB32);
    // Each command with the place of its picture in the strip, counted from 0.
    const std::pair<int, int> buttons[] = {{ID_FILE_NEW, 0},     {ID_FILE_SAVE, 2},
                                           {ID_CLIENT_INPUT, 3}, {ID_CLIENT_SEARCH, 5},
                                           {ID_FILE_PRINT, 6},   {ID_APP_ABOUT, 7}};
    for (const auto& [id, place] : buttons) {
        const QWidget* button = Frame().ToolBar()->widgetForAction(Frame().Action(id));
        ASSERT_NE(button, nullptr) << id;
        const QRect area(button->mapTo(&Frame(), QPoint(0, 0)) * 2, button->size() * 2);
        // Place 2, for example, starts at x = 64 in the double strip and at x = 32 in the small
        // one.
        const QImage sharp = strip.copy(place * 32, 0, 32, 30);
        const QImage enlarged = small.copy(place * 16, 0, 16, 15).scaled(32, 30);
        // If the small picture merely enlarged were identical, finding the sharp one would prove
        // nothing.
        ASSERT_NE(sharp, enlarged) << id << ": the two drawings cannot be told apart";
        EXPECT_TRUE(Shows(shot, area, sharp)) << id;
    }
}

} // namespace
