/*
 * Runs instant actions on a node and checks that they change it on the first frame stepped after
 * runAction, not inside that call, and that reverse() turns show and hide into each other and
 * yields null for a placement.
 */
#include "engine/actions/VisibilityActions.h"
#include "tests/engine/ActionTestSupport.h"

using namespace action_test;

namespace {

class VisibilityActionsTest : public ActionTest {};

TEST_F(VisibilityActionsTest, InstantsActOnTheirFirstStepAfterBeingRun) {
    Node* node = keep(Node::create());
    node->runAction(Hide::create());
    node->runAction(Place::create({7.0f, -7.0f}));
    // runAction leaves the node as it was; the step made by frames(1) applies both actions and
    // ends them.
    EXPECT_TRUE(node->isVisible());
    frames(1);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(7.0f, -7.0f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->runAction(Show::create());
    frames(1);
    EXPECT_TRUE(node->isVisible());
    node->runAction(ToggleVisibility::create());
    frames(1);
    EXPECT_FALSE(node->isVisible());
}

TEST_F(VisibilityActionsTest, ShowAndHideReverseEachOtherAndToggleItself) {
    EXPECT_NE(dynamic_cast<Hide*>(Show::create()->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<Show*>(Hide::create()->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<ToggleVisibility*>(ToggleVisibility::create()->reverse()), nullptr);
    EXPECT_EQ(Place::create({1.0f, 1.0f})->reverse(), nullptr);
}

} // namespace
