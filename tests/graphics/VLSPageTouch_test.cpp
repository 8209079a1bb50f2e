// Page gestures on the "touch" fixture page: swipes measured against the touch stack, empty
// taps, and neither while a graphic holds the touch.

#include "tests/graphics/TouchTestSupport.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/resources/VLSResourceArray.h"

#include <gtest/gtest.h>

namespace vorlen::test {
namespace {

using engine::TouchPhase;
using engine::Vec2;

TEST_F(TouchTest, ASwipeNeedsMoreThan150PointsASecondAndMoreThan30Points) {
    struct Case {
        const char* what;
        Vec2 from;
        float dx;
        int frames; // from began to ended
        bool leftActions;
        Heard expected;
    };
    const Case cases[] = {
        {"40 points in 6/64 s", {200, 20}, 40, 6, true, {"swipe right"}},
        {"31 points in 6/64 s", {200, 20}, 31, 6, true, {"swipe right"}},
        {"exactly 30 points in 6/64 s", {200, 20}, 30, 6, true, {}},
        {"29 points in 6/64 s", {200, 20}, 29, 6, true, {}},
        {"38 points in 16/64 s (152 a second)", {200, 20}, 38, 16, true, {"swipe right"}},
        {"37.5 points in 16/64 s (exactly 150 a second)", {200, 20}, 37.5f, 16, true, {}},
        {"40 points in 17/64 s (150.6 a second)", {200, 20}, 40, 17, true, {"swipe right"}},
        {"40 points in 18/64 s (142.2 a second)", {200, 20}, 40, 18, true, {}},
        {"40 points to the left", {200, 20}, -40, 6, true, {"swipe left"}},
        {"to the left on a page with only swipe-right actions", {200, 20}, -40, 6, false, {}},
        {"begun on a graphic that holds the touch",
         {110, 110},
         40,
         6,
         true,
         {"a began", "a ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.leftActions) {
            VLSResourceArray* left = page->getSwipeLeftActions(false);
            while (left && left->count() > 0)
                left->removeResourceAtIndex(0);
        }
        forget();
        touch(TouchPhase::Began, 1, c.from);
        frames(c.frames - 1);
        touch(TouchPhase::Ended, 1, {c.from.x + c.dx, c.from.y});
        EXPECT_EQ(heard(), c.expected);
    }
}

TEST_F(TouchTest, ASwipeIsMeasuredOverItsLastSamplesNotFromWhereTheFingerRested) {
    // The finger rests for a second, then moves 40 points in 4/64 s: measured from the moved
    // sample taken just before, not from the began sample a second earlier.
    touch(TouchPhase::Began, 1, {200, 20});
    seconds(1.0);
    touch(TouchPhase::Moved, 1, {200, 20});
    frames(3);
    touch(TouchPhase::Ended, 1, {240, 20});
    EXPECT_EQ(heard(), Heard{"swipe right"});
}

TEST_F(TouchTest, ASampleInsideTheSwipeWindowIsPassedOverAndTheFirstOneBeyondItMeasures) {
    // The finger rests for a second, moves on the spot, and after `frames` more frames ends 40
    // points on. Three frames (3/64 s) lie inside the window, so the swipe is measured from the
    // began sample a second earlier: too slow. Four frames lie beyond it: measured from the
    // moved sample.
    ASSERT_LT(3 * kDt, kVLSSwipeWindow);
    ASSERT_GT(4 * kDt, kVLSSwipeWindow);
    for (const auto& [frameCount, expected] :
         {std::pair{3, Heard{}}, std::pair{4, Heard{"swipe right"}}}) {
        SCOPED_TRACE(testing::Message() << frameCount << " frames");
        forget();
        touch(TouchPhase::Began, 1, {200, 20});
        seconds(1.0);
        touch(TouchPhase::Moved, 1, {200, 20});
        frames(frameCount - 1);
        touch(TouchPhase::Ended, 1, {240, 20});
        EXPECT_EQ(heard(), expected);
    }
}

TEST_F(TouchTest, AnEmptyTapEndsLessThan13PointsFromWhereItBegan) {
    struct Case {
        const char* what;
        std::vector<Vec2> moves; // the last one is where the finger lifts
        Heard expected;
    };
    const Vec2 from{30, 20};
    const Case cases[] = {
        {"12 points away", {{42, 20}}, {"empty tap"}},
        {"13 points away", {{43, 20}}, {}},
        {"12 points away diagonally", {{37.2f, 29.6f}}, {"empty tap"}},
        {"back to 12 points away after a detour", {{30, 45}, {42, 20}}, {"empty tap"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forget();
        stroke(1, from, c.moves);
        EXPECT_EQ(heard(), c.expected);
    }
    // On a graphic that holds the touch, a tap is the graphic's.
    forget();
    stroke(1, {110, 110}, {});
    EXPECT_EQ(heard(), (Heard{"a began", "a ended"}));
}

} // namespace
} // namespace vorlen::test
