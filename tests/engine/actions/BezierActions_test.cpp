/*
 * Checks the cubic curve actions by working out points by hand and comparing them with the node's
 * position. BezierBy reads its points as offsets from where the node starts. BezierTo keeps
 * absolute points and derives a relative working curve at each start, so getConfig and
 * getAbsoluteConfig differ once it has started. The reverses are covered as well: one retraces the
 * path, the other stands still.
 */
#include "engine/actions/BezierActions.h"
#include "tests/engine/ActionTestSupport.h"

using namespace action_test;

namespace {

class BezierActionsTest : public ActionTest {};

// Order of the fields: end point, first control point, second control point.
const BezierConfig kCurve{{40.0f, 0.0f}, {0.0f, 20.0f}, {40.0f, 20.0f}};

TEST_F(BezierActionsTest, BezierByFollowsTheCubicFromTheStartPosition) {
    RecordingNode* node = new RecordingNode();
    NodeHolder hold(node);
    node->setPosition({100.0f, 10.0f});
    // Empties the log after the setup, so that the final check counts only the setter calls made
    // by the updates.
    node->clearCalls();
    BezierBy* curve = BezierBy::create(1.0f, kCurve);
    // Progress runs 0.5, 0.25, 1.0: a step back must give the curve's point for that t, with
    // nothing left over from the update before.
    curve->startWithTarget(node);
    // t = 0.5: 3·0.25·0.5·c1 + 3·0.5·0.25·c2 + 0.125·e = 0.375(c1 + c2) + 0.125e.
    curve->update(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(100.0f + 15.0f + 5.0f, 10.0f + 15.0f));
    // t = 0.25: 3·0.5625·0.25 = 0.421875 on c1, 3·0.75·0.0625 = 0.140625 on c2, 1/64 on e.
    curve->update(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f + 0.140625f * 40.0f + 40.0f / 64.0f);
    // Both control points have y = 20 and the end has y = 0, so the two weights simply add up:
    // 0.421875 + 0.140625 = 0.5625.
    EXPECT_FLOAT_EQ(node->getPositionY(), 10.0f + 0.5625f * 20.0f);
    curve->update(1.0f);
    EXPECT_EQ(node->getPosition(), Vec2(140.0f, 10.0f));
    EXPECT_EQ(node->calls, (std::vector<std::string>{"position", "position", "position"}));
}

TEST_F(BezierActionsTest, ReverseOfBezierByRetracesThePathBackwards) {
    RecordingNode* forwardNode = new RecordingNode();
    RecordingNode* backNode = new RecordingNode();
    NodeHolder h1(forwardNode), h2(backNode);
    BezierBy* forward = BezierBy::create(1.0f, kCurve);
    BezierBy* back = forward->reverse();
    ASSERT_NE(back, nullptr);
    // The reversed curve is measured from the old end e: the end becomes -e, the first control
    // point c2 - e = (0, 20), and the second c1 - e = (-40, 20).
    EXPECT_EQ(back->getConfig().endPosition, Vec2(-40.0f, 0.0f));
    EXPECT_EQ(back->getConfig().controlPoint1, Vec2(0.0f, 20.0f));
    EXPECT_EQ(back->getConfig().controlPoint2, Vec2(-40.0f, 20.0f));
    forwardNode->setPosition({0.0f, 0.0f});
    // The way back has to start at the forward curve's end for the two paths to coincide.
    backNode->setPosition({40.0f, 0.0f});
    forward->startWithTarget(forwardNode);
    back->startWithTarget(backNode);
    for (float t : {0.1f, 0.3f, 0.5f, 0.8f}) {
        forward->update(1.0f - t);
        back->update(t);
        EXPECT_NEAR(backNode->getPositionX(), forwardNode->getPositionX(), 1e-4) << t;
        EXPECT_NEAR(backNode->getPositionY(), forwardNode->getPositionY(), 1e-4) << t;
    }
}

TEST_F(BezierActionsTest, BezierToIsRelativeToEachStartAndEndsOnTheAbsolutePoint) {
    Node* node = keep(Node::create());
    BezierTo* curve = keep(BezierTo::create(0.25f, kCurve));
    node->setPosition({10.0f, 10.0f});
    node->runAction(curve);
    frames(20);
    EXPECT_EQ(node->getPosition(), Vec2(40.0f, 0.0f));
    // Second run from elsewhere: the working curve is rebuilt from the absolute one.
    node->setPosition({-20.0f, 30.0f});
    curve->startWithTarget(node);
    // Absolute point minus start: (40 - (-20), 0 - 30) = (60, -30), and likewise (0 + 20, 20 - 30)
    // = (20, -10) for the first control point.
    EXPECT_EQ(curve->getConfig().endPosition, Vec2(60.0f, -30.0f));
    EXPECT_EQ(curve->getConfig().controlPoint1, Vec2(20.0f, -10.0f));
    // The start carries the weight (1 - t)³ = 0.125. That makes x = 15 + 5 - 2.5 = 17.5 and y = 15
    // + 0 + 3.75 = 18.75.
    curve->update(0.5f);
    // Absolute points at t = 0.5: 0.375(c1 + c2) + 0.125e + 0.125·p0.
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.375f * 40.0f + 0.125f * 40.0f + 0.125f * -20.0f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 0.375f * 40.0f + 0.125f * 30.0f);
    curve->update(1.0f);
    EXPECT_EQ(node->getPosition(), Vec2(40.0f, 0.0f));
}

TEST_F(BezierActionsTest, NewEndPointsKeepTheControlPoints) {
    BezierTo* to = keep(BezierTo::create(1.0f, kCurve));
    to->setAbsoluteEndPosition({5.0f, 6.0f});
    EXPECT_EQ(to->getAbsoluteConfig().endPosition, Vec2(5.0f, 6.0f));
    EXPECT_EQ(to->getAbsoluteConfig().controlPoint1, kCurve.controlPoint1);
    EXPECT_EQ(to->getAbsoluteConfig().controlPoint2, kCurve.controlPoint2);
    BezierBy* by = keep(BezierBy::create(1.0f, kCurve));
    by->setEndPosition({7.0f, 8.0f});
    EXPECT_EQ(by->getConfig(),
              (BezierConfig{{7.0f, 8.0f}, kCurve.controlPoint1, kCurve.controlPoint2}));
}

TEST_F(BezierActionsTest, ReverseOfBezierToLeavesTheNodeWhereItIs) {
    Node* node = keep(Node::create());
    node->setPosition({3.0f, 4.0f});
    // The reverse is requested before any start, when no start position is known. It is a BezierBy
    // with the same duration and no displacement, not null.
    BezierBy* still = BezierTo::create(1.0f, kCurve)->reverse();
    ASSERT_NE(still, nullptr);
    EXPECT_FLOAT_EQ(still->getDuration(), 1.0f);
    still->startWithTarget(node);
    for (float t : {0.25f, 0.5f, 1.0f}) {
        still->update(t);
        EXPECT_EQ(node->getPosition(), Vec2(3.0f, 4.0f));
    }
}

} // namespace
