/*
 * Checks the basic value types: rectangles, points, sizes, colours and the numeric limit
 * constants. Rectangles are closed on all four sides, so edges and corners belong to them and two
 * that merely touch intersect. The inputs are mostly chosen to be exact in binary, which lets most
 * results be compared without a tolerance.
 */
#include "engine/base/Geometry.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace vorlen::engine;

namespace {

struct ContainCase {
    Vec2 point;
    bool inside;
};

TEST(Geometry, RectContainmentIncludesEveryEdgeAndCorner) {
    const Rect r(10.0f, 20.0f, 30.0f, 40.0f); // x 10..40, y 20..60
    // All four corners, two edge points and one interior point lie inside. The other four miss one
    // side each by 0.001.
    const ContainCase cases[] = {
        {{10.0f, 20.0f}, true},    {{40.0f, 60.0f}, true},    {{10.0f, 60.0f}, true},
        {{40.0f, 20.0f}, true},    {{25.0f, 20.0f}, true},    {{40.0f, 35.0f}, true},
        {{25.0f, 35.0f}, true},    {{9.999f, 35.0f}, false},  {{40.001f, 35.0f}, false},
        {{25.0f, 19.999f}, false}, {{25.0f, 60.001f}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.containsPoint(c.point), c.inside) << c.point.x << "," << c.point.y;
}

TEST(Geometry, ZeroSizedRectStillContainsItsOrigin) {
    // With both sides zero, the closed ranges shrink to the single point (5, 5).
    const Rect r(5.0f, 5.0f, 0.0f, 0.0f);
    EXPECT_TRUE(r.containsPoint({5.0f, 5.0f}));
    EXPECT_FALSE(r.containsPoint({5.0f, 5.0001f}));
}

TEST(Geometry, RectsThatOnlyTouchIntersect) {
    const Rect a(0.0f, 0.0f, 10.0f, 10.0f);
    EXPECT_TRUE(a.intersectsRect(Rect(10.0f, 0.0f, 5.0f, 5.0f)));
    EXPECT_TRUE(a.intersectsRect(Rect(10.0f, 10.0f, 5.0f, 5.0f)));
    EXPECT_FALSE(a.intersectsRect(Rect(10.5f, 0.0f, 5.0f, 5.0f)));
    // Its y range is -6..-1, which ends one unit short of the other rectangle.
    EXPECT_FALSE(a.intersectsRect(Rect(0.0f, -6.0f, 5.0f, 5.0f)));
}

TEST(Geometry, EdgesAndMidpoints) {
    const Rect r(-4.0f, 2.0f, 8.0f, 6.0f);
    EXPECT_EQ(r.getMinX(), -4.0f);
    EXPECT_EQ(r.getMidX(), 0.0f);
    EXPECT_EQ(r.getMaxX(), 4.0f);
    EXPECT_EQ(r.getMinY(), 2.0f);
    // The middle is the origin plus half the size: 2 + 6 / 2 = 5.
    EXPECT_EQ(r.getMidY(), 5.0f);
    EXPECT_EQ(r.getMaxY(), 8.0f);
}

TEST(Geometry, ColourFloatsAreBytesOver255) {
    // 51 / 255 gives 0.2, and 128 / 255 is slightly above one half.
    const Color4F c(Color4B(255, 0, 51, 128));
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.0f);
    EXPECT_FLOAT_EQ(c.b, 0.2f);
    EXPECT_FLOAT_EQ(c.a, 128.0f / 255.0f);
}

TEST(Geometry, FloatConstantsHaveTheValuesThePlayerComparesWith) {
    EXPECT_EQ(kFloatEpsilon, 1.1920929e-7f);
    // This is the distance from 1.0f to the next larger float, since a float has 23 stored
    // fraction bits.
    EXPECT_EQ(kFloatEpsilon, std::ldexp(1.0f, -23));
    EXPECT_EQ(kDoubleEpsilon, 2.220446049250313e-16);
    EXPECT_EQ(kFloatMax, std::numeric_limits<float>::max());
}

TEST(Geometry, VectorArithmetic) {
    const Vec2 a(1.5f, -2.0f), b(0.5f, 4.0f);
    EXPECT_EQ(a + b, Vec2(2.0f, 2.0f));
    EXPECT_EQ(a - b, Vec2(1.0f, -6.0f));
    EXPECT_EQ(a * 2.0f, Vec2(3.0f, -4.0f));
    EXPECT_EQ(-a, Vec2(-1.5f, 2.0f));
    EXPECT_EQ(Size(8.0f, 6.0f) / 2.0f, Size(4.0f, 3.0f));
}

} // namespace
