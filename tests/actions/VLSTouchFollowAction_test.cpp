/*
 * Drags graphics on a test page with simulated touches and checks where they end up. A followed
 * graphic moves by the finger's displacement, keeping the offset at which it was first touched.
 * Stopping lets go of the held graphic but leaves it the followed one, so a later touch can drag
 * it again.
 */
#include "tests/actions/FollowTestSupport.h"
#include "vorlen/actions/VLSTouchFollowAction.h"

#include <gtest/gtest.h>

namespace vorlen::test {
namespace {

using engine::TouchPhase;

TEST_F(FollowPageTest, AGraphicFollowsTheFingerOnceItsLinkerStartedFollowing) {
    VLSGraphicGroup* puck = group("puck");
    ASSERT_NE(puck, nullptr);
    touch(TouchPhase::Began, {110, 110});
    touch(TouchPhase::Moved, {150, 130});
    touch(TouchPhase::Moved, {200, 160});
    // The finger went from (110, 110) to (200, 160), a shift of (90, 50), which takes the puck
    // from (100, 100) to here.
    EXPECT_EQ(positionOf(puck), engine::Vec2(190, 150));
    touch(TouchPhase::Ended, {200, 160});
    EXPECT_EQ(positionOf(puck), engine::Vec2(190, 150));
    // A graphic nothing follows stays where it is under a drag.
    touch(TouchPhase::Began, {310, 110});
    touch(TouchPhase::Moved, {350, 150});
    touch(TouchPhase::Ended, {350, 150});
    EXPECT_EQ(positionOf(group("still")), engine::Vec2(300, 100));
    EXPECT_EQ(positionOf(puck), engine::Vec2(190, 150));
}

TEST_F(FollowPageTest, StoppingEndsTheDragButTheGraphicFollowsAgainWhenTouchedAgain) {
    VLSGraphicGroup* puck = group("puck");
    touch(TouchPhase::Began, {110, 110});
    touch(TouchPhase::Moved, {120, 110});
    page->triggerAction("stop drag");
    EXPECT_EQ(page->getHeldGraphic(), nullptr);
    touch(TouchPhase::Moved, {200, 200});
    touch(TouchPhase::Ended, {200, 200});
    // Just the (10, 0) moved before the stop counts; the later move to (200, 200) is ignored.
    EXPECT_EQ(positionOf(puck), engine::Vec2(110, 100));
    EXPECT_EQ(page->getFollowedGraphic(), puck);
    // A new touch on it drags it again.
    touch(TouchPhase::Began, {115, 105});
    touch(TouchPhase::Moved, {125, 125});
    touch(TouchPhase::Ended, {125, 125});
    EXPECT_EQ(positionOf(puck), engine::Vec2(120, 120));
}

TEST(VLSTouchFollowActionAlone, AStopWithNoPageShownDoesNothing) {
    VLSTouchFollowAction stop;
    stop.setName("stop");
    stop.actionCall();
    EXPECT_FALSE(stop.getStop());
    EXPECT_EQ(stop.getActionType(), VLSAction::kActionTypeGeneral);
}

} // namespace
} // namespace vorlen::test
