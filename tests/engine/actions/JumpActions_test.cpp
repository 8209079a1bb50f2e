/*
 * Checks jumps as a straight move with parabolic hops added on y. Positions are worked out by hand
 * at the tops, on the ground between hops, and at the end. JumpTo aims at an absolute point and
 * has no reverse, while JumpBy reverses by negating its delta.
 */
#include "engine/actions/JumpActions.h"
#include "tests/engine/ActionTestSupport.h"

using namespace action_test;

namespace {

class JumpActionsTest : public ActionTest {};

TEST_F(JumpActionsTest, JumpByHopsOverTheStraightLine) {
    Node* node = keep(Node::create());
    node->setPosition({10.0f, 5.0f});
    JumpBy* jump = JumpBy::create(1.0f, {80.0f, 8.0f}, 20.0f, 2);
    jump->startWithTarget(node);
    // Top of the first hop at t = 0.25, ground between hops at t = 0.5.
    jump->update(0.25f);
    // Hop phase: t · jumps = 0.5, so the height is 4 · 0.5 · 0.5 · 20 = 20. The line adds 8 · 0.25
    // = 2 on y.
    EXPECT_EQ(node->getPosition(), Vec2(30.0f, 5.0f + 2.0f + 20.0f));
    jump->update(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(50.0f, 9.0f));
    jump->update(0.625f); // a quarter into the second hop: 4·0.25·0.75 = 0.75 of the height
    EXPECT_EQ(node->getPosition(), Vec2(60.0f, 5.0f + 5.0f + 15.0f));
    jump->update(1.0f);
    EXPECT_EQ(node->getPosition(), Vec2(90.0f, 13.0f));
}

TEST_F(JumpActionsTest, ZeroJumpsMovesInAStraightLine) {
    Node* node = keep(Node::create());
    // Without jumps the phase stays 0, so the height of 50 has no effect.
    JumpBy* jump = JumpBy::create(1.0f, {10.0f, 0.0f}, 50.0f, 0);
    jump->startWithTarget(node);
    jump->update(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(5.0f, 0.0f));
}

TEST_F(JumpActionsTest, JumpToReachesItsEndFromAnyStartAndHasNoReverse) {
    Node* node = keep(Node::create());
    node->setPosition({-10.0f, 0.0f});
    JumpTo* jump = JumpTo::create(1.0f, {30.0f, 0.0f}, 10.0f, 1);
    jump->startWithTarget(node);
    jump->update(0.5f);
    // The delta is 30 - (-10) = 40, so half-way is x = 10, at the top of the only hop.
    EXPECT_EQ(node->getPosition(), Vec2(10.0f, 10.0f));
    jump->update(1.0f);
    EXPECT_EQ(node->getPosition(), Vec2(30.0f, 0.0f));
    EXPECT_EQ(jump->reverse(), nullptr);
}

TEST_F(JumpActionsTest, ReverseOfJumpByHopsBackByTheDelta) {
    JumpBy* back = JumpBy::create(2.0f, {8.0f, -2.0f}, 5.0f, 3)->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getDelta(), Vec2(-8.0f, 2.0f));
    EXPECT_EQ(back->getJumps(), 3);
    // Only the delta changes sign; a negated height would make the hops go downwards.
    EXPECT_EQ(back->getHeight(), 5.0f);
    EXPECT_FLOAT_EQ(back->getDuration(), 2.0f);
}

} // namespace
