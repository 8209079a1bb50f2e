// The plain scroll symbol through touches into a page that shows it: the content follows the
// finger, with a rubber band past its bounds; let go it flings on and comes back inside; once
// it has settled its own graphics take touches again.

#include "engine/scene/Node.h"
#include "tests/graphics/ListTestSupport.h"
#include "vorlen/graphics/VLSPlainScrollSymbol.h"

#include <gtest/gtest.h>

namespace vorlen::test {
namespace {

class PlainScrollTest : public ListPageTest {
protected:
    void SetUp() override {
        ListPageTest::SetUp();
        scroller = shown<VLSPlainScrollSymbol>("scrollbox");
        ASSERT_NE(scroller, nullptr);
        ASSERT_EQ(scroller->getMinimumOffset(), engine::Vec2(-200, -200));
        ASSERT_EQ(scroller->getMaximumOffset(), engine::Vec2(0, 0));
    }
    engine::Vec2 content() { return scroller->getMovableNode()->getPosition(); }
    void settle() {
        for (int i = 0; i < 640 && scroller->getScrollState() != VLSScrollSymbol::kStateIdle; ++i)
            frames(1);
    }
    VLSPlainScrollSymbol* scroller = nullptr;
};

TEST_F(PlainScrollTest, NinePointsPastTheMaximumShowThreeAndTheContentComesBack) {
    touch(engine::TouchPhase::Began, {400, 70});
    touch(engine::TouchPhase::Moved, {409, 70});
    EXPECT_FLOAT_EQ(content().x, 3.0f);
    EXPECT_FLOAT_EQ(content().y, 0.0f);
    touch(engine::TouchPhase::Moved, {360, 40}); // inside: one to one on both axes
    EXPECT_EQ(content(), engine::Vec2(-40, -30));
    touch(engine::TouchPhase::Moved, {300, 70}); // 100 left, 0 up: y back at its maximum
    EXPECT_EQ(content(), engine::Vec2(-100, 0));
    touch(engine::TouchPhase::Moved, {300, 86}); // 16 above the maximum in y
    EXPECT_EQ(content(), engine::Vec2(-100, 4));
    for (int i = 0; i < 8; ++i)
        touch(engine::TouchPhase::Moved, {300, 86});
    touch(engine::TouchPhase::Ended, {300, 86});
    EXPECT_EQ(scroller->getScrollState(), VLSScrollSymbol::kStateScrolling);
    settle();
    EXPECT_EQ(scroller->getScrollState(), VLSScrollSymbol::kStateIdle);
    EXPECT_FLOAT_EQ(content().x, -100.0f);
    EXPECT_FLOAT_EQ(content().y, 0.0f);
}

TEST_F(PlainScrollTest, AFlingGoesOnAfterTheFingerAndStaysInsideTheBounds) {
    // 8 points per frame to the left: 512 points per second.
    drag({420, 70}, {-8, 0}, 6);
    const float released = content().x;
    EXPECT_FLOAT_EQ(released, -48.0f);
    frames(8);
    EXPECT_LT(content().x, released - 20.0f);
    settle();
    // About v^2 / 2a = 512^2 / 8000 = 33 points further (a little less, frame by frame).
    EXPECT_NEAR(content().x, released - 33.0f, 5.0f);
    EXPECT_GE(content().x, -200.0f);
    EXPECT_FLOAT_EQ(content().y, 0.0f);
}

TEST_F(PlainScrollTest, AFlingPastTheMinimumBouncesBackToIt) {
    drag({430, 70}, {-30, 0}, 6); // 1920 points per second
    settle();
    EXPECT_FLOAT_EQ(content().x, -200.0f);
}

TEST_F(PlainScrollTest, OnceSettledTheContentsGraphicsTakeTouchesAgain) {
    const engine::Vec2 dot{360, 80}; // the middle of the dot on the page
    tap(dot);
    EXPECT_EQ(heard(), Heard{"dot began"});
    forget();
    drag({420, 70}, {-8, 0}, 6);
    tap(dot); // stops the fling: the tap is a drag of the content
    EXPECT_EQ(heard(), Heard{});
    settle();
    EXPECT_FLOAT_EQ(content().x, -48.0f); // stopped where the tap caught it
    // The dot moved with the content.
    tap(dot + content());
    EXPECT_EQ(heard(), Heard{"dot began"});
}

} // namespace
} // namespace vorlen::test
