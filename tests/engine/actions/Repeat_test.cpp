/*
 * Checks how repeats cut time into runs of an inner action. At a boundary the inner action gets
 * progress 1, is stopped, and is started again if runs remain, within the same frame. Probes and
 * counted calls show the order of these events, and a ticking action adds up the time it was
 * handed, so lost or doubled time shows in the sum. Frames last 1/64 s and the first step counts 0
 * s, which is why the frame counts have the form 1 + n.
 */
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Limits.h"
#include "tests/engine/SceneTestSupport.h"

#include <limits>

namespace {

using namespace scene_test;

// Hands the time since its previous update to a counter, like a ticking action: at each start
// it ticks 0 s; stop counts an end of period.
class Ticking : public ActionInterval {
public:
    explicit Ticking(float duration) { initWithDuration(duration); }
    // m_last must go back to 0 before the zero tick. Left at 1 from the previous run, update(0)
    // would subtract a whole duration from the sum.
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        m_last = 0.0;
        update(0.0f);
    }
    // t is progress, so the difference times the duration gives seconds: from 0.5 to 0.75 of a 0.5
    // s action adds 0.125 s. A full run from 0 to 1 adds exactly one duration.
    void update(float t) override {
        ticked += (t - m_last) * m_duration;
        m_last = t;
        ++updates;
    }
    // The frame number is kept so that tests can check when a period ended, not just how often.
    void stop() override {
        ActionInterval::stop();
        ++ends;
        endFrames.push_back(Director::shared().getFrameCount());
    }
    double ticked = 0.0;
    int updates = 0;
    int ends = 0;
    std::vector<std::uint64_t> endFrames;

private:
    double m_last = 0.0;
};

class RepeatTest : public EngineTest {};

TEST_F(RepeatTest, EachBoundaryEndsStopsAndRestartsTheInnerAction) {
    Owned<Node> node(new Node());
    // The test owns the probe itself, so its counters can still be read after the repeat has
    // finished.
    Owned<ProbeAction> inner(new ProbeAction(0.25f));
    Repeat* repeat = Repeat::create(inner, 3);
    repeat->retain(); // looked at after it finished
    EXPECT_FLOAT_EQ(repeat->getDuration(), 0.75f);
    node->runAction(repeat);
    // The inner action starts inside runAction, before any frame has passed.
    EXPECT_EQ(inner->starts, 1);
    frames(1 + 16); // 0.25 s after the first step: the first run ended
    EXPECT_EQ(inner->stops, 1);
    EXPECT_EQ(inner->starts, 2);
    // The boundary leaves two updates in one frame: 1 closes the old run and 0 opens the new one.
    EXPECT_EQ(inner->updates[inner->updates.size() - 2], 1.0f);
    EXPECT_EQ(inner->updates.back(), 0.0f);
    // Now 48 frames, 0.75 s, have passed since the first step. The third end is not followed by a
    // restart, so starts and stops are both 3.
    frames(32);
    EXPECT_EQ(inner->stops, 3);
    EXPECT_EQ(inner->starts, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(repeat->getCompletedRuns(), 3u);
    repeat->release();
}

TEST_F(RepeatTest, RepeatedSequenceCallsOncePerRun) {
    int calls = 0;
    Owned<Node> node(new Node());
    node->runAction(Repeat::create(
        Sequence::createWithTwoActions(DelayTime::create(0.5f), CallFunc::create([&] { ++calls; })),
        4));
    // A run takes 32 frames. The 20 frames after the fourth run would show a call made too late or
    // too often.
    frames(1 + 32 * 4 + 20);
    EXPECT_EQ(calls, 4);
}

TEST_F(RepeatTest, ZeroLengthInnerRunsAllItsTimesAtTheFirstStep) {
    int calls = 0;
    Owned<Node> node(new Node());
    // With a zero-length inner action the whole repeat has length 0, so no time passes that could
    // separate the five runs.
    node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 5));
    frames(1);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(RepeatTest, JumpToTheEndCarriesOutTheRemainingRuns) {
    int calls = 0;
    Owned<Node> node(new Node());
    auto* repeat = Repeat::create(
        Sequence::createWithTwoActions(DelayTime::create(1.0f), CallFunc::create([&] { ++calls; })),
        10);
    node->runAction(repeat);
    // Two runs are complete and the third is 3 frames in.
    frames(1 + 64 * 2 + 3);
    EXPECT_EQ(calls, 2);
    // The jump finishes the third run and carries out the other seven, so 8 calls join the 2
    // already made. The repeat is done although only about 2 of its 10 s were stepped.
    repeat->update(1.0f);
    EXPECT_EQ(calls, 10);
    EXPECT_TRUE(repeat->isDone());
}

// One step carries out at most kRepeatRunsPerStepMax runs: a zero-length inner action repeated
// that many times runs every time in the first frame, one time more skips exactly one run.
TEST_F(RepeatTest, OneStepRunsAtMostTheLimitOfRunsAndSkipsTheRest) {
    for (const unsigned times : {kRepeatRunsPerStepMax, kRepeatRunsPerStepMax + 1}) {
        SCOPED_TRACE(times);
        unsigned calls = 0;
        Owned<Node> node(new Node());
        Repeat* repeat = Repeat::create(CallFunc::create([&] { ++calls; }), times);
        node->runAction(repeat);
        frames(1);
        // The same count is expected for both values of times. The repeat also ends in this frame,
        // so the skipped run is not made up later.
        EXPECT_EQ(calls, kRepeatRunsPerStepMax);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(RepeatTest, ZeroTimesIsDoneAtOnceWithoutRunningTheInnerAction) {
    Owned<Node> node(new Node());
    Owned<ProbeAction> inner(new ProbeAction(1.0f));
    // A count of 0 must keep the inner action from being started at all, not merely end it early.
    node->runAction(Repeat::create(inner, 0));
    frames(2);
    EXPECT_EQ(inner->starts, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(RepeatTest, TickerOf512SecondsRepeatedAllOnesTicksEveryFrameWithoutDrift) {
    Owned<Node> node(new Node());
    Owned<Ticking> tick(new Ticking(512.0f));
    // The largest unsigned count makes the total length huge, so one frame is a tiny share of it.
    // Time inside a period must still come out exact.
    node->runAction(Repeat::create(tick, std::numeric_limits<unsigned>::max()));
    const int perPeriod = 512 * 64;
    // Three full periods of 32768 frames, then 10 frames into the fourth, which are the 10 * kDt
    // in the sum below.
    frames(1 + 3 * perPeriod + 10);
    // Ends at exactly 512 s, 1024 s and 1536 s after the first step (frame 1).
    EXPECT_EQ(tick->endFrames,
              (std::vector<std::uint64_t>{1u + perPeriod, 1u + 2 * perPeriod, 1u + 3 * perPeriod}));
    // Every frame's time reached the handler: 3 periods and 10 frames, nothing lost or doubled.
    EXPECT_DOUBLE_EQ(tick->ticked, 3 * 512.0 + 10 * kDt);
}

TEST_F(RepeatTest, DelayOf512SecondsRepeatedForEverWithACallDoesNotDrift) {
    std::vector<std::uint64_t> fired;
    Owned<Node> node(new Node());
    node->runAction(RepeatForever::create(Sequence::createWithTwoActions(
        DelayTime::create(512.0f),
        CallFunc::create([&] { fired.push_back(Director::shared().getFrameCount()); }))));
    // 512 s at 64 frames per second are 32768 frames. An error of one frame per period would add
    // up and show in the later entries.
    const std::uint64_t perPeriod = 512 * 64;
    frames(static_cast<int>(1 + 4 * perPeriod + 5));
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{1 + perPeriod, 1 + 2 * perPeriod,
                                                 1 + 3 * perPeriod, 1 + 4 * perPeriod}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(RepeatTest, RepeatForeverRestartCallsEndThenAZeroTick) {
    Owned<Node> node(new Node());
    Owned<Ticking> tick(new Ticking(0.5f));
    auto* forever = RepeatForever::create(tick);
    node->runAction(forever);
    frames(1 + 32);
    // The inner action has ended once and already been restarted. The sum is still 0.5 because the
    // tick at the restart adds 0 s.
    EXPECT_EQ(tick->ends, 1);
    EXPECT_EQ(forever->getCompletedRuns(), 1u);
    EXPECT_DOUBLE_EQ(tick->ticked, 0.5);
    // Nine more periods make ten ends, and 10 * 0.5 s is 5 s.
    frames(32 * 9);
    EXPECT_EQ(tick->ends, 10);
    EXPECT_DOUBLE_EQ(tick->ticked, 5.0);
    EXPECT_FALSE(forever->isDone());
    node->stopAction(forever);
    EXPECT_EQ(tick->ends, 11); // stopping the repeat stops the running inner action
}

TEST_F(RepeatTest, RepeatForeverOfAZeroLengthActionRunsOncePerFrame) {
    int calls = 0;
    Owned<Node> node(new Node());
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    // One run per step, including the first step of 0 s. Without such a bound, a zero-length inner
    // action would never use up the time of a step.
    frames(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(RepeatTest, RerunStartsCountingFromZero) {
    int calls = 0;
    Owned<Node> node(new Node());
    auto* repeat = Repeat::create(Sequence::createWithTwoActions(
                                      DelayTime::create(0.25f), CallFunc::create([&] { ++calls; })),
                                  2);
    // The extra reference keeps the repeat alive after stopAction, since the same object is run
    // again.
    repeat->retain();
    node->runAction(repeat);
    // One run of 16 frames is complete and the second is 2 frames in when the repeat is stopped.
    frames(1 + 16 + 2);
    EXPECT_EQ(calls, 1);
    node->stopAction(repeat);
    node->runAction(repeat);
    // Time for two whole runs, so 1 + 2 calls. Had the count of completed runs been carried over,
    // only one more call would come.
    frames(1 + 32 + 2);
    EXPECT_EQ(calls, 3);
    repeat->release();
}

} // namespace
