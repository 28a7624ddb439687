// SPDX-License-Identifier: GPL-3.0-or-later
#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(Pictures, HaveTheirSizesAndColourDepths) {
    struct Case {
        const char* name;
        QSize size;
        bool sixteenColours; // otherwise true colour
    };
    const Case cases[] = {{":/res/quendo.png", {64, 64}, false},
                          {":/res/quendo-document.png", {32, 32}, true},
                          {":/res/toolbar.png", {128, 15}, true},
                          {":/res/about.png", {66, 66}, false}};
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

} // namespace
