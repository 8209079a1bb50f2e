/*
 * Checks that frames run by the director move the shared clock, and that processor time, wall time
 * and time of day all derive from that one reading, with an epoch added for the last two. Expected
 * values are exact, which needs a clock at zero when a test starts.
 */
#include "engine/system/Clock.h"
#include "tests/engine/SceneTestSupport.h"

namespace {

using namespace scene_test;

class ClockTest : public EngineTest {};

TEST_F(ClockTest, DirectorAdvancesSimulatedTimeByEachFramesDt) {
    EXPECT_EQ(Clock::shared().now(), 0.0);
    // 96 frames make 1.5 s, so a frame is 1/64 s, which binary floating point holds exactly.
    frames(96);
    EXPECT_EQ(Clock::shared().now(), 1.5);
    EXPECT_EQ(Clock::shared().processorTime(), 1.5);
    EXPECT_EQ(Clock::shared().processorClock(), 1500000);
}

TEST_F(ClockTest, WallTimeAndTimeOfDayStartAtTheEpoch) {
    Clock& clock = Clock::shared();
    EXPECT_EQ(clock.time(), 1704067200);
    frames(64 + 32); // 1.5 s
    EXPECT_EQ(clock.wallTime(), 1704067201.5);
    EXPECT_EQ(clock.time(), 1704067201);
    const TimeOfDay t = clock.timeOfDay();
    EXPECT_EQ(t.seconds, 1704067201);
    EXPECT_EQ(t.microseconds, 500000);
    clock.setEpoch(0.0);
    EXPECT_EQ(clock.timeOfDay().seconds, 1);
}

TEST_F(ClockTest, OneHookReplacesEveryReading) {
    Clock& clock = Clock::shared();
    double source = 12.25;
    // The lambda captures by reference, so changing the variable changes the next reading.
    clock.setSource([&] { return source; });
    frames(10); // simulated time moves, readings follow the hook
    EXPECT_EQ(clock.processorTime(), 12.25);
    EXPECT_EQ(clock.processorClock(), 12250000);
    EXPECT_EQ(clock.wallTime(), Clock::kDefaultEpoch + 12.25);
    EXPECT_EQ(clock.timeOfDay().microseconds, 250000);
    source = 20.0;
    EXPECT_EQ(clock.processorTime(), 20.0);
    clock.setSource(nullptr);
    // Frames run under the hook still counted.
    EXPECT_EQ(clock.processorTime(), 10 * static_cast<double>(kDt));
}

TEST_F(ClockTest, ResetGoesBackToZeroAndTheDefaultEpoch) {
    frames(3);
    Clock::shared().setEpoch(5.0);
    Clock::shared().reset();
    EXPECT_EQ(Clock::shared().now(), 0.0);
    EXPECT_EQ(Clock::shared().getEpoch(), Clock::kDefaultEpoch);
}

} // namespace
