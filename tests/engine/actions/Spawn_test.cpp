/*
 * Checks actions that run side by side. The spawn lasts as long as its longer part, and both parts
 * start together. The shorter one gets its final 1 and is stopped when its own time is up, while
 * the longer goes on. A logging part records the order of events, and the last test uses several
 * delayed parts to pin down the exact frames at which they start and end.
 */
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "tests/engine/SceneTestSupport.h"

namespace {

using namespace scene_test;

class SpawnTest : public EngineTest {};

TEST_F(SpawnTest, DurationIsTheLongerPartAndTheShorterWaitsAtItsEnd) {
    auto* spawn = Spawn::createWithTwoActions(new Part("a", 1.0f, &log), new Part("b", 4.0f, &log));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 4.0f);
    Owned<Node> node(new Node());
    spawn->startWithTarget(node);
    // 0.125 of 4 s is 0.5 s, which is half of a and an eighth of b.
    spawn->update(0.125f);
    // At 2 s the 1 s part is past its end, so it gets 1 and its stop in this step. Later steps
    // reach b alone.
    spawn->update(0.5f);
    spawn->update(0.75f);
    spawn->update(1.0f);
    // a must not be stopped a second time here.
    spawn->stop();
    EXPECT_EQ(log.events, (std::vector<std::string>{"a start", "b start", "a 0.5", "b 0.125", "a 1",
                                                    "a stop", "b 0.5", "b 0.75", "b 1", "b stop"}));
}

TEST_F(SpawnTest, ZeroLengthCallsFireAtTheFirstStep) {
    int a = 0, b = 0;
    auto* spawn = Spawn::create(
        {CallFunc::create([&] { ++a; }), CallFunc::create([&] { ++b; }), DelayTime::create(1.0f)});
    Owned<Node> node(new Node());
    node->runAction(spawn);
    frames(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // These frames pass the 1 s delay, so the spawn finishes without calling either function
    // again.
    frames(70);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(SpawnTest, StoppingMidwayStopsOnlyPartsStillRunning) {
    auto* spawn = Spawn::createWithTwoActions(new Part("a", 1.0f, &log), new Part("b", 2.0f, &log));
    Owned<Node> node(new Node());
    node->runAction(spawn);
    frames(1 + 80); // 1.25 s: a has ended and was stopped
    node->stopAction(spawn);
    // a has one stop entry from its own end. Stopping the spawn adds one for b.
    EXPECT_EQ(log.with("stop"), (std::vector<std::string>{"a stop", "b stop"}));
}

TEST_F(SpawnTest, ReverseMirrorsThePartsInTime) {
    auto* spawn = Spawn::createWithTwoActions(new Part("a", 1.0f, &log), new Part("b", 4.0f, &log));
    // Mirrored in time, the 1 s part must end together with the 4 s part, so a' waits 3 s before
    // it starts.
    Spawn* rev = spawn->reverse();
    ASSERT_NE(rev, nullptr);
    EXPECT_FLOAT_EQ(rev->getDuration(), 4.0f);
    Owned<Node> node(new Node());
    rev->startWithTarget(node);
    // The start entries are dropped, so what the log holds next comes from the updates.
    log.events.clear();
    rev->update(0.5f); // 2 s: a' (last second of four) has not begun
    EXPECT_TRUE(log.with("a'").empty());
    rev->update(0.875f); // 3.5 s: half of a'
    EXPECT_EQ(log.with("a'"), (std::vector<std::string>{"a' start", "a' 0.5"}));
}

TEST_F(SpawnTest, ListJoinsFromTheLeftAndRejectsNull) {
    auto* spawn =
        Spawn::create({DelayTime::create(1.0f), DelayTime::create(3.0f), DelayTime::create(2.0f)});
    ASSERT_NE(spawn, nullptr);
    // The list becomes ((1, 3), 2). The longest part decides the length, so it is 3 s and not the
    // sum of 6 s.
    EXPECT_FLOAT_EQ(spawn->getDuration(), 3.0f);
    EXPECT_NE(dynamic_cast<Spawn*>(spawn->getActionOne()), nullptr);
    EXPECT_EQ(Spawn::create({}), nullptr);
    EXPECT_EQ(Spawn::create({nullptr}), nullptr);
    auto* single = Spawn::create({DelayTime::create(2.0f)});
    ASSERT_NE(single, nullptr);
    EXPECT_FLOAT_EQ(single->getDuration(), 2.0f);
}

TEST_F(SpawnTest, PageTurnTimingsComeOutExact) {
    // In parallel: wait 0.1 then a 0.3 s part; wait 0.3 then a 0.7 s part; wait 1.
    auto* turn = Spawn::create(
        {Sequence::createWithTwoActions(DelayTime::create(0.1f), new Part("rot", 0.3f, &log)),
         Sequence::createWithTwoActions(DelayTime::create(0.3f), new Part("mov", 0.7f, &log)),
         DelayTime::create(1.0f)});
    Owned<Node> node(new Node());
    node->runAction(turn);
    std::uint64_t rotStart = 0, movStart = 0, movEnd = 0;
    // Frames are advanced one at a time so that a log entry can be tied to the frame in which it
    // appeared.
    for (int i = 0; i < 80; ++i) {
        const std::size_t before = log.events.size();
        frames(1);
        // Looks at the entries added by this frame, since several parts may log in the same one.
        for (std::size_t k = before; k < log.events.size(); ++k) {
            if (log.events[k] == "rot start")
                rotStart = frame();
            if (log.events[k] == "mov start")
                movStart = frame();
            if (log.events[k] == "mov 1")
                movEnd = frame();
        }
    }
    // Frame 1 is time 0; frame 1 + 64 t is time t (0.1 s = 6.4 frames rounds up to the frame
    // at which elapsed time first reaches it).
    EXPECT_EQ(rotStart, 1u + 7u);
    // 0.3 s are 19.2 frames, so the part starts at the 20th frame after the first step.
    EXPECT_EQ(movStart, 1u + 20u);
    // 0.3 s and 0.7 s must add up to a full 1 s, which is 64 frames. A rounding error in the sum
    // could move the end by a frame.
    EXPECT_EQ(movEnd, 1u + 64u);
}

} // namespace
