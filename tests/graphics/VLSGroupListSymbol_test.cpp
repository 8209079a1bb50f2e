// The group list through touches into a page that shows it: quick swipes page to the
// neighbouring group at the swipe's speed, slow drags to the closest group, and the first and
// last groups stay put when swiped past.

#include "engine/scene/Node.h"
#include "tests/graphics/ListTestSupport.h"
#include "vorlen/graphics/VLSGroupListSymbol.h"

#include <gtest/gtest.h>

namespace vorlen::test {
namespace {

class GroupListTest : public ListPageTest {
protected:
    void SetUp() override {
        ListPageTest::SetUp();
        groups = shown<VLSGroupListSymbol>("groupbox");
        ASSERT_NE(groups, nullptr);
        ASSERT_FLOAT_EQ(groups->getPageLength(), 200.0f);
        ASSERT_EQ(groups->getGroupCount(), 3);
    }
    float contentX() { return groups->getMovableNode()->getPositionX(); }
    // Runs frames until the scroll has ended (at most two seconds).
    void settle() {
        for (int i = 0; i < 128 && groups->getScrollState() != VLSScrollSymbol::kStateIdle; ++i)
            frames(1);
    }

    VLSGroupListSymbol* groups = nullptr;
};

// 600 points per second is 9.375 points per frame of 1/64 s.
constexpr float kStep600 = 600.0f / 64.0f;

TEST_F(GroupListTest, AQuickSwipeLeftAtTheFirstGroupGoesToTheNextAtTheSwipesSpeed) {
    drag({150, 70}, {-kStep600, 0}, 5);
    EXPECT_EQ(groups->getCurrentGroupIndex(), 1);
    EXPECT_NEAR(groups->getLastScrollSpeed(), 600.0f, 1.0f);
    EXPECT_EQ(groups->getScrollState(), VLSScrollSymbol::kStateScrolling);
    // From -56.25 to -200 at 600 points per second: about 0.24 s.
    frames(10);
    EXPECT_GT(contentX(), -200.0f);
    settle();
    EXPECT_FLOAT_EQ(contentX(), -200.0f);
    EXPECT_EQ(groups->getScrollState(), VLSScrollSymbol::kStateIdle);
    // The page's swipe gesture does not see a touch the list took.
    EXPECT_EQ(heard(), Heard{});
}

TEST_F(GroupListTest, ASlowDragOfMoreThanHalfAPageGoesToTheClosestGroupAtTheSlowSpeed) {
    // 120 points (0.6 page) at 2 points per frame, 128 points per second.
    drag({200, 70}, {-2, 0}, 59);
    EXPECT_EQ(groups->getCurrentGroupIndex(), 1);
    EXPECT_FLOAT_EQ(groups->getLastScrollSpeed(), VLSGroupListSymbol::kSlowScrollSpeed);
    settle();
    EXPECT_FLOAT_EQ(contentX(), -200.0f);
}

TEST_F(GroupListTest, ASwipeRightAtTheFirstGroupAndLeftAtTheLastStay) {
    drag({50, 70}, {kStep600, 0}, 5);
    EXPECT_EQ(groups->getCurrentGroupIndex(), 0);
    EXPECT_FLOAT_EQ(groups->getLastScrollSpeed(), VLSGroupListSymbol::kSlowScrollSpeed);
    settle();
    EXPECT_FLOAT_EQ(contentX(), 0.0f);

    for (int group = 1; group <= 2; ++group) {
        drag({150, 70}, {-kStep600, 0}, 5);
        settle();
        EXPECT_EQ(groups->getCurrentGroupIndex(), group);
    }
    drag({150, 70}, {-kStep600, 0}, 5);
    settle();
    EXPECT_EQ(groups->getCurrentGroupIndex(), 2);
    EXPECT_FLOAT_EQ(contentX(), -400.0f);
    // And back with a quick swipe right.
    drag({50, 70}, {kStep600, 0}, 5);
    settle();
    EXPECT_EQ(groups->getCurrentGroupIndex(), 1);
    EXPECT_FLOAT_EQ(contentX(), -200.0f);
}

TEST_F(GroupListTest, DraggingPastTheFirstGroupFollowsTheFingerBySquareRoot) {
    touch(engine::TouchPhase::Began, {50, 70});
    touch(engine::TouchPhase::Moved, {66, 70});
    EXPECT_FLOAT_EQ(contentX(), 4.0f); // sqrt(16)
    touch(engine::TouchPhase::Moved, {30, 70});
    EXPECT_FLOAT_EQ(contentX(), -20.0f); // inside: one to one
    // Held still for longer than the drag speed looks back: a slow drag to the closest group.
    for (int i = 0; i < 8; ++i)
        touch(engine::TouchPhase::Moved, {30, 70});
    touch(engine::TouchPhase::Ended, {30, 70});
    EXPECT_EQ(groups->getCurrentGroupIndex(), 0);
    settle();
    EXPECT_FLOAT_EQ(contentX(), 0.0f);
}

TEST_F(GroupListTest, TheBoundVariableHearsTheGroupADragEndsOnAndMovesTheListToItsGroup) {
    EXPECT_EQ(controller->getDoubleValueForName("page", -1), 0.0);
    drag({150, 70}, {-kStep600, 0}, 5);
    // Told once the scroll has ended, not when it starts.
    EXPECT_EQ(controller->getDoubleValueForName("page", -1), 0.0);
    settle();
    EXPECT_EQ(controller->getDoubleValueForName("page", -1), 1.0);
    // With the default back speed 0 a change of the variable jumps to its group.
    controller->setDoubleValueForName(2.7, "page");
    EXPECT_EQ(groups->getCurrentGroupIndex(), 2);
    EXPECT_FLOAT_EQ(contentX(), -400.0f);
    controller->setDoubleValueForName(-5, "page");
    EXPECT_EQ(groups->getCurrentGroupIndex(), 0);
    EXPECT_FLOAT_EQ(contentX(), 0.0f);
}

TEST_F(GroupListTest, ATouchBeginningOffTheListIsLeftToThePage) {
    tap({325, 225});
    EXPECT_EQ(heard(), Heard{"outside began"});
    EXPECT_EQ(groups->getScrollState(), VLSScrollSymbol::kStateIdle);
}

} // namespace
} // namespace vorlen::test
