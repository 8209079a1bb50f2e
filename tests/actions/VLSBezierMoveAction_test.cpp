// Bezier moves: anchors read from the file form, one segment per pair of anchors with the
// anchor's share of the duration, points on the cubic curves worked out by hand (absolute and
// relative), too few anchors, and the script-driven end point.

#include "tests/actions/TransformTestSupport.h"
#include "vorlen/actions/VLSAnchor.h"
#include "vorlen/actions/VLSBezierMoveAction.h"
#include "vorlen/actions/VLSVariableBezierMoveAction.h"

namespace {

using namespace transform_test;

// Anchor A (0, 0) leaving towards (30, 90); B (100, 100) entered from (60, 120), left towards
// (130, 100); C (200, 0) entered from (200, 40). Shares 0.25, 0.75 (and C's, unused).
VLSArray* threeAnchors() {
    return arr(
        {dict({{101, str("0,0")}, {102, str("0,0")}, {103, str("30,90")}, {104, real(0.25)}}),
         dict({{101, str("100,100")},
               {102, str("60,120")},
               {103, str("130,100")},
               {104, real(0.75)}}),
         dict({{101, str("200,0")}, {102, str("200,40")}, {103, str("0,0")}, {104, real(5.0)}}),
         str("not an anchor")});
}

class BezierMoveTest : public TransformTest {};

TEST_F(BezierMoveTest, AnchorsAreReadWithTheirOwnCodes) {
    VLSAnchor anchor;
    EXPECT_FALSE(anchor.initWithProperties(nullptr));
    EXPECT_FLOAT_EQ(anchor.getShare(), 1.0f);
    auto* move =
        make<VLSBezierMoveAction>(5, 2023, dict({{206, real(4.0)}, {501, threeAnchors()}}));
    ASSERT_EQ(move->getAnchors().size(), 3u);
    const VLSAnchor& b = move->getAnchors()[1];
    EXPECT_FLOAT_EQ(b.getPosition(0.5f).x, 50.0f);
    EXPECT_FLOAT_EQ(b.getBackHandle(1.0f).y, 120.0f);
    EXPECT_FLOAT_EQ(b.getFrontHandle(2.0f).x, 260.0f);
    EXPECT_FLOAT_EQ(b.getShare(), 0.75f);
    EXPECT_EQ(move->getActionType(), VLSAction::kActionTypeMove);
}

// Points at the middle of each segment: B(0.5) = (P0 + 3 C1 + 3 C2 + P1) / 8.
TEST_F(BezierMoveTest, EachSegmentTakesItsShareAndFollowsItsCurve) {
    struct Case {
        bool relative;
        engine::Vec2 start;
        engine::Vec2 midFirst;  // at 0.5 s
        engine::Vec2 endFirst;  // at 1 s
        engine::Vec2 midSecond; // at 2.5 s
        engine::Vec2 end;       // at 4 s
    };
    const Case cases[] = {
        // Absolute from A: the curves as the file gives them.
        {false, {0, 0}, {46.25f, 91.25f}, {100, 100}, {161.25f, 65}, {200, 0}},
        // Relative from (10, 10): every segment is taken relative to its first anchor.
        {true, {10, 10}, {56.25f, 101.25f}, {110, 110}, {171.25f, 75}, {210, 10}},
    };
    std::uint32_t id = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative ? "relative" : "absolute");
        node()->setPosition(c.start);
        auto* move = make<VLSBezierMoveAction>(
            id++, 2023,
            dict({{206, real(4.0)}, {301, boolean(c.relative)}, {501, threeAnchors()}}));
        move->getCCAction();
        ASSERT_EQ(move->getSegments().size(), 2u);
        EXPECT_FLOAT_EQ(move->getSegments()[0]->getDuration(), 1.0f);
        EXPECT_FLOAT_EQ(move->getSegments()[1]->getDuration(), 3.0f);
        const std::pair<float, engine::Vec2> checks[] = {
            {0.5f, c.midFirst}, {0.5f, c.endFirst}, {1.5f, c.midSecond}, {1.5f, c.end}};
        move->trigger();
        frames(1);
        float clock = 0.0f;
        for (const auto& [step, point] : checks) {
            seconds(step);
            clock += step;
            EXPECT_NEAR(node()->getPositionX(), point.x, 1e-3) << "at " << clock << " s";
            EXPECT_NEAR(node()->getPositionY(), point.y, 1e-3) << "at " << clock << " s";
        }
        EXPECT_FALSE(move->isRunning());
    }
}

TEST_F(BezierMoveTest, FewerThanTwoAnchorsMakeNoPathAndStopAtOnce) {
    node()->setPosition({7.0f, 7.0f});
    auto* move = make<VLSBezierMoveAction>(
        5, 2023,
        dict({{206, real(2.0)}, {404, num(3)}, {501, arr({dict({{101, str("50,50")}})})}}));
    EXPECT_EQ(move->getGraphicCCAction(), nullptr);
    move->trigger();
    frames(2);
    EXPECT_FALSE(move->isRunning());
    EXPECT_FLOAT_EQ(node()->getPositionX(), 7.0f);
}

TEST_F(BezierMoveTest, TheScriptDrivenPathEndsAtTheExpressionsPoint) {
    expression(20, 300.0);
    expression(21, 50.0);
    node()->setPosition({0.0f, 0.0f});
    auto* move = place(new Scripted<VLSVariableBezierMoveAction>(&m_numbers), 5,
                       dict({{201, num(static_cast<int>(kTarget + 1))},
                             {206, real(4.0)},
                             {301, boolean(false)},
                             {501, threeAnchors()},
                             {601, num(21)},
                             {602, num(22)}}));
    startAndRun(move, 1.0f);
    EXPECT_NEAR(node()->getPositionX(), 100.0f, 1e-3) << "the first segment keeps its end";
    // Second segment at its middle: (100 + 3·130 + 3·200 + 300) / 8, (100 + 300 + 120 + 50) / 8.
    seconds(1.5f);
    EXPECT_NEAR(node()->getPositionX(), 173.75f, 1e-3);
    EXPECT_NEAR(node()->getPositionY(), 71.25f, 1e-3);
    seconds(1.5f);
    EXPECT_NEAR(node()->getPositionX(), 300.0f, 1e-3);
    EXPECT_NEAR(node()->getPositionY(), 50.0f, 1e-3);
}

} // namespace
