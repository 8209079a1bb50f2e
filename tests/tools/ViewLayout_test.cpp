#include "tools/view/ViewLayout.h"

#include <gtest/gtest.h>

namespace vorlen::tools {
namespace {

TEST(ViewLayout, ThePictureFitsTheWindowWithItsAspectKeptAndCentred) {
    struct Case {
        int sw, sh, ww, wh;
        int x, y, width, height;
    };
    const Case cases[] = {
        {512, 384, 512, 384, 0, 0, 512, 384},    // pixel for pixel
        {512, 384, 1024, 768, 0, 0, 1024, 768},  // twice
        {512, 384, 1024, 384, 256, 0, 512, 384}, // wider window: bars left and right
        {512, 384, 512, 768, 0, 192, 512, 384},  // taller window: bars above and below
        {400, 300, 200, 300, 0, 75, 200, 150},   // smaller than the surface
        {10, 10, 0, 0, 0, 0, 1, 1},              // a window of no size counts as one pixel
    };
    for (const Case& c : cases) {
        const ViewLayout l = ViewLayout::fit(c.sw, c.sh, c.ww, c.wh);
        EXPECT_EQ(l.x, c.x) << c.ww << "x" << c.wh;
        EXPECT_EQ(l.y, c.y) << c.ww << "x" << c.wh;
        EXPECT_EQ(l.width, c.width) << c.ww << "x" << c.wh;
        EXPECT_EQ(l.height, c.height) << c.ww << "x" << c.wh;
    }
}

TEST(ViewLayout, WindowPixelsMapToTheSurfacePixelsTheyShow) {
    // The surface 512x384 in a 1024x384 window: shown at 1:1 from x = 256.
    const ViewLayout bars = ViewLayout::fit(512, 384, 1024, 384);
    float x = 0, y = 0;
    EXPECT_TRUE(bars.toSurface(256, 0, &x, &y));
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_TRUE(bars.toSurface(356, 309, &x, &y));
    EXPECT_EQ(x, 100.0f);
    EXPECT_EQ(y, 309.0f);
    // On the bars: not on the picture, clamped to its edge.
    EXPECT_FALSE(bars.toSurface(10, 100, &x, &y));
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 100.0f);
    EXPECT_FALSE(bars.toSurface(1000, 500, &x, &y));
    EXPECT_EQ(x, 511.0f);
    EXPECT_EQ(y, 383.0f);

    // Twice the size: each surface pixel is two window pixels.
    const ViewLayout twice = ViewLayout::fit(512, 384, 1024, 768);
    EXPECT_TRUE(twice.toSurface(201, 619, &x, &y));
    EXPECT_EQ(x, 100.0f);
    EXPECT_EQ(y, 309.0f);
    double wx = 0, wy = 0;
    twice.toWindow(100, 309, &wx, &wy);
    EXPECT_DOUBLE_EQ(wx, 200.0);
    EXPECT_DOUBLE_EQ(wy, 618.0);
}

} // namespace
} // namespace vorlen::tools
