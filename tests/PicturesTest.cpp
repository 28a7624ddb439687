// SPDX-License-Identifier: GPL-3.0-or-later
#include <QImage>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

TEST(Pictures, HaveTheirSizesAndColourDepths) {
    struct Case {
        const char* name;
        QSize size;
        bool sixteenColours; // otherwise true colour
    };
    const Case cases[] = {{":/res/quendo.png", {64, 64}, false},
                          {":/res/quendo@2x.png", {128, 128}, false},
                          {":/res/quendo@4x.png", {256, 256}, false},
                          {":/res/quendo-document.png", {32, 32}, true},
                          {":/res/quendo-document@2x.png", {64, 64}, true},
                          {":/res/toolbar.png", {128, 15}, true},
                          {":/res/toolbar@2x.png", {256, 30}, true},
                          {":/res/about.png", {66, 66}, false},
                          {":/res/about@2x.png", {132, 132}, false}};
    for (const Case& c : cases) {
        const QImage image(c.name);
        ASSERT_FALSE(image.isNull()) << c.name;
        EXPECT_EQ(image.size(), c.size) << c.name;
        EXPECT_FALSE(image.hasAlphaChannel()) << c.name;
        if (c.sixteenColours) {
            EXPECT_EQ(image.format(), QImage::Format_Indexed8) << c.name;
            EXPECT_LE(image.colorCount(), 16) << c.name;
        } else {
            EXPECT_EQ(image.depth(), 32) << c.name; // RGB without alpha, as Qt holds 24-bit
            EXPECT_GT(image.convertToFormat(QImage::Format_Indexed8).colorCount(), 16) << c.name;
        }
    }
}

// Whether two colours are near enough for smoothing to have made the difference.
bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
               std::abs(qBlue(a) - qBlue(b)) <
           60;
}

// A picture for a scaled screen is drawn afresh at its size: most of its pixels have the colour
// of the 1x picture's pixel they stand for, but it is no enlarged copy.
TEST(Pictures, LargerOnesAreTheSamePicturesDrawnAtTheirSize) {
    const std::pair<const char*, const char*> pairs[] = {
        {":/res/quendo.png", ":/res/quendo@2x.png"},
        {":/res/quendo-document.png", ":/res/quendo-document@2x.png"},
        {":/res/toolbar.png", ":/res/toolbar@2x.png"},
        {":/res/about.png", ":/res/about@2x.png"}};
    for (const auto& [small, large] : pairs) {
        const QImage one = QImage(small).convertToFormat(QImage::Format_RGB32);
        const QImage two = QImage(large).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(two.size(), one.size() * 2) << large;
        EXPECT_NE(two, one.scaled(two.size())) << large << " is the small one enlarged";
        int alike = 0;
        for (int y = 0; y < one.height(); ++y) {
            for (int x = 0; x < one.width(); ++x) {
                alike += Near(one.pixel(x, y), two.pixel(2 * x, 2 * y)) ? 1 : 0;
            }
        }
        EXPECT_GT(alike, one.width() * one.height() * 8 / 10) << large << " shows another picture";
    }
}

} // namespace
