/*
 * Checks the PlayEvents that ViewGestures makes up for swipes, shakes and finger touches against
 * what takes them. Swipes go on through PlayRun::schedule to see the touch sets they become, and
 * shake samples are held against the page layer's own sampling interval and speed threshold, so a
 * change to those constants is tested here too.
 */
#include "tools/play/PlayRun.h"
#include "tools/view/ViewGestures.h"
#include "vorlen/graphics/VLSCCPageLayer.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vorlen::tools {
namespace {

TEST(ViewGestures, SwipesCrossTheMiddleInTheirDirection) {
    using D = ViewGestures::Direction;
    struct Case {
        D direction;
        float x0, y0, x1, y1;
    };
    // Each swipe spans the middle half of the 400x300 surface: from 3/4 to 1/4 of the width is 300
    // to 100, of the height 225 to 75. Up runs to the smaller y, as y grows downwards.
    const Case cases[] = {{D::Left, 300, 150, 100, 150},
                          {D::Right, 100, 150, 300, 150},
                          {D::Up, 200, 225, 200, 75},
                          {D::Down, 200, 75, 200, 225}};
    for (const Case& c : cases) {
        const PlayEvent e = ViewGestures::swipe(c.direction, 400, 300);
        EXPECT_EQ(e.kind, PlayEvent::Kind::Swipe);
        EXPECT_EQ(e.x0, c.x0);
        EXPECT_EQ(e.y0, c.y0);
        EXPECT_EQ(e.x1, c.x1);
        EXPECT_EQ(e.y1, c.y1);
        // As touch sets: began, a move every frame, ended at the far point.
        const auto sets = PlayRun::schedule({e}, 60);
        // Stops the test here on fewer sets, since front() and back() need a set that exists.
        ASSERT_GE(sets.size(), 3u);
        EXPECT_EQ(sets.front().event.phase, engine::TouchPhase::Began);
        EXPECT_EQ(sets.back().event.phase, engine::TouchPhase::Ended);
        EXPECT_EQ(sets.back().event.fingers[0].x, c.x1);
        EXPECT_EQ(sets.back().event.fingers[0].y, c.y1);
    }
}

TEST(ViewGestures, AShakeIsFastEnoughAndSlowEnoughForThePages) {
    const std::vector<PlayEvent> samples = ViewGestures::shake();
    ASSERT_GE(samples.size(), 2u);
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const double dt = samples[i].time - samples[i - 1].time;
        EXPECT_GE(dt, VLSCCPageLayer::kShakeSampleInterval);
        // Speed is the sum of the three axes' absolute changes per second, not the length of the
        // vector.
        const double speed =
            (std::abs(samples[i].x - samples[i - 1].x) + std::abs(samples[i].y - samples[i - 1].y) +
             std::abs(samples[i].z - samples[i - 1].z)) /
            dt;
        EXPECT_GT(speed, VLSCCPageLayer::kShakeSpeedThreshold) << i;
    }
}

TEST(ViewGestures, TheSecondFingerMirrorsTheFirstAboutTheCentre) {
    const PlayEvent one = ViewGestures::touch(engine::TouchPhase::Began, 10, 20, false, 400, 300);
    ASSERT_EQ(one.fingers.size(), 1u);
    EXPECT_EQ(one.fingers[0].id, 1);
    const PlayEvent two = ViewGestures::touch(engine::TouchPhase::Moved, 10, 20, true, 400, 300);
    ASSERT_EQ(two.fingers.size(), 2u);
    EXPECT_EQ(two.fingers[1].id, 2);
    // Mirrored within pixels 0 to 399 and 0 to 299: 399 - 10 = 389 and 299 - 20 = 279.
    EXPECT_EQ(two.fingers[1].x, 389.0f);
    EXPECT_EQ(two.fingers[1].y, 279.0f);
    EXPECT_EQ(two.phase, engine::TouchPhase::Moved);
}

} // namespace
} // namespace vorlen::tools
