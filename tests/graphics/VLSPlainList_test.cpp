// The plain list through touches into a page that shows it: a short tap on an item triggers
// the item's ended linkers, a drag moves the items and selects nothing, a release slides on and
// comes back inside the range, and the list item scroll action puts an item in view.

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/system/Log.h"
#include "tests/graphics/ListTestSupport.h"
#include "vorlen/graphics/VLSClipLayer.h"
#include "vorlen/graphics/VLSPlainList.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vorlen::test {
namespace {

class PlainListTest : public ListPageTest {
protected:
    void SetUp() override {
        ListPageTest::SetUp();
        list = shown<VLSPlainList>("listbox");
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->isYScroll());
        ASSERT_FLOAT_EQ(list->getMinimumPosition(), -200.0f);
        ASSERT_FLOAT_EQ(list->getMaximumPosition(), 0.0f);
        ASSERT_FALSE(list->getContentFits());
    }
    float itemsY() { return list->getItemsLayer()->getNodeIfAny()->getPositionY(); }
    void settle() {
        for (int i = 0; i < 640 && list->getListState() != VLSListSymbol::kStateIdle; ++i)
            frames(1);
    }
    // A point of the list (its own space) on the page.
    static engine::Vec2 at(float x, float y) { return {20 + x, 150 + y}; }

    VLSPlainList* list = nullptr;
};

TEST_F(PlainListTest, TheListStartsWithItsFirstItemsInView) {
    EXPECT_FLOAT_EQ(itemsY(), -200.0f);
    // Item 0 fills the top 30 points, item 1 the next.
    tap(at(100, 85));
    tap(at(100, 55));
    EXPECT_EQ(heard(), (Heard{"item 0", "item 1"}));
    EXPECT_EQ(list->getSelectedItem(), nullptr);
    EXPECT_EQ(list->getListState(), VLSListSymbol::kStateIdle);
}

TEST_F(PlainListTest, ATouchedItemIsTintedAndGetsItsOwnColourBack) {
    VLSGraphic* item1 = list->getItems().at(1);
    engine::Node* node = item1->getNodeIfAny();
    const engine::Color3B yellow{255, 230, 80};
    node->setColor(yellow);
    touch(engine::TouchPhase::Began, at(100, 55));
    EXPECT_EQ(list->getSelectedItem(), item1);
    EXPECT_EQ(node->getColor(), VLSListSymbol::kTouchedTint);
    touch(engine::TouchPhase::Ended, at(100, 55));
    EXPECT_EQ(node->getColor(), yellow);
    EXPECT_EQ(heard(), Heard{"item 1"});
}

TEST_F(PlainListTest, ADragMovesTheItemsAndSelectsNothing) {
    touch(engine::TouchPhase::Began, at(100, 55));
    EXPECT_NE(list->getSelectedItem(), nullptr);
    for (int i = 0; i < 20; ++i)
        touch(engine::TouchPhase::Moved, at(100, 55 + 2 * (i + 1)));
    EXPECT_EQ(list->getSelectedItem(), nullptr);
    EXPECT_FLOAT_EQ(itemsY(), -160.0f);
    EXPECT_EQ(list->getListState(), VLSListSymbol::kStateDragging);
    for (int i = 0; i < 8; ++i)
        touch(engine::TouchPhase::Moved, at(100, 95));
    touch(engine::TouchPhase::Ended, at(100, 95));
    settle();
    EXPECT_EQ(heard(), Heard{});
    EXPECT_GE(itemsY(), -200.0f);
    EXPECT_LE(itemsY(), 0.0f);
}

TEST_F(PlainListTest, AReleasedFlickSlidesOnAndStopsInsideTheRange) {
    touch(engine::TouchPhase::Began, at(100, 10));
    for (int i = 0; i < 6; ++i)
        touch(engine::TouchPhase::Moved, at(100, 10 + 8 * (i + 1)));
    const float released = itemsY();
    EXPECT_FLOAT_EQ(released, -152.0f);
    // 512 points per second, blended in by a fifth of a frame's share (1/64 x 20) per sample.
    const float speed = 512.0f * (1.0f - std::pow(1.0f - 20.0f / 64.0f, 6.0f));
    EXPECT_NEAR(list->getSlideSpeed(), speed, 1.0f);
    touch(engine::TouchPhase::Ended, at(100, 58));
    EXPECT_EQ(list->getListState(), VLSListSymbol::kStateSliding);
    settle();
    // v^2 / 2a with a deceleration of 1200.
    EXPECT_NEAR(itemsY(), released + speed * speed / 2400.0f, 3.0f);
    EXPECT_EQ(heard(), Heard{});
}

TEST_F(PlainListTest, PastTheEndTheItemsFollowBySquareRootAndSlideBack) {
    touch(engine::TouchPhase::Began, at(100, 90));
    touch(engine::TouchPhase::Moved, at(100, 80)); // 10 down from the minimum: one to one
    EXPECT_FLOAT_EQ(itemsY(), -210.0f);
    touch(engine::TouchPhase::Moved, at(100, 64)); // 16 further, already outside: 4
    EXPECT_FLOAT_EQ(itemsY(), -214.0f);
    for (int i = 0; i < 8; ++i)
        touch(engine::TouchPhase::Moved, at(100, 64));
    touch(engine::TouchPhase::Ended, at(100, 64));
    settle();
    EXPECT_FLOAT_EQ(itemsY(), -200.0f);
}

TEST_F(PlainListTest, ATouchOffTheListIsLeftToThePageAndALeavingDragEnds) {
    tap({325, 225});
    EXPECT_EQ(heard(), Heard{"outside began"});
    forget();
    // Up out of the list: the drag ends when the finger leaves, the items slide.
    touch(engine::TouchPhase::Began, at(100, 60));
    touch(engine::TouchPhase::Moved, at(100, 90));
    touch(engine::TouchPhase::Moved, at(100, 110));
    EXPECT_EQ(list->getListState(), VLSListSymbol::kStateSliding);
    touch(engine::TouchPhase::Ended, at(100, 130));
    settle();
    EXPECT_EQ(heard(), Heard{});
}

TEST_F(PlainListTest, TheItemScrollActionPutsTheItemInTheMiddleOrSaysItHasNone) {
    page->triggerAction("goto7");
    // R.y - P.y + R.h / 2 = 0 - 60 + 50.
    EXPECT_FLOAT_EQ(itemsY(), -10.0f);
    tap(at(100, 65)); // item 7 now starts at the middle: 50 to 80
    EXPECT_EQ(heard(), Heard{"item 7"});
    engine::Log::clear();
    page->triggerAction("goto99");
    EXPECT_FLOAT_EQ(itemsY(), -10.0f);
    ASSERT_EQ(engine::Log::lines().size(), 1u);
    EXPECT_NE(engine::Log::lines().front().find("no item 100"), std::string::npos);
}

TEST_F(PlainListTest, TheScrollBarShowsWhileTheListMovesFollowsItAndFadesOut) {
    engine::Sprite* bar = list->getScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getOpacity(), 0);
    // Beside the view; at the top of its track while the first items show: maximum + (maximum -
    // q) x R.h / L = 0 + 200 x 100 / 300.
    EXPECT_FLOAT_EQ(bar->getPositionX(), 200.0f);
    EXPECT_NEAR(bar->getPositionY(), 200.0f / 3.0f, 0.01f);
    touch(engine::TouchPhase::Began, at(100, 20));
    touch(engine::TouchPhase::Moved, at(100, 50));
    EXPECT_EQ(bar->getOpacity(), VLSListSymbol::kScrollBarOpacity);
    EXPECT_NEAR(bar->getPositionY(), 170.0f / 3.0f, 0.01f);
    for (int i = 0; i < 8; ++i)
        touch(engine::TouchPhase::Moved, at(100, 50));
    touch(engine::TouchPhase::Ended, at(100, 50));
    settle();
    frames(40); // 0.3 s, then a fade of 0.15 s
    EXPECT_EQ(bar->getOpacity(), 0);
}

} // namespace
} // namespace vorlen::test
