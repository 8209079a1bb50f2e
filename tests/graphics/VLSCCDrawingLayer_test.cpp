// The canvas of a drawing layer on its own: the raw points of strokes, their smoothing, the
// background and what clearing the board keeps.

#include "engine/render/GlShim.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "tests/graphics/GraphicTestSupport.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/graphics/VLSCCDrawingLayer.h"
#include "vorlen/graphics/VLSGraphic.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorlen {
namespace {

using LinePoint = VLSCCDrawingLayer::LinePoint;

// Holds a white 200 x 100 board with no scene around it. The tests call the stroke methods
// directly and read back points, child nodes, cache entries or pixels.
class CCDrawingLayerTest : public test::GraphicTest {
protected:
    void SetUp() override {
        test::GraphicTest::SetUp();
        // The Ref keeps the canvas alive for the whole test. The 7 comes back as the initial pen
        // width only; the pen itself still starts at 5.
        canvas = engine::retainRef(
            VLSCCDrawingLayer::create({1.0f, 1.0f, 1.0f, 1.0f}, {200.0f, 100.0f}, 7, nullptr));
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests use
        // the canvas without checking it.
        ASSERT_NE(canvas.get(), nullptr);
    }
    void TearDown() override {
        // Let go before the base pops the release pools; the member's own destructor would run
        // only after TearDown, when they are gone.
        canvas.reset();
        test::GraphicTest::TearDown();
    }
    // The smoothed points of one pass.
    std::vector<LinePoint> pass() {
        std::vector<LinePoint> out;
        // This consumes the raw points down to the last two, so a second call without a new point
        // returns nothing.
        canvas->calculateSmoothLinePoints(out);
        return out;
    }

    engine::Ref<VLSCCDrawingLayer> canvas;
};

TEST_F(CCDrawingLayerTest, ANewCanvasHasItsPenDefaultsAndABackgroundOverTheBoard) {
    EXPECT_EQ(canvas->getPenWidth(), 5.0f);
    EXPECT_EQ(canvas->getPenColor().r, 0.0f);
    EXPECT_EQ(canvas->getPenColor().a, 1.0f);
    EXPECT_EQ(canvas->getFeatherWidth(), 5.0f);
    EXPECT_EQ(canvas->getInitialPenWidth(), 7);
    EXPECT_FALSE(canvas->isLineInProgress());
    EXPECT_EQ(canvas->getRenderTexture(), nullptr) << "made by the first stroke";

    engine::Sprite* background = canvas->getBackgroundSprite();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getParent(), canvas.get());
    // Its corners in the board's space are the board's.
    const engine::Affine toBoard = background->getNodeToParentTransform();
    // Mapping the corners through the transform checks position and scale together, whatever size
    // the background's own picture has.
    const engine::Size size = background->getContentSize();
    EXPECT_EQ(toBoard.apply({0.0f, 0.0f}), engine::Vec2(0.0f, 0.0f));
    EXPECT_EQ(toBoard.apply({size.width, size.height}), engine::Vec2(200.0f, 100.0f));
    ASSERT_EQ(canvas->getTextureNames().size(), 1u);
    // rfind with position 0 matches only at the start, so this is a prefix test; the rest of the
    // key differs per canvas.
    EXPECT_EQ(canvas->getTextureNames()[0].rfind("VLSCCDrawingLayer_b", 0), 0u);

    // Each canvas has a key of its own.
    engine::Ref<VLSCCDrawingLayer> other = engine::retainRef(
        VLSCCDrawingLayer::create({0.0f, 0.0f, 0.0f, 1.0f}, {10.0f, 10.0f}, 0, nullptr));
    ASSERT_NE(other.get(), nullptr);
    // Clearing a board removes its keys from the shared texture cache, so a key used by two
    // canvases would let one drop the other's background.
    EXPECT_NE(other->getTextureNames(), canvas->getTextureNames());
}

TEST_F(CCDrawingLayerTest, ALineStartsWithThreeEqualPointsAndItsFirstPassLeavesADot) {
    canvas->startLine({50.0f, 40.0f});
    EXPECT_TRUE(canvas->isLineInProgress());
    ASSERT_NE(canvas->getRenderTexture(), nullptr);
    EXPECT_EQ(canvas->getRenderTexture()->getParent(), canvas.get());
    // A curve piece takes two points of context and a new one, so three equal points let the first
    // pass draw before the finger has moved.
    ASSERT_EQ(canvas->getRawPoints().size(), 3u);
    for (const LinePoint& p : canvas->getRawPoints()) {
        EXPECT_EQ(p.pos, engine::Vec2(50.0f, 40.0f));
        EXPECT_EQ(p.width, 5.0f);
    }
    const std::vector<LinePoint> dot = pass();
    ASSERT_EQ(dot.size(), 5u);
    // The dot is five samples spread at most 0.02 to either side of the touch, on x only.
    const float dx[] = {0.0f, 0.01f, -0.01f, 0.02f, -0.02f};
    for (std::size_t i = 0; i < dot.size(); ++i) {
        EXPECT_FLOAT_EQ(dot[i].pos.x, 50.0f + dx[i]) << i;
        EXPECT_EQ(dot[i].pos.y, 40.0f);
        EXPECT_EQ(dot[i].width, 5.0f);
    }
    EXPECT_EQ(canvas->getRawPoints().size(), 2u) << "two points of context stay";
    EXPECT_TRUE(pass().empty()) << "nothing new to draw";
}

TEST_F(CCDrawingLayerTest, EachCurvePieceHasSamplesForHalfTheDistanceOfItsMidpointsWithin32To128) {
    struct Case {
        float midpointDistance;
        std::size_t samples;
    };
    // Half the distance, held within 32 to 128: 300 gives 150 and is cut to 128, 20 gives 10 and
    // is raised to 32, 100 gives 50. For 1e30 the square no longer fits a float and the half fits
    // no 64-bit integer, yet the count must still be 128.
    const Case cases[] = {{300.0f, 128}, {20.0f, 32}, {100.0f, 50}, {0.0f, 32}, {1.0e30f, 128}};
    for (const Case& c : cases) {
        // Drops the context points of the case before, so each line starts from its own three
        // points.
        canvas->resetTexture();
        canvas->startLine({0.0f, 0.0f});
        pass();
        // Context (0, 0), (0, 0); the next point at twice the distance puts the midpoints at
        // (0, 0) and (d, 0).
        canvas->movePoint({2.0f * c.midpointDistance, 0.0f});
        const std::vector<LinePoint> out = pass();
        // Both ends of the piece are included, hence one point more than samples: 51 for a
        // distance of 100.
        ASSERT_EQ(out.size(), c.samples + 1) << c.midpointDistance;
        EXPECT_EQ(out.front().pos, engine::Vec2(0.0f, 0.0f));
        EXPECT_FLOAT_EQ(out.back().pos.x, c.midpointDistance);
        // The line began in the earlier pass, so a piece that continues it carries no start mark.
        for (const LinePoint& p : out)
            EXPECT_FALSE(p.startsLine);
    }
}

TEST_F(CCDrawingLayerTest, PointsGatheredBetweenTwoPassesAreDrawnFromTheStartOfTheLine) {
    canvas->startLine({0.0f, 0.0f});
    canvas->movePoint({100.0f, 0.0f});
    canvas->movePoint({200.0f, 0.0f});
    // The raw points are 0, 0, 0, 100 and 200 on x, so this one pass yields the dot and all the
    // pieces behind it.
    const std::vector<LinePoint> out = pass();
    ASSERT_GT(out.size(), 5u);
    // After the dot, the curve starts at the line's first point and reaches the midpoint of the
    // last two, its samples closer than the pen's width (5), so the caps overlap.
    EXPECT_EQ(out[5].pos, engine::Vec2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(out.back().pos.x, 150.0f);
    // Starts behind the dot, whose samples jump back and forth. The piece from 50 to 150 is 100
    // long and has 50 samples, 2 apart on average.
    for (std::size_t i = 6; i < out.size(); ++i)
        EXPECT_LT(out[i].pos.x - out[i - 1].pos.x, 4.0f) << i;
}

TEST_F(CCDrawingLayerTest, APenWidthChangeReachesOnlyPointsAddedAfterIt) {
    canvas->startLine({0.0f, 0.0f});
    pass();
    canvas->setPenWidth(20.0f);
    canvas->movePoint({200.0f, 0.0f});
    canvas->movePoint({400.0f, 0.0f});
    const std::vector<LinePoint>& raw = canvas->getRawPoints();
    // Two points of context from the first pass plus the two moves; counted before the next pass
    // cuts the buffer back to two.
    ASSERT_EQ(raw.size(), 4u);
    EXPECT_EQ(raw[1].width, 5.0f);
    EXPECT_EQ(raw[2].width, 20.0f);
    const std::vector<LinePoint> out = pass();
    // The first piece widens from 5 to the midpoint's (5 + 20) / 2.
    EXPECT_EQ(out.front().width, 5.0f);
    // The second piece runs from the midpoint width 12.5 to (20 + 20) / 2, so the line ends at the
    // full new width.
    EXPECT_EQ(out.back().width, 20.0f);
    for (std::size_t i = 1; i < out.size(); ++i)
        EXPECT_GE(out[i].width, out[i - 1].width);
}

TEST_F(CCDrawingLayerTest, ClearingKeepsTheBackgroundAndTheLayersOwnChildrenAndDropsTheStrokes) {
    engine::Node* child = engine::Node::create();
    canvas->addChild(child);
    canvas->startLine({10.0f, 10.0f});
    canvas->movePoint({50.0f, 10.0f});
    // A copy, because clearing empties the list of names and the key is still needed afterwards to
    // ask the cache.
    const std::string key = canvas->getTextureNames().front();
    // Shows that the entry exists beforehand; otherwise the null after clearing would prove
    // nothing.
    ASSERT_NE(engine::TextureCache::shared().getTextureForKey(key), nullptr);

    canvas->resetTexture();
    EXPECT_EQ(canvas->getRenderTexture(), nullptr);
    EXPECT_TRUE(canvas->getRawPoints().empty());
    EXPECT_FALSE(canvas->isLineInProgress());
    EXPECT_EQ(child->getParent(), canvas.get()) << "a child graphic's node stays on the board";
    ASSERT_NE(canvas->getBackgroundSprite(), nullptr);
    EXPECT_EQ(canvas->getBackgroundSprite()->getParent(), canvas.get());
    EXPECT_TRUE(canvas->getTextureNames().empty());
    EXPECT_EQ(engine::TextureCache::shared().getTextureForKey(key), nullptr);
    // The background and the added child; the stroke texture's node is no longer among them.
    EXPECT_EQ(canvas->getChildrenCount(), 2u);

    // The next stroke makes a new texture.
    canvas->startLine({10.0f, 10.0f});
    EXPECT_NE(canvas->getRenderTexture(), nullptr);
}

TEST_F(CCDrawingLayerTest, StrokesInsideAClippingParentReachTheWholeBoardAndTheScissorComesBack) {
    engine::GlShim& gl = engine::GlShim::shared();
    gl.enable(engine::GlShim::Capability::ScissorTest);
    // A box of one pixel in the corner stands in for a clipping parent; with it in force the
    // stroke at (150, 50) would leave no pixel.
    gl.scissor(0, 0, 1, 1);
    canvas->startLine({150.0f, 50.0f});
    canvas->endLine({150.0f, 50.0f});
    // Checked before the test switches scissoring off itself, since both the flag and the box must
    // survive the stroke.
    EXPECT_TRUE(gl.isEnabled(engine::GlShim::Capability::ScissorTest));
    EXPECT_EQ(gl.getScissorBox(), (engine::ScissorBox{0, 0, 1, 1}));
    // The shim is shared by the whole process, so a scissor left on would clip what later tests
    // draw.
    gl.disable(engine::GlShim::Capability::ScissorTest);

    engine::Ref<engine::Image> picture = engine::retainRef(canvas->getRenderTexture()->newImage());
    ASSERT_NE(picture.get(), nullptr);
    // The dot at (150, 50), far outside the scissor box: opaque black in the texture.
    const engine::Image::Pixel p = picture->pixelAt(150, 100 - 1 - 50);
    // Image rows count from the top, so y 50 on a board 100 high is row 49. The colour is the
    // default pen's, black with alpha 1.
    EXPECT_EQ(p, (engine::Image::Pixel{0, 0, 0, 255}));
}

TEST_F(CCDrawingLayerTest, ALongDragThatIsNeverDrawnKeepsABoundedBuffer) {
    // A finger held still: the pieces have no length and cost no drawing.
    canvas->startLine({50.0f, 50.0f});
    // Runs past the limit, so the buffer has to be drained at least once from within movePoint, as
    // no pass is asked for here.
    for (std::size_t i = 1; i <= kVLSDrawingRawPointsMax + 100; ++i) {
        canvas->movePoint({50.0f, 50.0f});
        ASSERT_LT(canvas->getRawPoints().size(), kVLSDrawingRawPointsMax) << i;
    }
    // What is left is drawn at the end; only the last two points of context stay.
    canvas->endLine({0.0f, 0.0f});
    // The context outlives the line, so an empty buffer is no sign of a finished stroke;
    // isLineInProgress is.
    EXPECT_EQ(canvas->getRawPoints().size(), 2u);
    EXPECT_FALSE(canvas->isLineInProgress());
}

} // namespace
} // namespace vorlen
