/*
 * Checks relative and absolute moves in two ways. Some tests start an action on a node and hand it
 * progress from 0 to 1 directly, which shows the interpolation alone. Others run the action on the
 * node and advance frames, where the first step counts 0 s and later frames 1/64 s, which shows
 * timing, reruns and removal. In both, the start comes before any update, because the position the
 * node has then is the base of the whole move.
 */
#include "engine/actions/MoveActions.h"
#include "tests/engine/ActionTestSupport.h"

using namespace action_test;

namespace {

class MoveActionsTest : public ActionTest {};

TEST_F(MoveActionsTest, MoveByAddsTheDeltaTimesProgressToTheStartPosition) {
    RecordingNode* node = new RecordingNode();
    NodeHolder hold(node);
    node->setPosition({5.0f, -3.0f});
    MoveBy* move = MoveBy::create(2.0f, {10.0f, 4.0f});
    move->startWithTarget(node);
    move->update(0.25f);
    // A quarter of the delta (10, 4) is (2.5, 1), added to the start (5, -3).
    EXPECT_EQ(node->getPosition(), Vec2(7.5f, -2.0f));
    move->update(1.0f);
    EXPECT_EQ(node->getPosition(), Vec2(15.0f, 1.0f));
}

TEST_F(MoveActionsTest, MoveToInterpolatesFromWhereTheNodeIsAtStart) {
    RecordingNode* node = new RecordingNode();
    NodeHolder hold(node);
    node->setPosition({0.1f, 0.7f});
    MoveTo* move = MoveTo::create(1.0f, {0.3f, -0.9f});
    move->startWithTarget(node);
    move->update(0.5f);
    // Halfway from 0.1 to 0.3 and from 0.7 to -0.9. These decimals have no exact float form, hence
    // the tolerance.
    EXPECT_NEAR(node->getPositionX(), 0.2f, 1e-6);
    EXPECT_NEAR(node->getPositionY(), -0.1f, 1e-6);
    // Lands exactly on the end: in float, 0.7 + (-0.9 - 0.7) is not -0.9.
    move->update(1.0f);
    EXPECT_EQ(node->getPosition(), Vec2(0.3f, -0.9f));
}

TEST_F(MoveActionsTest, MovesChangeTheNodeOnlyThroughItsPositionSetter) {
    RecordingNode* node = new RecordingNode();
    NodeHolder hold(node);
    MoveBy* by = MoveBy::create(1.0f, {1.0f, 1.0f});
    MoveTo* to = MoveTo::create(1.0f, {1.0f, 1.0f});
    by->startWithTarget(node);
    by->update(0.5f);
    to->startWithTarget(node);
    to->update(0.5f);
    // One update per action gives one entry each. A start that wrote the position, or an update
    // that wrote it twice, would add an entry.
    EXPECT_EQ(node->calls, (std::vector<std::string>{"position", "position"}));
}

TEST_F(MoveActionsTest, RelativeMoveRunTwiceMovesTwiceAndAbsoluteMoveStaysAtItsEnd) {
    Node* a = keep(Node::create());
    Node* b = keep(Node::create());
    MoveBy* by = keep(MoveBy::create(0.25f, {10.0f, 0.0f}));
    MoveTo* to = keep(MoveTo::create(0.25f, {10.0f, 0.0f}));
    for (int run = 0; run < 2; ++run) {
        a->runAction(by);
        b->runAction(to);
        // 20 frames cover 19/64 s, more than the 0.25 s of the move, so the run is over before the
        // next one starts.
        frames(20);
        EXPECT_FALSE(by->isScheduledOnRunner());
    }
    // The second run takes (10, 0) as its new start and adds the delta again, while the absolute
    // move then goes from 10 to 10.
    EXPECT_EQ(a->getPosition(), Vec2(20.0f, 0.0f));
    EXPECT_EQ(b->getPosition(), Vec2(10.0f, 0.0f));
}

TEST_F(MoveActionsTest, NewEndPositionSendsTheNextRunThereFromWhereverTheNodeIs) {
    Node* node = keep(Node::create());
    MoveTo* to = keep(MoveTo::create(0.25f, {10.0f, 0.0f}));
    node->runAction(to);
    frames(20);
    node->setPosition({-4.0f, 2.0f});
    to->setEndPosition({0.0f, 40.0f});
    node->runAction(to);
    frames(9); // first step counts 0 s: 8 more frames are 0.125 s, half the run
    // Halfway from (-4, 2) to (0, 40): -4 + 2 and 2 + 19. The old end (10, 0) plays no part.
    EXPECT_EQ(node->getPosition(), Vec2(-2.0f, 21.0f));
    frames(20);
    EXPECT_EQ(node->getPosition(), Vec2(0.0f, 40.0f));
}

TEST_F(MoveActionsTest, ReverseOfMoveByGoesBackAndReverseOfMoveToStaysStill) {
    Node* node = keep(Node::create());
    node->setPosition({3.0f, 3.0f});
    MoveBy* back = MoveBy::create(1.0f, {6.0f, -2.0f})->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getDelta(), Vec2(-6.0f, 2.0f));
    EXPECT_FLOAT_EQ(back->getDuration(), 1.0f);
    back->startWithTarget(node);
    back->update(1.0f);
    // The reversed delta (-6, 2) is added to where the node stands now, (3, 3).
    EXPECT_EQ(node->getPosition(), Vec2(-3.0f, 5.0f));

    // The reverse of an absolute move is made before any start: a move by (0, 0).
    MoveBy* still = MoveTo::create(2.0f, {100.0f, 100.0f})->reverse();
    ASSERT_NE(still, nullptr);
    EXPECT_FLOAT_EQ(still->getDuration(), 2.0f);
    still->startWithTarget(node);
    for (float t : {0.0f, 0.5f, 1.0f}) {
        still->update(t);
        EXPECT_EQ(node->getPosition(), Vec2(-3.0f, 5.0f));
    }
}

TEST_F(MoveActionsTest, MoveTakesExactlyItsDurationInFrames) {
    Node* node = keep(Node::create());
    // 64 units in 32 frames are 2 units per frame. These values are exact in float, so the checks
    // below can compare without tolerance.
    node->runAction(MoveBy::create(0.5f, {64.0f, 0.0f}));
    frames(1); // first step: 0 s
    EXPECT_EQ(node->getPositionX(), 0.0f);
    frames(16);
    EXPECT_EQ(node->getPositionX(), 32.0f);
    // 31 of the 32 timed frames have passed, so the action must still be running.
    frames(15);
    EXPECT_EQ(node->getPositionX(), 62.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // The frame that reaches the end also removes the action from the node.
    frames(1);
    EXPECT_EQ(node->getPositionX(), 64.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

} // namespace
