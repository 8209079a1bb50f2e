#include "tools/view/ViewClock.h"
#include "vorlen/core/VLSLimits.h"

#include <gtest/gtest.h>

namespace vorlen::tools {
namespace {

// A counter of 600 ticks a second at 60 frames a second: a frame every 10 ticks.
constexpr std::uint64_t kTicks = 600;
constexpr int kFps = 60;
constexpr long long kMost = kViewCatchUpFramesMax;

TEST(ViewClock, FramesDueFollowTheRealClockUpToTheMostAtOnceAndThenTheStartMoves) {
    struct Case {
        long long behind;    // frames the real clock is ahead of the frames run
        long long due;       // frames run up to
        std::uint64_t start; // the start afterwards
    };
    const Case cases[] = {
        {0, 0, 1000},
        {kMost - 1, kMost - 1, 1000},
        {kMost, kMost, 1000},
        {kMost + 1, kMost, 1010},
        {kMost + 50, kMost, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.behind << " frames behind");
        ViewClock clock(kTicks, kFps);
        clock.start(1000);
        const long long run = 3;
        // Half a frame more than whole frames: rounding down gives the whole ones.
        EXPECT_EQ(clock.due(1000 + static_cast<std::uint64_t>(run + c.behind) * 10 + 5, run),
                  run + c.due);
        EXPECT_EQ(clock.getStart(), c.start);
        EXPECT_DOUBLE_EQ(clock.nextFrameAt(run), static_cast<double>(c.start) + 40.0);
    }
}

TEST(ViewClock, AClockThatIsCaughtUpRunsOnFromItsNewStart) {
    ViewClock clock(kTicks, kFps);
    clock.start(0);
    // Far behind: the most frames, then the next ones follow the clock again.
    EXPECT_EQ(clock.due(100000, 0), kMost);
    EXPECT_EQ(clock.due(100000, kMost), kMost);
    EXPECT_EQ(clock.due(100010, kMost), kMost + 1);
    // A time before the start is no time at all.
    ViewClock early(kTicks, kFps);
    early.start(500);
    EXPECT_EQ(early.due(100, 0), 0);
}

} // namespace
} // namespace vorlen::tools
