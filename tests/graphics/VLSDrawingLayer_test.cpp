// The drawing layer through a page: touches on the board run the drawing actions of its linkers,
// buttons run pen changes and board commands, and the pictures of the screen show the strokes.

#include "engine/system/Log.h"
#include "tests/graphics/DrawingTestSupport.h"
#include "tests/graphics/GraphicTestSupport.h"
#include "tests/resources/ValueBuilders.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/graphics/VLSCCDrawingLayer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace vorlen {
namespace {

using test::kBlackPixel;
using test::kGreyPixel;
using test::kRedPixel;
using test::kWhitePixel;
using test::Pixel;

// Log lines that contain the text.
std::vector<std::string> logLinesWith(const std::string& text) {
    std::vector<std::string> out;
    for (const std::string& line : engine::Log::lines())
        if (line.find(text) != std::string::npos)
            out.push_back(line);
    return out;
}

class DrawingLayerTest : public test::DrawingTest {};

TEST_F(DrawingLayerTest, AStrokeShowsWhereTheFingerWentAndNowhereElse) {
    snapshot();
    EXPECT_EQ(pixel(175, 140), kWhitePixel) << "an empty board shows its background";
    EXPECT_EQ(pixel(20, 20), kGreyPixel) << "the page around the board";

    line({100, 140}, {250, 140});
    snapshot();
    // The curve runs through the midpoints of the moves: it ends half a move (5 points) short
    // of where the finger was lifted.
    for (float x = 100; x <= 245; x += 5)
        EXPECT_EQ(pixel(x, 140), kBlackPixel) << "on the stroke at x " << x;
    // The default pen is 5 wide: 20 points away the board is untouched.
    EXPECT_EQ(pixel(175, 160), kWhitePixel);
    EXPECT_EQ(pixel(175, 120), kWhitePixel);
    EXPECT_EQ(pixel(300, 200), kWhitePixel);
    EXPECT_EQ(pixel(20, 20), kGreyPixel);

    // A diagonal stroke: its middle is covered too.
    line({100, 60}, {200, 200});
    snapshot();
    EXPECT_EQ(pixel(150, 130), kBlackPixel);
    EXPECT_EQ(pixel(170, 100), kWhitePixel);
}

TEST_F(DrawingLayerTest, StrokeEdgesFadeThroughGreyToTheBackground) {
    tapButton("pen"); // red, 30 wide
    line({100, 140}, {250, 140});
    snapshot();
    // Up from the centre line the green channel goes from 0 (red) to 255 (white), never back, and
    // passes through values in between: the rim is anti-aliased, not a hard step.
    int previous = -1;
    int between = 0;
    for (float y = 140; y <= 170; y += 1) {
        const Pixel p = pixel(175, y);
        EXPECT_EQ(p.r, 255) << y;
        EXPECT_GE(p.g, previous) << "at y " << y;
        previous = p.g;
        if (p.g > 0 && p.g < 255)
            ++between;
    }
    EXPECT_EQ(pixel(175, 140).g, 0);
    EXPECT_EQ(previous, 255);
    EXPECT_GE(between, 2) << "pixels between the pen colour and the background";
}

TEST_F(DrawingLayerTest, StrokeEndsAreRound) {
    tapButton("pen"); // red, 30 wide: radius 15, a rim of 5
    // The curve ends at the midpoint of the last move, (245, 140).
    line({100, 140}, {250, 140});
    snapshot();
    struct Case {
        const char* what;
        float x, y;
        bool red;
    };
    const Case cases[] = {
        {"ahead of the end", 257, 140, true},      {"beyond the end's corner", 258, 153, false},
        {"behind the start", 88, 140, true},       {"beyond the start's corner", 86, 126, false},
        {"far ahead of the end", 266, 140, false},
    };
    for (const Case& c : cases) {
        const Pixel p = pixel(c.x, c.y);
        if (c.red)
            EXPECT_EQ(p, kRedPixel) << c.what;
        else
            // A square end would be solid red there.
            EXPECT_GT(p.g, 128) << c.what << " " << p;
    }
}

TEST_F(DrawingLayerTest, ATapLeavesARoundDotOfThePenWidth) {
    tapButton("pen");
    tap({200, 140});
    snapshot();
    constexpr float kPi = 3.14159265f;
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * kPi / 4.0f;
        const float c = std::cos(a), s = std::sin(a);
        EXPECT_EQ(pixel(200 + 11 * c, 140 + 11 * s), kRedPixel) << "inside, direction " << i;
        EXPECT_EQ(pixel(200 + 22 * c, 140 + 22 * s), kWhitePixel) << "outside, direction " << i;
    }
}

TEST_F(DrawingLayerTest, ClearingEmptiesTheBoardAndTheNextStrokeDrawsAgain) {
    line({100, 140}, {250, 140});
    tapButton("clear");
    snapshot();
    for (float x = 100; x <= 250; x += 10)
        EXPECT_EQ(pixel(x, 140), kWhitePixel) << "cleared at x " << x;
    EXPECT_EQ(pixel(20, 20), kGreyPixel);

    line({100, 200}, {250, 200});
    snapshot();
    EXPECT_EQ(pixel(175, 200), kBlackPixel);
    EXPECT_EQ(pixel(175, 140), kWhitePixel) << "the cleared stroke does not come back";
}

TEST_F(DrawingLayerTest, APenChangeGivesLaterStrokesItsColourAndWidthAndKeepsEarlierOnes) {
    line({100, 140}, {250, 140});
    tapButton("pen");
    EXPECT_EQ(board->getPenWidth(), 30);
    const VLSColor4B colour = board->getPenColor();
    EXPECT_EQ(std::vector<int>({colour.r, colour.g, colour.b, colour.a}),
              std::vector<int>({255, 0, 0, 255}));
    line({100, 200}, {250, 200});
    snapshot();
    // The black stroke stays black and thin.
    EXPECT_EQ(pixel(175, 140), kBlackPixel);
    EXPECT_EQ(pixel(175, 150), kWhitePixel);
    // The red one is wide: 10 points from its centre it is still red.
    EXPECT_EQ(pixel(175, 200), kRedPixel);
    EXPECT_EQ(pixel(175, 210), kRedPixel);
    EXPECT_EQ(pixel(175, 190), kRedPixel);
}

TEST_F(DrawingLayerTest, UndoAndRedoCommandsChangeNothing) {
    line({100, 140}, {250, 140});
    snapshot();
    const std::vector<std::uint8_t> before = image->getPixels();
    tapButton("undo");
    tapButton("redo");
    snapshot();
    EXPECT_TRUE(image->getPixels() == before);
}

TEST_F(DrawingLayerTest, PenWidthsOfZeroAndAMillionAreClampedWithOneLogLineEach) {
    engine::Log::clear();
    tapButton("zero");
    EXPECT_EQ(board->getPenWidth(), 1);
    EXPECT_EQ(board->getPenColor().b, 255);
    ASSERT_EQ(logLinesWith("pen width").size(), 1u);
    EXPECT_NE(logLinesWith("pen width 0 ").front().find("drawing_SYM_d.vltf"), std::string::npos)
        << logLinesWith("pen width").front();

    tapButton("huge");
    EXPECT_EQ(board->getPenWidth(), 256);
    EXPECT_EQ(logLinesWith("pen width").size(), 2u);
    EXPECT_EQ(logLinesWith("pen width 1e+06").size(), 1u);

    // The widest pen still draws a bounded stroke.
    line({150, 140}, {160, 140});
    snapshot();
    EXPECT_EQ(pixel(155, 140), kBlackPixel);
    EXPECT_EQ(pixel(20, 20), kGreyPixel) << "nothing spills beyond the board";
}

TEST_F(DrawingLayerTest, PenWidthsAtTheirLimitsAreKeptAndJustBeyondThemClampedWithALine) {
    struct Case {
        float width;
        float used;
        bool logged;
    };
    const Case cases[] = {
        {kVLSPenWidthMin, kVLSPenWidthMin, false},
        {kVLSPenWidthMin - 0.25f, kVLSPenWidthMin, true},
        {kVLSPenWidthMax, kVLSPenWidthMax, false},
        {kVLSPenWidthMax + 0.25f, kVLSPenWidthMax, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width);
        engine::Log::clear();
        board->setPenWidth(c.width);
        EXPECT_EQ(board->getCCDrawingLayer()->getPenWidth(), c.used);
        EXPECT_EQ(logLinesWith("pen width").size(), c.logged ? 1u : 0u);
    }
}

TEST_F(DrawingLayerTest, AStrokeFarOutsideTheBoardIsClampedWithOneLogLine) {
    engine::Log::clear();
    stroke({100, 140}, {{200, 140}, {1.0e7f, 140}, {-1.0e7f, 1.0e7f}, {1.0e7f, -3.0e7f}});
    EXPECT_EQ(logLinesWith("far outside the board").size(), 1u);
    for (const VLSCCDrawingLayer::LinePoint& p : board->getCCDrawingLayer()->getRawPoints()) {
        EXPECT_LE(std::fabs(p.pos.x), 600.0f);
        EXPECT_LE(std::fabs(p.pos.y), 400.0f);
    }
    snapshot();
    // The part on the board is drawn, up to its right edge.
    EXPECT_EQ(pixel(150, 140), kBlackPixel);
    EXPECT_EQ(pixel(300, 140), kBlackPixel);
    EXPECT_EQ(pixel(335, 140), kBlackPixel);
    EXPECT_EQ(pixel(400, 140), kGreyPixel);

    // The next stroke has a line of its own when it goes far too.
    stroke({100, 100}, {{-1.0e9f, 100}});
    EXPECT_EQ(logLinesWith("far outside the board").size(), 2u);
}

TEST_F(DrawingLayerTest, AStrokePointExactlyItsReachBeyondAnEdgeIsKeptAndOneFurtherIsClamped) {
    // The board is 300 x 200: points may lie one board size beyond each edge.
    const float w = 300.0f * kVLSDrawingPointReach;
    const float h = 200.0f * kVLSDrawingPointReach;
    struct Case {
        engine::Vec2 point;
        engine::Vec2 kept;
    };
    const Case cases[] = {
        {{300 + w, 100}, {300 + w, 100}}, {{300 + w + 1, 100}, {300 + w, 100}},
        {{-w, 100}, {-w, 100}},           {{-w - 1, 100}, {-w, 100}},
        {{100, 200 + h}, {100, 200 + h}}, {{100, 200 + h + 1}, {100, 200 + h}},
        {{100, -h}, {100, -h}},           {{100, -h - 1}, {100, -h}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        engine::Log::clear();
        board->beginDrawing(c.point);
        const bool clamped = !(c.point == c.kept);
        EXPECT_EQ(logLinesWith("far outside the board").size(), clamped ? 1u : 0u);
        const auto& points = board->getCCDrawingLayer()->getRawPoints();
        ASSERT_FALSE(points.empty());
        EXPECT_EQ(points.back().pos, c.kept);
        board->endDrawing(c.kept);
    }
}

TEST_F(DrawingLayerTest, AStrokePointThatIsNotANumberIsDroppedWithOneLogLine) {
    engine::Log::clear();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    board->beginDrawing({60, 100});
    board->drag({nan, 100});
    board->drag({100, nan});
    board->drag({160, 100});
    board->endDrawing({nan, nan});
    EXPECT_EQ(logLinesWith("not a number").size(), 1u);
    snapshot();
    EXPECT_EQ(pixel(140, 140), kBlackPixel) << "board point (100, 100)";
}

TEST_F(DrawingLayerTest, ABoardThatFollowsTheHeldGraphicDrawsWhereThatGraphicIsNotWhereTheTouchIs) {
    auto* crayon = dynamic_cast<VLSGraphic*>(page->getResourceForTag("crayon"));
    ASSERT_NE(crayon, nullptr);
    engine::Node* node = crayon->getNode();
    // The finger goes down on the crayon and stays there; the crayon is moved over the board
    // between the samples, as dragging it would.
    touch(engine::TouchPhase::Began, {380, 240});
    for (float x = 100; x <= 180; x += 10) {
        node->setPosition({x, 270});
        touch(engine::TouchPhase::Moved, {381, 240});
    }
    touch(engine::TouchPhase::Ended, {381, 240});
    snapshot();
    // The stroke began at the crayon's first place, far off the board (nothing shows there),
    // and follows it over board points (60, 20) to (140, 20): page (100, 270) to (180, 270).
    for (float x = 110; x <= 170; x += 10)
        EXPECT_EQ(pixel(x, 270), kBlackPixel) << "under the crayon's path at x " << x;
    EXPECT_EQ(pixel(120, 290), kWhitePixel);
    EXPECT_EQ(pixel(380, 240), kGreyPixel) << "nothing where the finger was";
}

// The layer on its own, made from its codes.
class DrawingLayerCodesTest : public test::GraphicTest {};

TEST_F(DrawingLayerCodesTest, CodesSetTheBoardAndAReplicaKeepsThem) {
    using test::boolean;
    using test::dict;
    using test::num;
    using test::str;
    VLSDrawingLayer layer(dict({{206, str("120,80")},
                                {208, str("2,3")},
                                {401, str("010020030255")},
                                {402, num(9)},
                                {403, boolean(true)}}));
    EXPECT_TRUE(layer.getFollowHeldGraphic());
    EXPECT_EQ(layer.getInitialPenWidth(), 9);
    VLSCCDrawingLayer* canvas = layer.getCCDrawingLayer();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->getOwner(), &layer);
    // The board is the layer's own size; the node's scale (2, 3) scales it once.
    EXPECT_EQ(canvas->getCanvasSize(), engine::Size(120.0f, 80.0f));
    EXPECT_FLOAT_EQ(canvas->getBackgroundColor().g, 20.0f / 255.0f);
    EXPECT_EQ(canvas->getInitialPenWidth(), 9);
    // Code 402 is kept, not drawn with: the pen starts 5 wide and black.
    EXPECT_EQ(layer.getPenWidth(), 5);
    EXPECT_EQ(layer.getPenColor().a, 255);
    EXPECT_EQ(layer.getPenColor().r, 0);

    VLSResource* made = layer.replicate(nullptr);
    std::unique_ptr<VLSResource, void (*)(VLSResource*)> owned(
        made, [](VLSResource* r) { r->release(); });
    auto* copy = dynamic_cast<VLSDrawingLayer*>(made);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getBackgroundColor().b, 30);
    EXPECT_EQ(copy->getInitialPenWidth(), 9);
    EXPECT_TRUE(copy->getFollowHeldGraphic());
}

TEST_F(DrawingLayerCodesTest, ALayerOfNoSizeHasAPlainNodeAndTakesNoStrokes) {
    using test::dict;
    using test::str;
    VLSDrawingLayer layer(dict({{206, str("0,0")}}));
    EXPECT_NE(layer.getNode(), nullptr) << "its children can still be shown";
    EXPECT_EQ(layer.getCCDrawingLayer(), nullptr);
    layer.beginDrawing({1.0f, 1.0f});
    layer.setPenWidth(20.0f);
    EXPECT_EQ(layer.getPenWidth(), 0);
}

} // namespace
} // namespace vorlen
