#include "engine/render/Image.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRenderer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"
#include "engine/text/Label.h"
#include "tests/engine/RenderTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

using namespace render_test;

// --- Triangle rasteriser ------------------------------------------------------------------------

class RasterTest : public RenderTest {
protected:
    RenderTarget target{8, 8};
    void SetUp() override {
        RenderTest::SetUp();
        renderer().pushTarget(&target);
    }
    void TearDown() override {
        renderer().popTarget();
        RenderTest::TearDown();
    }
    static ColorVertex vtx(float x, float y, float r, float g, float b, float a) {
        return {x, y, r, g, b, a};
    }
    int coveredCount() const {
        int n = 0;
        for (int y = 0; y < target.getHeight(); ++y)
            for (int x = 0; x < target.getWidth(); ++x)
                n += target.pixelAt(x, y).a != 0;
        return n;
    }
};

TEST_F(RasterTest, PixelsOnTheSharedDiagonalOfTwoTrianglesAreCoveredOnce) {
    // Additive half-alpha fragments: a pixel drawn twice would read 255 instead of 128. The
    // diagonal passes exactly through the centres (i + 0.5, i + 0.5).
    const float h = 0.5f;
    const ColorVertex tris[6] = {vtx(0, 0, h, h, h, h), vtx(6, 0, h, h, h, h),
                                 vtx(6, 6, h, h, h, h), vtx(0, 0, h, h, h, h),
                                 vtx(6, 6, h, h, h, h), vtx(0, 6, h, h, h, h)};
    renderer().rasterizeTriangles(tris, 6, BlendState::additive());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x < 6 && y < 6;
            EXPECT_EQ(target.pixelAt(x, y).a, inside ? 128 : 0) << x << "," << y;
        }
}

TEST_F(RasterTest, CentresOnLeftAndTopEdgesAreInsideOnRightAndBottomEdgesOutside) {
    // A square from 0.5 to 2.5 on both axes (y down): the centres on x = 0.5 and y = 0.5 belong to
    // it, those on x = 2.5 and y = 2.5 do not, so exactly pixels 0..1 x 0..1 are covered.
    const ColorVertex sq[6] = {vtx(0.5f, 0.5f, 1, 1, 1, 1), vtx(2.5f, 0.5f, 1, 1, 1, 1),
                               vtx(2.5f, 2.5f, 1, 1, 1, 1), vtx(0.5f, 0.5f, 1, 1, 1, 1),
                               vtx(2.5f, 2.5f, 1, 1, 1, 1), vtx(0.5f, 2.5f, 1, 1, 1, 1)};
    renderer().rasterizeTriangles(sq, 6, BlendState::replace());
    EXPECT_EQ(coveredCount(), 4);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(target.pixelAt(x, y).a, 255) << x << "," << y;
}

TEST_F(RasterTest, CentresOnASlantedRightEdgeAreOutside) {
    // Right triangle (0,0) (4,0) (0,4): centres with x + y + 1 = 4 lie on the hypotenuse, whose
    // inside is to its left, so they are excluded: pixels with x + y <= 2 remain (6 of them).
    const ColorVertex t[3] = {vtx(0, 0, 1, 1, 1, 1), vtx(4, 0, 1, 1, 1, 1), vtx(0, 4, 1, 1, 1, 1)};
    renderer().rasterizeTriangles(t, 3, BlendState::replace());
    EXPECT_EQ(coveredCount(), 6);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(target.pixelAt(x, y).a != 0, x + y <= 2) << x << "," << y;
}

TEST_F(RasterTest, ColourIsTheBarycentricMixAtThePixelCentreWhicheverTheWinding) {
    RenderTarget big(16, 16);
    renderer().pushTarget(&big);
    const ColorVertex cw[3] = {vtx(0, 0, 1, 0, 0, 1), vtx(16, 0, 0, 1, 0, 1),
                               vtx(0, 16, 0, 0, 1, 1)};
    renderer().rasterizeTriangles(cw, 3, BlendState::replace());
    std::vector<std::uint8_t> first(big.getPixels(), big.getPixels() + 16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x + y < 15; ++x) {
            const double g = (x + 0.5) / 16.0, b = (y + 0.5) / 16.0, r = 1.0 - g - b;
            EXPECT_TRUE(near(big.pixelAt(x, y), {r * 255, g * 255, b * 255, 255}, 1.0))
                << x << "," << y;
        }
    big.clear(Color4F(0, 0, 0, 0));
    const ColorVertex ccw[3] = {cw[0], cw[2], cw[1]};
    renderer().rasterizeTriangles(ccw, 3, BlendState::replace());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), big.getPixels()));
    renderer().popTarget();
}

TEST_F(RasterTest, DegenerateAndNonFiniteTrianglesDrawNothing) {
    const float nan = std::nanf("");
    const ColorVertex bad[9] = {
        vtx(0, 0, 1, 1, 1, 1),      vtx(4, 4, 1, 1, 1, 1),     vtx(8, 8, 1, 1, 1, 1),
        vtx(nan, 0, 1, 1, 1, 1),    vtx(4, 0, 1, 1, 1, 1),     vtx(0, 4, 1, 1, 1, 1),
        vtx(-1e30f, 0, 1, 1, 1, 1), vtx(1e30f, 0, 1, 1, 1, 1), vtx(0, 1e30f, 1, 1, 1, 1)};
    renderer().rasterizeTriangles(bad, 6, BlendState::replace());
    EXPECT_EQ(coveredCount(), 0);
    // A huge triangle is cut to the target without overflow and covers all of it.
    renderer().rasterizeTriangles(bad + 6, 3, BlendState::replace());
    EXPECT_EQ(coveredCount(), 64);
}

// --- Blend states -------------------------------------------------------------------------------

struct BlendCase {
    const char* name;
    BlendState state;
};

// GL's equation, computed here independently on 0..1 values.
Rgba glBlend(const BlendState& st, const double s[4], const double d[4]) {
    auto factor = [&](BlendFactor f, int c) -> double {
        switch (f) {
        case BlendFactor::Zero:
            return 0;
        case BlendFactor::One:
            return 1;
        case BlendFactor::SrcColor:
            return s[c];
        case BlendFactor::OneMinusSrcColor:
            return 1 - s[c];
        case BlendFactor::SrcAlpha:
            return s[3];
        case BlendFactor::OneMinusSrcAlpha:
            return 1 - s[3];
        case BlendFactor::DstColor:
            return d[c];
        case BlendFactor::OneMinusDstColor:
            return 1 - d[c];
        case BlendFactor::DstAlpha:
            return d[3];
        case BlendFactor::OneMinusDstAlpha:
            return 1 - d[3];
        }
        return 0;
    };
    double out[4];
    for (int c = 0; c < 4; ++c) {
        const BlendFactor fs = c < 3 ? st.srcRgb : st.srcAlpha;
        const BlendFactor fd = c < 3 ? st.dstRgb : st.dstAlpha;
        out[c] = std::clamp(s[c] * factor(fs, c) + d[c] * factor(fd, c), 0.0, 1.0) * 255.0;
    }
    return {out[0], out[1], out[2], out[3]};
}

class BlendTest : public RenderTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendTest, SolidRectsImagesAndTrianglesFollowTheBlendEquation) {
    const BlendState st = GetParam().state;
    // Target: premultiplied (60, 90, 30, 150); fragment (0.4, 0.2, 0.1, 0.5).
    const double d[4] = {60 / 255.0, 90 / 255.0, 30 / 255.0, 150 / 255.0};
    const double s[4] = {102 / 255.0, 51 / 255.0, 26 / 255.0, 128 / 255.0};
    const Rgba want = glBlend(st, s, d);
    RenderTarget t(16, 16);
    renderer().pushTarget(&t);
    const Color4F frag{float(s[0]), float(s[1]), float(s[2]), float(s[3])};
    auto resetTarget = [&] {
        for (int i = 0; i < 16 * 16; ++i) {
            std::uint8_t* p = t.getPixels() + i * 4;
            p[0] = 60, p[1] = 90, p[2] = 30, p[3] = 150;
        }
    };
    // Axis-aligned rect (fast or general path), turned rect (rasteriser), image, triangles.
    resetTarget();
    renderer().drawSolidRect(Rect(2, 2, 8, 8), Affine::identity(), frag, st);
    EXPECT_TRUE(near(t.pixelAt(5, 9), want, 1.0)) << "axis-aligned rect";
    EXPECT_TRUE(near(t.pixelAt(12, 12), {60, 90, 30, 150}, 0.0)) << "outside the rect";

    resetTarget();
    renderer().drawSolidRect(
        Rect(-4, -4, 8, 8),
        Affine::concat(Affine::rotationClockwise(30), Affine::translation(8, 8)), frag, st);
    EXPECT_TRUE(near(t.pixelAt(8, 8), want, 1.0)) << "turned rect";
    EXPECT_TRUE(near(t.pixelAt(0, 0), {60, 90, 30, 150}, 0.0)) << "outside the turned rect";

    resetTarget();
    Picture pic(4, 4);
    pic.fill(102, 51, 26, 128);
    QuadStyle style;
    style.blend = st;
    renderer().drawImageInRect(pic.source(), pic.all(), Rect(4, 4, 4, 4), Affine::identity(),
                               style);
    EXPECT_TRUE(near(t.pixelAt(5, 10), want, 1.0)) << "image";
    EXPECT_TRUE(near(t.pixelAt(1, 1), {60, 90, 30, 150}, 0.0)) << "outside the image";

    resetTarget();
    renderer().setBlendState(st);
    const ColorVertex tri[3] = {{0, 0, frag.r, frag.g, frag.b, frag.a},
                                {16, 0, frag.r, frag.g, frag.b, frag.a},
                                {0, 16, frag.r, frag.g, frag.b, frag.a}};
    renderer().drawTriangles(tri, 3, Affine::identity());
    EXPECT_TRUE(near(t.pixelAtGL(2, 2), want, 1.0)) << "triangles";
    renderer().popTarget();
}

INSTANTIATE_TEST_SUITE_P(
    States, BlendTest,
    ::testing::Values(
        BlendCase{"PremultipliedOver", BlendState::premultipliedOver()},
        BlendCase{"Additive", BlendState::additive()}, BlendCase{"Replace", BlendState::replace()},
        BlendCase{"StraightOver", BlendState::straightOver()},
        BlendCase{"Multiply", BlendState::of(BlendFactor::DstColor, BlendFactor::Zero)},
        BlendCase{"Screen", BlendState::of(BlendFactor::One, BlendFactor::OneMinusSrcColor)},
        BlendCase{"UnderDestination",
                  BlendState::of(BlendFactor::OneMinusDstAlpha, BlendFactor::One)},
        BlendCase{"AdditiveStraight", BlendState::of(BlendFactor::SrcAlpha, BlendFactor::One)}),
    [](const ::testing::TestParamInfo<BlendCase>& info) { return info.param.name; });

// --- Scissor and target stack
// ---------------------------------------------------------------------

TEST_F(RenderTest, ScissorBoxInBottomLeftPixelsClipsEveryKindOfDrawing) {
    renderer().setScreenSize(kWidth, kHeight, 1.0f);
    renderer().setScissorEnabled(true);
    renderer().setScissorBox({10, 5, 20, 10});
    const Color4F red(1, 0, 0, 1);
    auto inside = [](int x, int yGL) { return x >= 10 && x < 30 && yGL >= 5 && yGL < 15; };
    auto check = [&](const char* what) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_EQ(screen().pixelAtGL(x, y).a != 0, inside(x, y))
                    << what << " at " << x << "," << y;
        screen().clear(Color4F(0, 0, 0, 0));
    };
    renderer().drawSolidRect(Rect(0, 0, kWidth, kHeight), Affine::identity(), red);
    check("rect");
    renderer().drawSolidRect(Rect(-100, -100, 200, 200), Affine::rotationClockwise(10), red);
    check("turned rect");
    Picture pic(kWidth, kHeight);
    pic.fill(0, 255, 0, 255);
    renderer().drawImageInRect(pic.source(), pic.all(), Rect(0, 0, kWidth, kHeight),
                               Affine::identity());
    check("image");
    const ColorVertex tri[3] = {
        {-10, -10, 1, 0, 0, 1}, {200, -10, 1, 0, 0, 1}, {-10, 200, 1, 0, 0, 1}};
    renderer().drawTriangles(tri, 3, Affine::identity());
    check("triangles");
    // Disabled: everything passes again.
    renderer().setScissorEnabled(false);
    renderer().drawSolidRect(Rect(0, 0, kWidth, kHeight), Affine::identity(), red);
    EXPECT_EQ(screen().pixelAtGL(0, 0).a, 255);
    EXPECT_EQ(screen().pixelAtGL(kWidth - 1, kHeight - 1).a, 255);
}

TEST_F(RenderTest, NegativeScissorSizesLetNothingThrough) {
    renderer().setScreenSize(kWidth, kHeight, 1.0f);
    renderer().setScissorEnabled(true);
    renderer().setScissorBox({10, 10, -5, 20});
    EXPECT_EQ(renderer().getScissorBox(), (ScissorBox{10, 10, 0, 20}));
    renderer().drawSolidRect(Rect(0, 0, kWidth, kHeight), Affine::identity(), Color4F(1, 1, 1, 1));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(screen().pixelAt(x, y).a, 0);
}

TEST_F(RenderTest, PoppingATargetRestoresTheScissorAndBlendStateOfItsPush) {
    RenderTarget off(8, 8);
    renderer().setScissorEnabled(true);
    renderer().setScissorBox({1, 2, 3, 4});
    renderer().setBlendState(BlendState::additive());
    ASSERT_TRUE(renderer().pushTarget(&off));
    EXPECT_EQ(&renderer().getCurrentTarget(), &off);
    // The state stays in force on the pushed target until changed.
    EXPECT_TRUE(renderer().isScissorEnabled());
    renderer().setScissorEnabled(false);
    renderer().setScissorBox({0, 0, 1, 1});
    renderer().setBlendState(BlendState::replace());
    EXPECT_TRUE(renderer().popTarget());
    EXPECT_EQ(&renderer().getCurrentTarget(), &renderer().getScreen());
    EXPECT_TRUE(renderer().isScissorEnabled());
    EXPECT_EQ(renderer().getScissorBox(), (ScissorBox{1, 2, 3, 4}));
    EXPECT_EQ(renderer().getBlendState(), BlendState::additive());
    EXPECT_FALSE(renderer().popTarget());
    EXPECT_FALSE(renderer().pushTarget(nullptr));
}

TEST_F(RenderTest, ProjectionOfAPushedTargetUsesItsOwnHeightAndScale) {
    RenderTarget off(20, 10, 2.0f);
    renderer().pushTarget(&off);
    // A 2 x 1 point rect at (1, 1) points covers pixels x 2..5, y (from the bottom) 2..3.
    renderer().drawSolidRect(Rect(1, 1, 2, 1), Affine::identity(), Color4F(1, 1, 1, 1));
    renderer().popTarget();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(off.pixelAtGL(x, y).a != 0, x >= 2 && x < 6 && y >= 2 && y < 4)
                << x << "," << y;
}

// --- Textured quads
// -------------------------------------------------------------------------------

TEST_F(RenderTest, AnUnturnedImageLandsPixelForPixelWithItsTopRowUp) {
    renderer().setScreenSize(kWidth, kHeight, 1.0f);
    Picture pic(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            pic.set(x, y, std::uint8_t(40 * x + 10), std::uint8_t(60 * y + 5), 99, 255);
    renderer().drawImageInRect(pic.source(), pic.all(), Rect(10, 10, 4, 3), Affine::identity());
    // World y 10..13 is rows 35..37 from the top; picture row 0 is the top one (row 35).
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const Color4B p = screen().pixelAt(10 + x, 35 + y);
            EXPECT_EQ(p, Color4B(std::uint8_t(40 * x + 10), std::uint8_t(60 * y + 5), 99, 255))
                << x << "," << y;
        }
    EXPECT_EQ(screen().pixelAt(9, 35).a, 0);
    EXPECT_EQ(screen().pixelAt(14, 35).a, 0);
    EXPECT_EQ(screen().pixelAt(10, 34).a, 0);
    EXPECT_EQ(screen().pixelAt(10, 38).a, 0);
}

TEST_F(RenderTest, ANodeTurnedAQuarterClockwiseMapsItsPixelsAccordingly) {
    Picture pic(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            pic.set(x, y, std::uint8_t(50 * x + 20), std::uint8_t(100 * y + 50), 7, 255);
    auto* scene = Scene::create();
    auto* node = new PictureNode(&pic);
    node->setAnchorPoint({0, 0});
    node->setPosition({20, 20});
    node->setRotation(90);
    scene->addChild(node);
    node->release();
    SceneRenderer(renderer()).renderScene(scene);
    // Clockwise quarter turn: node (u, v) -> (20 + v, 20 - u). Picture pixel (px, py) has its
    // centre at node (px + 0.5, 1.5 - py), i.e. world (21.5 - py, 19.5 - px): column 21 - py, row
    // (from the top) 48 - 19.5 + px -> 28 + px.
    for (int py = 0; py < 2; ++py)
        for (int px = 0; px < 4; ++px)
            EXPECT_EQ(screen().pixelAt(21 - py, 28 + px),
                      Color4B(std::uint8_t(50 * px + 20), std::uint8_t(100 * py + 50), 7, 255))
                << px << "," << py;
}

TEST_F(RenderTest, TintAndOpacityScaleTheImageBeforeItIsComposited) {
    renderer().setScreenSize(kWidth, kHeight, 1.0f);
    screen().clear(Color4F(0, 0, 1, 1));
    Picture pic(8, 8);
    pic.fill(200, 100, 50, 255);
    Picture half(8, 8);
    half.fill(100, 50, 20, 128); // premultiplied, half transparent
    QuadStyle style;
    style.tint = Color3B(255, 128, 0);
    style.opacity = 128;
    renderer().drawImageInRect(pic.source(), pic.all(), Rect(0, 0, 8, 8), Affine::identity(),
                               style);
    renderer().drawImageInRect(half.source(), half.all(), Rect(16, 0, 8, 8), Affine::identity(),
                               style);
    const Rgba bg{0, 0, 255, 255};
    EXPECT_TRUE(
        near(screen().pixelAtGL(4, 4), over(tinted({200, 100, 50, 255}, 255, 128, 0, 128), bg)));
    EXPECT_TRUE(
        near(screen().pixelAtGL(20, 4), over(tinted({100, 50, 20, 128}, 255, 128, 0, 128), bg)));
    // Additive with a tint.
    style.blend = BlendState::additive();
    screen().clear(Color4F(0.2f, 0.2f, 0.2f, 1));
    renderer().drawImageInRect(pic.source(), pic.all(), Rect(0, 0, 8, 8), Affine::identity(),
                               style);
    const Rgba t = tinted({200, 100, 50, 255}, 255, 128, 0, 128);
    EXPECT_TRUE(
        near(screen().pixelAtGL(4, 4), {std::min(255.0, t.r + 51), std::min(255.0, t.g + 51),
                                        std::min(255.0, t.b + 51), 255}));
}

TEST_F(RenderTest, AStretchedImageIsFilteredBilinearlyBetweenPixelCentres) {
    renderer().setScreenSize(kWidth, kHeight, 1.0f);
    Picture pic(2, 1);
    pic.set(0, 0, 0, 0, 0, 255);
    pic.set(1, 0, 255, 255, 255, 255);
    renderer().drawImageInRect(pic.source(), pic.all(), Rect(0, 0, 8, 1), Affine::identity());
    // Destination column i samples u = (i + 0.5) / 4; between the centres 0.5 and 1.5 the value
    // is 255 * (u - 0.5).
    for (int i = 2; i <= 5; ++i) {
        const double u = (i + 0.5) / 4.0;
        const double v = 255.0 * std::clamp(u - 0.5, 0.0, 1.0);
        EXPECT_TRUE(near(screen().pixelAtGL(i, 0), {v, v, v, 255})) << i;
    }
}

TEST_F(RenderTest, ASmallQuadFarFromTheOriginIsStillDrawn) {
    // 64 image pixels shrunk to 4 target pixels, 3000 pixels out: the inverse transform's
    // translation (-60000 image pixels) does not fit the compositor's fixed point unless it is
    // taken relative to the drawn box.
    RenderTarget wide(4000, 8);
    renderer().pushTarget(&wide);
    Picture pic(64, 64);
    pic.fill(10, 200, 30, 255);
    renderer().drawImageInRect(pic.source(), pic.all(), Rect(3000, 2, 4, 4), Affine::identity());
    renderer().popTarget();
    EXPECT_TRUE(near(wide.pixelAtGL(3001, 3), {10, 200, 30, 255}));
    EXPECT_TRUE(near(wide.pixelAtGL(3002, 4), {10, 200, 30, 255}));
    EXPECT_EQ(wide.pixelAtGL(2990, 3).a, 0);
}

TEST_F(RenderTest, InvalidImageRegionsAndSingularTransformsDrawNothing) {
    renderer().setScreenSize(kWidth, kHeight, 1.0f);
    Picture pic(4, 4);
    pic.fill(255, 255, 255, 255);
    renderer().drawImage(pic.source(), {2, 2, 4, 4}, Affine::identity());  // past the image
    renderer().drawImage(pic.source(), {-1, 0, 2, 2}, Affine::identity()); // negative origin
    renderer().drawImage(pic.source(), {0, 0, 0, 4}, Affine::identity());  // empty
    renderer().drawImage(pic.source(), pic.all(), Affine::scaling(0, 1));  // singular
    renderer().drawImage({}, pic.all(), Affine::identity());               // no pixels
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(screen().pixelAt(x, y).a, 0);
}

// --- Scene visits
// ---------------------------------------------------------------------------------

TEST_F(RenderTest, SceneVisitDrawsChildrenInZOrderAndSkipsInvisibleSubtrees) {
    auto* scene = Scene::create();
    auto add = [](Node* parent, Node* child, int z) {
        parent->addChild(child, z);
        child->release();
        return child;
    };
    Node* red = add(scene, new FillNode({20, 20}, Color4F(1, 0, 0, 1)), 2);
    Node* green = add(scene, new FillNode({20, 20}, Color4F(0, 1, 0, 1)), 1);
    Node* under = add(red, new FillNode({5, 5}, Color4F(0, 0, 1, 1)), -1);
    Node* hidden = add(scene, new FillNode({10, 10}, Color4F(1, 1, 1, 1)), 3);
    Node* hiddenChild = add(hidden, new FillNode({10, 10}, Color4F(1, 1, 0, 1)), 0);
    red->setPosition({0, 0});
    green->setPosition({10, 10});
    under->setPosition({2, 2});
    hidden->setPosition({30, 30});
    hidden->setVisible(false);
    hiddenChild->setPosition({1, 1});
    SceneRenderer(renderer()).renderScene(scene);
    EXPECT_EQ(screen().pixelAtGL(15, 15), Color4B(255, 0, 0, 255)); // red above green
    EXPECT_EQ(screen().pixelAtGL(25, 25), Color4B(0, 255, 0, 255));
    EXPECT_EQ(screen().pixelAtGL(3, 3), Color4B(255, 0, 0, 255)); // negative z under its parent
    EXPECT_EQ(screen().pixelAtGL(35, 35), Color4B(0, 0, 0, 255)); // hidden subtree, black clear
    EXPECT_EQ(screen().pixelAtGL(40, 40), Color4B(0, 0, 0, 255));
    // The negative child shows once its parent stops covering it.
    red->setVisible(false);
    SceneRenderer(renderer()).renderScene(scene);
    EXPECT_EQ(screen().pixelAtGL(3, 3), Color4B(0, 0, 0, 255));
}

TEST_F(RenderTest, TheScreenFollowsTheWindowInPixelsAndTheContentScale) {
    Director::shared().setContentScaleFactor(2.0f);
    auto* scene = Scene::create();
    auto* fill = new FillNode({2, 3}, Color4F(1, 1, 1, 1));
    fill->setPosition({4, 5});
    scene->addChild(fill);
    fill->release();
    SceneRenderer(renderer()).renderScene(scene);
    ASSERT_EQ(screen().getWidth(), kWidth);
    ASSERT_EQ(screen().getHeight(), kHeight);
    EXPECT_EQ(screen().getContentScale(), 2.0f);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(screen().pixelAtGL(x, y).r != 0, x >= 8 && x < 12 && y >= 10 && y < 16)
                << x << "," << y;
}

TEST_F(RenderTest, TheDirectorHookRendersTheRunningSceneIntoTheScreenWhenAsked) {
    SceneRenderer::installDirectorHook();
    auto* scene = Scene::create();
    auto* fill = new FillNode({kWidth, kHeight}, Color4F(0, 0.5f, 0, 0.5f));
    scene->addChild(fill);
    fill->release();
    Director::shared().runWithScene(scene);
    Director::shared().stepFrame(1.0f / 64);
    EXPECT_FALSE(screen().isValid()); // no render asked for yet
    Director::shared().requestRender();
    Director::shared().stepFrame(1.0f / 64);
    ASSERT_TRUE(screen().isValid());
    // Half-transparent green over the opaque black clear.
    EXPECT_TRUE(near(screen().pixelAt(5, 5), over({0, 127.5, 0, 127.5}, {0, 0, 0, 255})));
}

// --- Snapshots and PNG files
// ----------------------------------------------------------------------

std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(RenderTest, AScreenSnapshotWrittenAsPngReadsBackWithTheSamePixels) {
    renderer().setScreenSize(kWidth, kHeight, 1.0f);
    // Every alpha level and colours up to it, so un-premultiplying on save must round-trip.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* p = screen().getPixels() + (y * kWidth + x) * 4;
            const int a = (y * kWidth + x) % 256;
            p[3] = std::uint8_t(a);
            p[0] = std::uint8_t(a * x / kWidth);
            p[1] = std::uint8_t(a * y / kHeight);
            p[2] = std::uint8_t(a / 2);
        }
    Image* snap = renderer().newScreenImage();
    ASSERT_NE(snap, nullptr);
    ASSERT_EQ(snap->getWidth(), kWidth);
    ASSERT_EQ(snap->getHeight(), kHeight);
    EXPECT_TRUE(
        std::equal(snap->getPixels().begin(), snap->getPixels().end(), screen().getPixels()));
    const std::string path =
        testing::TempDir() + "render_snapshot_" + std::to_string(getpid()) + ".png";
    std::string error;
    ASSERT_TRUE(renderer().saveScreenPng(path, &error)) << error;
    const std::vector<unsigned char> bytes = readFile(path);
    std::remove(path.c_str());
    Image* back = Image::createWithImageData(bytes.data(), bytes.size(), Image::Format::Png, path);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->getWidth(), kWidth);
    ASSERT_EQ(back->getHeight(), kHeight);
    EXPECT_TRUE(
        std::equal(back->getPixels().begin(), back->getPixels().end(), screen().getPixels()));
}

TEST_F(RenderTest, SavingToAnUnwritablePathFailsWithTheNameAndNoScreenSavesNothing) {
    std::string error;
    EXPECT_FALSE(renderer().saveScreenPng(testing::TempDir() + "x.png", &error));
    EXPECT_NE(error.find("x.png"), std::string::npos);
    EXPECT_EQ(renderer().newScreenImage(), nullptr);
    renderer().setScreenSize(4, 4, 1.0f);
    error.clear();
    const std::string bad = "/nonexistent-dir-for-render-test/shot.png";
    EXPECT_FALSE(renderer().saveScreenPng(bad, &error));
    EXPECT_NE(error.find(bad), std::string::npos);
}

} // namespace

// --- The whole picture
// ----------------------------------------------------------------------------

namespace golden {

using namespace render_test;

// A node that clips its subtree to a scissor box (GL pixels) through the GL calls, as the
// player's clipping nodes do.
class ClipNode : public Node {
public:
    explicit ClipNode(const ScissorBox& box) : m_box(box) { init(); }
    void visit(Renderer* renderer, const Affine& parentToWorld) override {
        GlShim& gl = GlShim::shared();
        gl.enable(GlShim::Capability::ScissorTest);
        gl.scissor(m_box.x, m_box.y, m_box.width, m_box.height);
        Node::visit(renderer, parentToWorld);
        gl.disable(GlShim::Capability::ScissorTest);
    }

private:
    ScissorBox m_box;
};

Texture* textureOf(const Picture& pic) {
    Image* image = Image::createWithPixels(pic.px.data(), pic.width, pic.height);
    return image ? Texture::createWithImage(image) : nullptr;
}

class GoldenTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Director::shared().setOpenGLView(GLView::create(Size(96, 64)));
    }
};

TEST_F(GoldenTest, ASmallSceneMatchesTheColoursComputedFromTheCompositingFormulas) {
    const Rgba bg{40, 60, 80, 255};
    Scene* scene = Scene::create();
    scene->retain();
    scene->addChild(LayerColor::create(Color4B(40, 60, 80, 255)));

    // Sprite A: opaque 16 x 16, turned 45 degrees, scaled 1.5, centred at (24, 40): a diamond
    // whose corners are 8 * 1.5 * sqrt 2 = 16.97 points from the centre.
    Picture a(16, 16);
    a.fill(200, 100, 50, 255);
    Sprite* spriteA = Sprite::createWithTexture(textureOf(a));
    ASSERT_NE(spriteA, nullptr);
    spriteA->setPosition({24, 40});
    spriteA->setRotation(45);
    spriteA->setScale(1.5f);
    scene->addChild(spriteA);

    // Sprite B: 8 x 8, left half red and right half green, turned 90 degrees clockwise (the left
    // half goes up), scaled 2, opacity 128, centred at (70, 44).
    Picture b(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            b.set(x, y, x < 4 ? 255 : 0, x < 4 ? 0 : 255, 0, 255);
    Sprite* spriteB = Sprite::createWithTexture(textureOf(b));
    ASSERT_NE(spriteB, nullptr);
    spriteB->setPosition({70, 44});
    spriteB->setRotation(90);
    spriteB->setScale(2);
    spriteB->setOpacity(128);
    scene->addChild(spriteB);

    // A clipped child: a half-transparent green fill of 64 x 32 seen only through the box
    // x 8..28, y 4..16.
    auto* clip = new ClipNode({8, 4, 20, 12});
    auto* clipped = new FillNode({64, 32}, Color4F(0, 0.5f, 0, 0.5f));
    clip->addChild(clipped);
    clipped->release();
    scene->addChild(clip);
    clip->release();

    // A particle system at (60, 12) emitting one particle (8 x 8 points, colour (1, 0.5, 0, 0.5),
    // 64 points per second to the right, no gravity) with a plain white picture.
    ParticleSystem::Definition def;
    def.maxParticles = 1;
    def.emissionRate = 64; // one per frame of 1/64 s
    def.life = 100;
    def.angle = 0;
    def.speed = 64;
    def.startSize = 8;
    def.startColor = Color4F(1, 0.5f, 0, 0.5f);
    def.endColor = def.startColor;
    Picture white(8, 8);
    white.fill(255, 255, 255, 255);
    ASSERT_TRUE(Image::encodePng(white.px.data(), 8, 8, 0, &def.textureData));
    ParticleSystem* particles = ParticleSystem::create(def);
    ASSERT_NE(particles, nullptr);
    particles->setPosition({60, 12});
    scene->addChild(particles);

    // A tinted label: a full block in a 14 x 20 box with its lower-left corner at (45, 30).
    Label* label = Label::create("\xE2\x96\x88", "DejaVu Sans", 12, Size(14, 20));
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint({0, 0});
    label->setPosition({45, 30});
    label->setColor(Color3B(255, 200, 0));
    label->setOpacity(230);
    scene->addChild(label);

    SceneRenderer::installDirectorHook();
    Director& d = Director::shared();
    d.runWithScene(scene);
    // The scene comes on stage in frame 1 (after the timers); the system's first update, in frame
    // 2, emits the particle at the emitter; each of frames 3..12 moves it by one point.
    for (int i = 0; i < 12; ++i)
        d.stepFrame(1.0f / 64);
    ASSERT_EQ(particles->getParticleCount(), 1u);
    d.requestRender();
    d.stepFrame(1.0f / 64); // frame 13 moves it once more: x = 60 + 11
    RenderTarget& s = screen();
    ASSERT_EQ(s.getWidth(), 96);
    ASSERT_EQ(s.getHeight(), 64);

    // Background.
    EXPECT_TRUE(near(s.pixelAtGL(90, 5), bg));
    EXPECT_TRUE(near(s.pixelAtGL(2, 60), bg));
    // Sprite A: inside the diamond, and outside it though inside the unturned square's extent.
    EXPECT_TRUE(near(s.pixelAtGL(24, 40), {200, 100, 50, 255}));
    EXPECT_TRUE(near(s.pixelAtGL(36, 40), {200, 100, 50, 255})); // |dx| + |dy| = 12.5
    EXPECT_TRUE(near(s.pixelAtGL(24, 28), {200, 100, 50, 255})); // 11.5 below the centre
    EXPECT_TRUE(near(s.pixelAtGL(34, 50), bg));                  // |dx| + |dy| = 21
    EXPECT_TRUE(near(s.pixelAtGL(44, 40), bg));
    // Sprite B at opacity 128: red above the centre, green below.
    EXPECT_TRUE(near(s.pixelAtGL(70, 49), over(tinted({255, 0, 0, 255}, 255, 255, 255, 128), bg)));
    EXPECT_TRUE(near(s.pixelAtGL(66, 38), over(tinted({0, 255, 0, 255}, 255, 255, 255, 128), bg)));
    EXPECT_TRUE(near(s.pixelAtGL(70, 55), bg)); // beyond the 16-point square
    // The clipped child inside and outside its box.
    const Rgba clippedColour = over({0, 127.5, 0, 127.5}, bg);
    EXPECT_TRUE(near(s.pixelAtGL(8, 4), clippedColour));
    EXPECT_TRUE(near(s.pixelAtGL(27, 15), clippedColour));
    EXPECT_TRUE(near(s.pixelAtGL(7, 4), bg));
    EXPECT_TRUE(near(s.pixelAtGL(28, 10), bg));
    EXPECT_TRUE(near(s.pixelAtGL(20, 16), bg));
    EXPECT_TRUE(near(s.pixelAtGL(40, 20), bg)); // the fill reaches here, the box does not
    // The particle: an 8-point square centred at (71, 12), white x its colour.
    const Rgba particle = over(tinted({255, 255, 255, 255}, 255, 127.5, 0, 127.5), bg);
    EXPECT_TRUE(near(s.pixelAtGL(71, 12), particle));
    EXPECT_TRUE(near(s.pixelAtGL(68, 9), particle));
    EXPECT_TRUE(near(s.pixelAtGL(74, 15), particle));
    EXPECT_TRUE(near(s.pixelAtGL(65, 12), bg));
    EXPECT_TRUE(near(s.pixelAtGL(76, 12), bg));
    // The label: each pixel of its coverage picture, white with alpha = coverage, tinted and
    // faded, over the background; the picture's top-left pixel at the box's top-left corner.
    const TextLayout& layout = label->getLayout();
    const std::vector<std::uint8_t>& coverage = label->getCoverage();
    ASSERT_EQ(layout.getPixelWidth(), 14);
    ASSERT_EQ(layout.getPixelHeight(), 20);
    int full = 0, empty = 0;
    for (int py = 0; py < 20; ++py)
        for (int px = 0; px < 14; ++px) {
            const double c = coverage[std::size_t(py) * 14 + px];
            full += c == 255;
            empty += c == 0;
            EXPECT_TRUE(near(s.pixelAtGL(45 + px, 30 + 19 - py),
                             over(tinted({c, c, c, c}, 255, 200, 0, 230), bg)))
                << px << "," << py;
        }
    EXPECT_GT(full, 20);
    EXPECT_GT(empty, 20);
    // For a look at the picture: VORLEN_GOLDEN_PNG=<path> writes it.
    if (const char* out = std::getenv("VORLEN_GOLDEN_PNG")) {
        EXPECT_TRUE(Renderer::shared().saveScreenPng(out));
    }
    scene->release();
}

} // namespace golden
