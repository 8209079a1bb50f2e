/*
 * Runs timers against a clock that moves 1/64 s per frame and compares the frame numbers in which
 * they fire. That step is an exact binary fraction, so delays such as 0.25 s or 2 s fall on whole
 * frames, 16 and 128. A timer is identified by its target together with its member function.
 * Holder records its firings and then runs a hook, through which the tests change the schedule
 * while the scheduler is in the middle of a frame.
 */
#include "engine/scene/Scheduler.h"
#include "tests/engine/SceneTestSupport.h"

#include <cmath>
#include <functional>

namespace {

using namespace scene_test;

// A timer target whose engine object base is its second base, recording firings.
struct Interface {
    virtual ~Interface() = default;
};
// Because Interface comes first, the address of the Object part differs from that of the Holder. A
// scheduler that mixed up the two pointers would call fire on the wrong address or fail to find
// the timer again.
struct Holder : Interface, Object {
    std::vector<std::uint64_t> frames;
    std::vector<float> elapsed;
    std::function<void(Holder*)> onFire;
    // Records before calling the hook, so a hook that sees frames.size() == 1 is inside the first
    // firing. The hook comes last because it may release this object.
    void fire(float dt) {
        frames.push_back(Director::shared().getFrameCount());
        elapsed.push_back(dt);
        if (onFire)
            onFire(this);
    }
    void other(float) { ++others; }
    int others = 0;
};

class SchedulerTest : public EngineTest {
protected:
    Scheduler& scheduler() { return director().getScheduler(); }
};

TEST_F(SchedulerTest, FirstFiringCountsFromTheFrameAfterScheduling) {
    Owned<Holder> h(new Holder());
    frames(4);
    scheduler().schedule(h.get(), &Holder::fire, 0.5f); // scheduled after frame 4
    // Ends at frame 74, past the second firing but before a third at frame 100.
    frames(70);
    // Frames 5 .. 36 add 32 x 1/64 = 0.5 s; then every 32 frames.
    ASSERT_GE(h->frames.size(), 2u);
    EXPECT_EQ(h->frames[0], 36u);
    EXPECT_EQ(h->frames[1], 68u);
    EXPECT_FLOAT_EQ(h->elapsed[0], 0.5f);
}

TEST_F(SchedulerTest, OneShotFiresOnceAfterItsDelay) {
    Owned<Holder> h(new Holder());
    scheduler().scheduleOnce(h.get(), &Holder::fire, 2.0f);
    frames(300);
    EXPECT_EQ(h->frames, (std::vector<std::uint64_t>{128}));
    EXPECT_FALSE(scheduler().isScheduled(h.get(), &Holder::fire));
}

TEST_F(SchedulerTest, RepeatCountGivesThatManyMoreFirings) {
    Owned<Holder> h(new Holder());
    // The arguments after the callback are interval, extra firings and delay. Two extra firings
    // make three in all, and 200 frames leave room for a wrong fourth at frame 112 + 16 = 128.
    scheduler().schedule(h.get(), &Holder::fire, 0.25f, 2, 1.0f);
    frames(200);
    // delay + interval = 1.25 s (frame 80), then every 0.25 s, two more times.
    EXPECT_EQ(h->frames, (std::vector<std::uint64_t>{80, 96, 112}));
}

TEST_F(SchedulerTest, SchedulingTheSameCallbackAgainReplacesTheTimer) {
    Owned<Holder> h(new Holder());
    scheduler().scheduleOnce(h.get(), &Holder::fire, 2.0f);
    frames(64);
    scheduler().scheduleOnce(h.get(), &Holder::fire, 2.0f); // again, 1 s later
    EXPECT_EQ(scheduler().getTimerCount(h.get()), 1u);
    frames(300);
    // Counting starts over at frame 64. Had the first timer survived, there would be a firing at
    // frame 128.
    EXPECT_EQ(h->frames, (std::vector<std::uint64_t>{64 + 128}));
}

TEST_F(SchedulerTest, OtherCallbacksOfTheSameTargetAreSeparateTimers) {
    Owned<Holder> h(new Holder());
    // An interval of 0 fires in each frame.
    scheduler().schedule(h.get(), &Holder::fire, 0.0f);
    scheduler().schedule(h.get(), &Holder::other, 0.0f);
    EXPECT_EQ(scheduler().getTimerCount(h.get()), 2u);
    scheduler().unschedule(h.get(), &Holder::fire);
    frames(3);
    EXPECT_TRUE(h->frames.empty());
    EXPECT_EQ(h->others, 3);
}

TEST_F(SchedulerTest, UnscheduleInsideTheCallbackStopsAtOnce) {
    Owned<Holder> h(new Holder());
    h->onFire = [this](Holder* self) {
        if (self->frames.size() == 3)
            scheduler().unschedule(self, &Holder::fire);
    };
    scheduler().schedule(h.get(), &Holder::fire, 0.0f);
    frames(10);
    EXPECT_EQ(h->frames, (std::vector<std::uint64_t>{1, 2, 3}));
}

TEST_F(SchedulerTest, RescheduleInsideTheCallbackStartsAFreshTimer) {
    Owned<Holder> h(new Holder());
    h->onFire = [this](Holder* self) {
        // The guard matters: without it the replacement would schedule itself again at each
        // firing. Were the old repeating timer still alive, it would fire at frame 32.
        if (self->frames.size() == 1)
            scheduler().scheduleOnce(self, &Holder::fire, 0.5f);
    };
    scheduler().schedule(h.get(), &Holder::fire, 0.25f);
    frames(100);
    // 0.25 s (frame 16), then the replacement: 0.5 s from the frame after (frame 48), once.
    EXPECT_EQ(h->frames, (std::vector<std::uint64_t>{16, 48}));
}

TEST_F(SchedulerTest, UnschedulingAnotherTargetInsideACallbackSkipsIt) {
    Owned<Holder> a(new Holder()), b(new Holder());
    Holder* victim = b.get();
    a->onFire = [this, victim](Holder*) { scheduler().unscheduleAllForTarget(victim); };
    // The order of these two calls matters: a fires first, so b's timer is removed in frame 1
    // before its turn comes.
    scheduler().schedule(a.get(), &Holder::fire, 0.0f);
    scheduler().schedule(b.get(), &Holder::fire, 0.0f);
    frames(3);
    EXPECT_EQ(a->frames.size(), 3u);
    EXPECT_TRUE(b->frames.empty());
}

TEST_F(SchedulerTest, TimerScheduledInACallbackWaitsForTheNextFrame) {
    Owned<Holder> a(new Holder()), b(new Holder());
    Holder* late = b.get();
    a->onFire = [this, late](Holder* self) {
        if (self->frames.size() == 1)
            scheduler().schedule(late, &Holder::fire, 0.0f);
    };
    scheduler().schedule(a.get(), &Holder::fire, 0.0f);
    frames(3);
    EXPECT_EQ(b->frames, (std::vector<std::uint64_t>{2, 3}));
}

TEST_F(SchedulerTest, DestroyedTargetLosesItsTimers) {
    auto* h = new Holder();
    scheduler().schedule(h, &Holder::fire, 0.0f);
    scheduler().scheduleOnce(h, &Holder::other, 1.0f);
    EXPECT_EQ(scheduler().getTimerCount(), 2u);
    // Timers hold no reference to their target, so this release destroys it, and its destruction
    // has to remove both timers.
    h->release();
    EXPECT_EQ(scheduler().getTimerCount(), 0u);
    frames(100); // nothing fires on the dead object (ASan would see it)
}

TEST_F(SchedulerTest, CallbackReleasingItsOwnTargetIsSafe) {
    auto* h = new Holder();
    // Drops the test's only reference while the scheduler is still inside this timer's call, so
    // the scheduler must cope with the target going away before the call returns.
    h->onFire = [](Holder* self) { self->release(); };
    scheduler().schedule(h, &Holder::fire, 0.0f);
    frames(5);
    EXPECT_EQ(scheduler().getTimerCount(), 0u);
}

TEST_F(SchedulerTest, RepeatingTimerDoesNotDriftOverManyFirings) {
    Owned<Holder> h(new Holder());
    scheduler().schedule(h.get(), &Holder::fire, 0.3f);
    frames(64 * 60);
    // 0.3 s is 19.2 frames: firings at the first frames whose elapsed time reaches k * 0.3 s.
    ASSERT_EQ(h->frames.size(), 199u); // 0.3f is a little above 0.3: the 200th is due after 60 s
    // Each due time is worked out from k, not from the previous firing, so a lost remainder would
    // show. For k = 1 it is 19.2, giving frame 20; for k = 2 it is 38.4, giving frame 39, a gap of
    // 19. A timer restarting from zero would fire at 40.
    for (std::size_t k = 1; k <= h->frames.size(); ++k) {
        const double due = static_cast<double>(0.3f) * static_cast<double>(k) * 64.0;
        // The small subtraction keeps rounding noise from pushing a whole number up to the next
        // frame.
        EXPECT_EQ(h->frames[k - 1], static_cast<std::uint64_t>(std::ceil(due - 1e-9))) << k;
    }
}

TEST_F(SchedulerTest, NullTargetOrSelectorIsIgnored) {
    scheduler().schedule(static_cast<Holder*>(nullptr), &Holder::fire, 1.0f);
    Owned<Holder> h(new Holder());
    scheduler().schedule(h.get(), static_cast<void (Holder::*)(float)>(nullptr), 1.0f);
    EXPECT_EQ(scheduler().getTimerCount(), 0u);
}

} // namespace
