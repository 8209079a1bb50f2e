/*
 * Checks two geometry helpers against tables: the counter-clockwise angle at p0 from the direction
 * of p1 to that of p2, in radians from 0 to just below 2 pi, and the overlap test of two polygons.
 * Each polygon pair is tried in both orders.
 */
#include "vorlen/player/VLSMathUtil.h"

#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

namespace vorlen {
namespace {

using engine::Vec2;
using Polygon = std::vector<Vec2>;
constexpr double kPi = std::numbers::pi;

TEST(VLSMathUtilTest, TriangleThetaIsCounterClockwiseFromTheFirstVector) {
    struct Case {
        Vec2 p0, p1, p2;
        double expected;
    };
    // With p0 (1,1), p1 (1,2) and p2 (2,1) the vectors are (0,1) at pi / 2 and (1,0) at 0. The
    // difference is -pi / 2, and adding 2 pi gives 3 pi / 2.
    const Case cases[] = {
        {{0, 0}, {1, 0}, {0, 1}, kPi / 2},
        {{0, 0}, {1, 0}, {0, -1}, 3 * kPi / 2},
        {{0, 0}, {1, 0}, {2, 0}, 0.0},
        {{0, 0}, {1, 0}, {-1, 0}, kPi},
        {{0, 0}, {1, 0}, {1, 1}, kPi / 4},
        {{0, 0}, {1, 0}, {-1, 1}, 3 * kPi / 4},
        {{0, 0}, {1, 0}, {-1, -1}, 5 * kPi / 4},
        {{0, 0}, {1, 0}, {1, -1}, 7 * kPi / 4},
        // The first vector in every quadrant: the result is measured from it.
        {{1, 1}, {1, 2}, {0, 1}, kPi / 2},
        {{1, 1}, {1, 2}, {2, 1}, 3 * kPi / 2},
        {{0, 0}, {-1, 1}, {1, 1}, 3 * kPi / 2},
        {{0, 0}, {-1, -1}, {1, -1}, kPi / 2},
        {{0, 0}, {1, -1}, {1, 1}, kPi / 2},
        {{0, 0}, {0, -2}, {0, 3}, kPi},
        // A zero vector has the angle 0.
        {{5, 5}, {5, 5}, {5, 6}, kPi / 2},
        {{5, 5}, {6, 5}, {5, 5}, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(VLSMathUtil::triangleTheta(c.p0, c.p1, c.p2), c.expected, 1e-6)
            << "(" << c.p0.x << "," << c.p0.y << ") (" << c.p1.x << "," << c.p1.y << ") (" << c.p2.x
            << "," << c.p2.y << ")";
    }
}

TEST(VLSMathUtilTest, TriangleThetaJustBelowTheFirstVectorStaysBelowTwoPi) {
    // 2 pi minus a vanishing angle rounds to 2 pi in double: the answer is folded to 0.
    const double theta = VLSMathUtil::triangleTheta({0, 0}, {1, 0}, {1, -1e-30f});
    // Doubles near 2 pi are about 9e-16 apart, so an angle of 1e-30 is lost in the subtraction.
    // Callers can count on the upper bound being excluded.
    EXPECT_GE(theta, 0.0);
    EXPECT_LT(theta, 2 * kPi);
    EXPECT_NEAR(theta, 0.0, 1e-12);
}

TEST(VLSMathUtilTest, PolygonsOverlapUnlessAnEdgeNormalSeparatesThem) {
    const Polygon unit = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    struct Case {
        const char* what;
        Polygon a, b;
        bool expected;
    };
    // Projected on the normal (1,1), the triangle covers 0 to 1. The square starting at (0.8,0.8)
    // covers 1.6 to 3.6, which leaves a gap, while the one at (0.4,0.4) starts at 0.8 and
    // overlaps. Touching counts as overlap, the winding makes no difference, and a polygon without
    // points overlaps nothing.
    const Case cases[] = {
        {"overlapping squares",
         unit,
         {{0.5f, 0.5f}, {1.5f, 0.5f}, {1.5f, 1.5f}, {0.5f, 1.5f}},
         true},
        {"apart on x", unit, {{2, 0}, {3, 0}, {3, 1}, {2, 1}}, false},
        {"apart on y", unit, {{0, -3}, {1, -3}, {1, -2}, {0, -2}}, false},
        {"sharing an edge", unit, {{1, 0}, {2, 0}, {2, 1}, {1, 1}}, true},
        {"sharing a corner", unit, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}, true},
        {"one inside the other", unit, {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.5f, 0.75f}}, true},
        // Bounding boxes overlap; only the triangle's slanted edge separates them.
        {"apart across a slanted edge",
         {{0, 0}, {1, 0}, {0, 1}},
         {{0.8f, 0.8f}, {1.8f, 0.8f}, {1.8f, 1.8f}, {0.8f, 1.8f}},
         false},
        {"apart across a slanted edge, clockwise",
         {{0, 0}, {0, 1}, {1, 0}},
         {{0.8f, 0.8f}, {0.8f, 1.8f}, {1.8f, 1.8f}, {1.8f, 0.8f}},
         false},
        {"crossing slanted edge",
         {{0, 0}, {1, 0}, {0, 1}},
         {{0.4f, 0.4f}, {1.4f, 0.4f}, {1.4f, 1.4f}, {0.4f, 1.4f}},
         true},
        {"turned square over a corner",
         unit,
         {{1.2f, 0.7f}, {1.7f, 1.2f}, {1.2f, 1.7f}, {0.7f, 1.2f}},
         true},
        // Boxes overlap; only the turned square's edge x + y = 2.3 separates it from the corner.
        {"turned square past a corner",
         unit,
         {{1.4f, 0.9f}, {1.9f, 1.4f}, {1.4f, 1.9f}, {0.9f, 1.4f}},
         false},
        {"point inside", unit, {{0.5f, 0.5f}}, true},
        {"point outside", unit, {{1.5f, 0.5f}}, false},
        {"no points", unit, {}, false},
        {"neither has points", {}, {}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VLSMathUtil::isPolygonsIntersecting(c.a, c.b), c.expected) << c.what;
        // The separating edge may belong to either polygon. In the slanted rows only the triangle
        // has it, so a test of the first polygon's edges alone would fail in one of the two
        // orders.
        EXPECT_EQ(VLSMathUtil::isPolygonsIntersecting(c.b, c.a), c.expected)
            << c.what << ", swapped";
    }
}

} // namespace
} // namespace vorlen
