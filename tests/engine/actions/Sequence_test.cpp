/*
 * Checks how a sequence shares its progress between two parts. The split lies at the first part's
 * share of the total duration, and progress on each side is rescaled to that part's own 0 to 1.
 * Reaching the split gives the first part its final 1, stops it and only then starts the second.
 * Parts write their starts, progress values and stops to a shared log, so the tests compare the
 * order of events as well as the numbers. Longer lists are nested pairs and follow the same rules.
 */
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "tests/engine/SceneTestSupport.h"

#include <cmath>

namespace {

using namespace scene_test;

class SequenceTest : public EngineTest {};

TEST_F(SequenceTest, DurationIsTheSumAndProgressSplitsAtTheFirstPart) {
    auto* seq =
        Sequence::createWithTwoActions(new Part("a", 1.0f, &log), new Part("b", 3.0f, &log));
    EXPECT_FLOAT_EQ(seq->getDuration(), 4.0f);
    Owned<Node> node(new Node());
    seq->startWithTarget(node);
    // The split is at 1/4, so 0.125 is half of a.
    seq->update(0.125f);
    // This step crosses the split: a is brought to 1 and stopped, then b starts at (0.5 - 0.25) /
    // 0.75 = 0.3333.
    seq->update(0.5f);
    seq->update(1.0f);
    EXPECT_EQ(log.events, (std::vector<std::string>{"a start", "a 0.5", "a 1", "a stop", "b start",
                                                    "b 0.3333", "b 1"}));
    // a was stopped at the split, so this stop concerns b alone.
    seq->stop();
    EXPECT_EQ(log.events.back(), "b stop");
}

// Progress exactly at the split ends the first part and starts the second at 0; a whisker
// below still belongs to the first part.
TEST_F(SequenceTest, ProgressExactlyAtTheSplitEndsTheFirstPartAndStartsTheSecond) {
    auto* seq =
        Sequence::createWithTwoActions(new Part("a", 1.0f, &log), new Part("b", 3.0f, &log));
    Owned<Node> node(new Node());
    seq->startWithTarget(node);
    // nextafter gives the largest float below 0.25, the closest a step can come to the split
    // without reaching it.
    seq->update(std::nextafter(0.25f, 0.0f));
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[0], "a start");
    EXPECT_EQ(log.events[1].rfind("a ", 0), 0u) << "still the first part";
    seq->update(0.25f);
    // The first two entries, checked above, are left out of the comparison.
    EXPECT_EQ(std::vector<std::string>(log.events.begin() + 2, log.events.end()),
              (std::vector<std::string>{"a 1", "a stop", "b start", "b 0"}));
}

TEST_F(SequenceTest, JumpToTheEndRunsEveryRemainingPartAndTheTrailingCall) {
    int called = 0;
    auto* inner =
        Sequence::createWithTwoActions(new Part("a", 1.0f, &log), new Part("b", 1.0f, &log));
    auto* seq = Sequence::createWithTwoActions(inner, CallFunc::create([&] { ++called; }));
    Owned<Node> node(new Node());
    node->runAction(seq);
    frames(10); // inside a
    // The jump passes through the nested sequence: a is finished and stopped, b gets its start, 1
    // and stop in one step, and the trailing call comes last.
    seq->update(1.0f);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(log.with("b"), (std::vector<std::string>{"b start", "b 1", "b stop"}));
    EXPECT_EQ(log.with("a stop").size(), 1u);
    // The rest of the run neither restarts a part nor calls again.
    frames(200);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(log.with("a start").size(), 1u);
    EXPECT_EQ(log.with("b start").size(), 1u);
}

TEST_F(SequenceTest, ZeroLengthPartsRunExactlyOncePerRun) {
    int first = 0, last = 0;
    auto* seq = Sequence::create({CallFunc::create([&] { ++first; }), DelayTime::create(0.5f),
                                  CallFunc::create([&] { ++last; })});
    seq->retain(); // kept for the second run, as an owner would
    Owned<Node> node(new Node());
    node->runAction(seq);
    // The first step counts 0 s, which is enough for the leading zero-length call.
    frames(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 0);
    // 31/64 s have passed, one frame short of the 0.5 s delay.
    frames(31);
    EXPECT_EQ(last, 0);
    frames(1); // 0.5 s after the first step
    EXPECT_EQ(last, 1);
    frames(5);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
    // A second run calls both again, once each.
    node->runAction(seq);
    frames(40);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 2);
    seq->release();
}

TEST_F(SequenceTest, OvershootBelowTheSplitKeepsDrivingTheSecondPart) {
    auto* seq =
        Sequence::createWithTwoActions(new Part("a", 1.0f, &log), new Part("b", 1.0f, &log));
    Owned<Node> node(new Node());
    seq->startWithTarget(node);
    // Although no earlier step drove a, it still gets its final 1 and its stop. b then stands at
    // (0.75 - 0.5) / 0.5 = 0.5.
    seq->update(0.75f);
    // Once b has begun, a is not restarted. The same formula simply goes negative: (0.25 - 0.5) /
    // 0.5 = -0.5, and -0.1 gives -1.2.
    seq->update(0.25f); // an overshooting ease came back
    seq->update(-0.1f);
    EXPECT_EQ(log.events, (std::vector<std::string>{"a start", "a 1", "a stop", "b start", "b 0.5",
                                                    "b -0.5", "b -1.2"}));
}

TEST_F(SequenceTest, UndershootBeforeTheFirstPartDrivesItBelowZero) {
    auto* seq =
        Sequence::createWithTwoActions(new Part("a", 1.0f, &log), new Part("b", 1.0f, &log));
    Owned<Node> node(new Node());
    seq->startWithTarget(node);
    seq->update(-0.25f);
    // -0.25 / 0.5 = -0.5: progress below zero is passed on and not clamped, which easing that
    // swings back before the start relies on.
    EXPECT_EQ(log.events, (std::vector<std::string>{"a start", "a -0.5"}));
}

TEST_F(SequenceTest, ListJoinsFromTheLeft) {
    auto* seq = Sequence::create(
        {new Part("a", 1.0f, &log), new Part("b", 1.0f, &log), new Part("c", 2.0f, &log)});
    ASSERT_NE(seq, nullptr);
    EXPECT_FLOAT_EQ(seq->getDuration(), 4.0f);
    // Three actions become ((a, b), c): the left part is itself a sequence of 1 + 1 s, and c takes
    // the other 2 s.
    auto* left = dynamic_cast<Sequence*>(seq->getActionOne());
    ASSERT_NE(left, nullptr);
    EXPECT_FLOAT_EQ(left->getDuration(), 2.0f);
    EXPECT_FLOAT_EQ(seq->getActionTwo()->getDuration(), 2.0f);
}

TEST_F(SequenceTest, SingleActionIsPaddedAndEmptyOrNullGivesNone) {
    auto* one = Sequence::create({new Part("a", 1.5f, &log)});
    ASSERT_NE(one, nullptr);
    EXPECT_FLOAT_EQ(one->getDuration(), 1.5f);
    // The padding has zero length, so the total stays that of the single action.
    EXPECT_FLOAT_EQ(one->getActionTwo()->getDuration(), 0.0f);
    EXPECT_EQ(Sequence::create({}), nullptr);
    // One null in the list means no sequence at all, not a shorter one.
    EXPECT_EQ(Sequence::create({DelayTime::create(1.0f), nullptr}), nullptr);
    EXPECT_EQ(Sequence::createWithTwoActions(DelayTime::create(1.0f), nullptr), nullptr);
}

TEST_F(SequenceTest, ReverseRunsReversedPartsInOppositeOrder) {
    auto* seq =
        Sequence::createWithTwoActions(new Part("a", 1.0f, &log), new Part("b", 3.0f, &log));
    Sequence* rev = seq->reverse();
    ASSERT_NE(rev, nullptr);
    Owned<Node> node(new Node());
    rev->startWithTarget(node);
    // One jump runs b' completely and brings a' to 1. a' has no stop entry, because stopping the
    // last part is left to the sequence's own stop.
    rev->update(1.0f);
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"b' start", "b' 1", "b' stop", "a' start", "a' 1"}));
    EXPECT_EQ(rev->getActionOne()->getDuration(), 3.0f);
}

TEST_F(SequenceTest, ReverseIsNoneWhenAPartHasNone) {
    auto* seq =
        Sequence::createWithTwoActions(DelayTime::create(1.0f), ActionInterval::create(1.0f));
    // One part without a reverse is enough to give null, so the result needs a check before use.
    EXPECT_EQ(seq->reverse(), nullptr);
}

TEST_F(SequenceTest, StopInTheFirstPartStopsOnlyThatPart) {
    auto* seq =
        Sequence::createWithTwoActions(new Part("a", 1.0f, &log), new Part("b", 1.0f, &log));
    Owned<Node> node(new Node());
    node->runAction(seq);
    frames(5);
    node->stopAction(seq);
    // b was never started, so it must not be stopped either.
    EXPECT_EQ(log.with("stop"), (std::vector<std::string>{"a stop"}));
    EXPECT_TRUE(log.with("b").empty());
}

TEST_F(SequenceTest, RestartFromInsideItsOwnCallBeginsAFreshRun) {
    Owned<Node> node(new Node());
    int calls = 0;
    // Declared before the lambda, which captures it by reference and reads it only when the call
    // fires, after the assignment. The node pointer n is captured by value.
    Sequence* seq = nullptr;
    Node* n = node.get();
    seq = Sequence::createWithTwoActions(DelayTime::create(0.25f), CallFunc::create([&, n] {
                                             if (++calls < 3)
                                                 n->runAction(seq);
                                         }));
    node->runAction(seq);
    frames(1 + 16);
    EXPECT_EQ(calls, 1);
    // The new run has its own first step of 0 s, so it needs 1 + 16 frames again.
    frames(17);
    EXPECT_EQ(calls, 2);
    frames(17);
    EXPECT_EQ(calls, 3);
    // The third call does not run the sequence again, so nothing may follow.
    frames(40);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

} // namespace
