/*
 * Checks two-dimensional affine transforms against points worked out by hand: applying, composing,
 * inverting and mapping rectangles. Results that floats represent exactly are compared with
 * EXPECT_EQ, while those that go through rotation or inversion get a tolerance. The tests are
 * independent, and each builds its own transforms from coefficients or factory functions.
 */
#include "engine/base/Affine.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace vorlen::engine;

namespace {

void expectNear(const Vec2& got, const Vec2& want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

TEST(Affine, ApplyUsesLinearPartThenTranslation) {
    // The first two pairs are the images of the axes: (1, 0) goes to (2, 1) and (0, 1) to (-1, 3).
    // The last pair is the translation, which applyLinear leaves out.
    const Affine t{2.0f, 1.0f, -1.0f, 3.0f, 10.0f, 20.0f};
    // x' = 2x - y + 10, y' = x + 3y + 20
    EXPECT_EQ(t.apply({1.0f, 2.0f}), Vec2(10.0f, 27.0f));
    EXPECT_EQ(t.applyLinear({1.0f, 2.0f}), Vec2(0.0f, 7.0f));
}

TEST(Affine, ConcatAppliesFirstThenSecond) {
    const Affine scale = Affine::scaling(2.0f, 2.0f);
    const Affine move = Affine::translation(5.0f, 0.0f);
    // Scale then move: (1, 1) -> (2, 2) -> (7, 2). Move then scale: (6, 1) -> (12, 2).
    EXPECT_EQ(Affine::concat(scale, move).apply({1.0f, 1.0f}), Vec2(7.0f, 2.0f));
    EXPECT_EQ(Affine::concat(move, scale).apply({1.0f, 1.0f}), Vec2(12.0f, 2.0f));
}

TEST(Affine, PositiveRotationTurnsClockwise) {
    // The cosine of 90 degrees is not exactly zero in floating point, so the results need a
    // tolerance.
    const Affine r = Affine::rotationClockwise(90.0f);
    expectNear(r.apply({1.0f, 0.0f}), {0.0f, -1.0f});
    expectNear(r.apply({0.0f, 1.0f}), {1.0f, 0.0f});
}

TEST(Affine, InverseUndoesTheTransform) {
    const Affine t = Affine::concat(
        Affine::concat(Affine::scaling(2.0f, 0.5f), Affine::rotationClockwise(30.0f)),
        Affine::translation(-7.0f, 3.0f));
    const Affine inv = t.inverted();
    ASSERT_TRUE(t.isInvertible());
    for (const Vec2 p : {Vec2(0.0f, 0.0f), Vec2(10.0f, -4.0f), Vec2(-3.5f, 8.25f)}) {
        expectNear(inv.apply(t.apply(p)), p);
        expectNear(t.apply(inv.apply(p)), p);
    }
}

TEST(Affine, SingularTransformHasNoInverseAndMapsIntoNoRectangle) {
    const Affine collapsed = Affine::scaling(0.0f, 1.0f);
    EXPECT_FALSE(collapsed.isInvertible());
    const Vec2 p = collapsed.inverted().apply({0.0f, 0.0f});
    // NaN fails every ordered comparison, so even a rectangle spanning -1e9 to 1e9 must reject the
    // point.
    EXPECT_TRUE(std::isnan(p.x));
    EXPECT_FALSE(Rect(-1e9f, -1e9f, 2e9f, 2e9f).containsPoint(p));
}

TEST(Affine, RectGoesToTheBoundsOfItsTransformedCorners) {
    const Affine r = Affine::rotationClockwise(45.0f);
    const Rect out = r.applyToRect(Rect(0.0f, 0.0f, 2.0f, 2.0f));
    // Corners (0,0), (2,0)->(1.414,-1.414), (0,2)->(1.414,1.414), (2,2)->(2.828,0).
    const float s = std::sqrt(2.0f);
    EXPECT_NEAR(out.getMinX(), 0.0f, 1e-5f);
    EXPECT_NEAR(out.getMaxX(), 2.0f * s, 1e-5f);
    EXPECT_NEAR(out.getMinY(), -s, 1e-5f);
    EXPECT_NEAR(out.getMaxY(), s, 1e-5f);
}

TEST(Affine, MirroringRectKeepsPositiveSize) {
    const Rect out = Affine::scaling(-1.0f, 1.0f).applyToRect(Rect(1.0f, 1.0f, 3.0f, 2.0f));
    // The x range 1..4 mirrors to -4..-1, so the origin becomes the new minimum, -4, and the width
    // stays 3.
    EXPECT_EQ(out, Rect(-4.0f, 1.0f, 3.0f, 2.0f));
}

} // namespace
