/*
 * Checks turns to an angle and turns by an angle, with rotation X and Y handled as separate
 * values. An absolute turn reduces the start angle modulo 360 and takes the shorter direction,
 * worked out when the action starts. A relative turn adds its delta to the current angles without
 * folding them. A small subclass shows that the start state may be replaced after the base start
 * and that update then follows it.
 */
#include "engine/actions/RotateActions.h"
#include "tests/engine/ActionTestSupport.h"

using namespace action_test;

namespace {

class RotateActionsTest : public ActionTest {};

// One input pair with the reduced start angle and the signed turn expected for it.
struct TurnCase {
    float current;
    float destination;
    float start;
    float diff;
};

TEST_F(RotateActionsTest, RotateToReducesTheStartAndTakesTheShortWay) {
    // The reduction keeps the sign, so -370 becomes -10 and not 350. A raw difference beyond a
    // half turn goes the other way round: 270 from 0 becomes -90. Exactly 180 stays +180.
    const TurnCase cases[] = {
        {350.0f, 10.0f, 350.0f, 20.0f}, // forwards over 360, not back by 340
        {10.0f, 350.0f, 10.0f, -20.0f}, {450.0f, 0.0f, 90.0f, -90.0f}, // reduced modulo 360 first
        {0.0f, 720.0f, 0.0f, 0.0f},                                    // 720 folds to 0: no turn
        {-370.0f, 0.0f, -10.0f, 10.0f}, {0.0f, 180.0f, 0.0f, 180.0f},  {0.0f, 270.0f, 0.0f, -90.0f},
    };
    for (const TurnCase& c : cases) {
        float start = 0.0f, diff = 0.0f;
        RotateTo::shortestTurn(c.current, c.destination, start, diff);
        EXPECT_FLOAT_EQ(start, c.start) << c.current << " -> " << c.destination;
        EXPECT_FLOAT_EQ(diff, c.diff) << c.current << " -> " << c.destination;
    }
}

TEST_F(RotateActionsTest, RotateToTurnsRotationXAndYSeparately) {
    RecordingNode* node = new RecordingNode();
    NodeHolder hold(node);
    node->setRotationX(350.0f);
    node->setRotationY(0.0f);
    // The setup calls above are recorded too, so the list is emptied before the action acts.
    node->clearCalls();
    RotateTo* turn = RotateTo::create(1.0f, 10.0f, 90.0f);
    turn->startWithTarget(node);
    EXPECT_FLOAT_EQ(turn->getStartAngleX(), 350.0f);
    EXPECT_FLOAT_EQ(turn->getDiffAngleX(), 20.0f);
    EXPECT_FLOAT_EQ(turn->getDiffAngleY(), 90.0f);
    turn->update(0.5f);
    // 350 + 20 * 0.5. The result is written as 360 and not folded back to 0.
    EXPECT_FLOAT_EQ(node->getRotationX(), 360.0f);
    EXPECT_FLOAT_EQ(node->getRotationY(), 45.0f);
    EXPECT_EQ(node->calls, (std::vector<std::string>{"rotationX", "rotationY"}));
    // An absolute turn has no reverse, so callers must expect null.
    EXPECT_EQ(turn->reverse(), nullptr);
}

// A subclass that turns by the plain difference, rewriting the protected start state after the
// base start: the hook that a turn of several full circles needs.
class PlainRotateTo : public RotateTo {
public:
    // The base start must come first: it sets up the run and writes its own reduced angles. Called
    // last, it would overwrite the plain differences.
    void startWithTarget(Node* target) override {
        RotateTo::startWithTarget(target);
        m_startAngleX = target->getRotationX();
        m_startAngleY = target->getRotationY();
        m_diffAngleX = m_destinationX - m_startAngleX;
        m_diffAngleY = m_destinationY - m_startAngleY;
    }
};

TEST_F(RotateActionsTest, SubclassMayRewriteStartAnglesAndDifferencesAfterTheBaseStart) {
    Node* node = keep(Node::create());
    node->setRotation(450.0f);
    PlainRotateTo* turn = new PlainRotateTo();
    turn->initWithDuration(1.0f, 0.0f, 0.0f);
    turn->startWithTarget(node);
    turn->update(0.5f);
    // From 450 to 0 by the plain difference, half way is 225. The base class would start from 90
    // and give 45 here.
    EXPECT_FLOAT_EQ(node->getRotationX(), 225.0f);
    turn->update(1.0f);
    EXPECT_FLOAT_EQ(node->getRotationX(), 0.0f);
    // The action was made with new and never handed to a node's runAction, so the test gives up
    // its own reference.
    turn->release();
}

TEST_F(RotateActionsTest, RotateByAddsToEachAxisAndReversesTheDelta) {
    RecordingNode* node = new RecordingNode();
    NodeHolder hold(node);
    node->setRotationX(30.0f);
    node->setRotationY(-30.0f);
    node->clearCalls();
    // A single angle applies to both axes, as the two deltas of the reverse show below.
    RotateBy* turn = RotateBy::create(2.0f, 90.0f);
    turn->startWithTarget(node);
    turn->update(0.5f);
    EXPECT_FLOAT_EQ(node->getRotationX(), 75.0f);
    EXPECT_FLOAT_EQ(node->getRotationY(), 15.0f);
    EXPECT_EQ(node->calls, (std::vector<std::string>{"rotationX", "rotationY"}));
    RotateBy* back = turn->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getDeltaX(), -90.0f);
    EXPECT_FLOAT_EQ(back->getDeltaY(), -90.0f);
    EXPECT_FLOAT_EQ(back->getDuration(), 2.0f);
}

TEST_F(RotateActionsTest, RotateByRunTwiceTurnsTwice) {
    Node* node = keep(Node::create());
    RotateBy* turn = keep(RotateBy::create(0.25f, 200.0f, -50.0f));
    node->runAction(turn);
    frames(20);
    node->runAction(turn);
    frames(20);
    // Two runs of 200 degrees add up to 400 without being reduced to 40.
    EXPECT_FLOAT_EQ(node->getRotationX(), 400.0f);
    EXPECT_FLOAT_EQ(node->getRotationY(), -100.0f);
}

} // namespace
