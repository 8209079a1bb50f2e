// End-to-end runs of the action compositions the player builds from engine actions, through the
// director at 1/64 s per frame. Every time is relative to the first step of the outer action,
// which is the frame after the one it was run in and counts 0 s.

#include "engine/actions/BezierActions.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseAction.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "tests/engine/ActionTestSupport.h"

#include <cmath>
#include <cstdint>
#include <map>

using namespace action_test;

namespace {

class ActionRecipesTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        node = keep(Node::create());
    }
    std::uint64_t frame() { return director().getFrameCount(); }
    // A call that records the frame it fired in under `name`.
    CallFunc* mark(const std::string& name) {
        return CallFunc::create([this, name] { fired[name].push_back(frame()); });
    }
    // Runs the action between frames; answers the frame of its first step.
    std::uint64_t run(Action* action) {
        node->runAction(action);
        return frame() + 1;
    }
    Node* node = nullptr;
    std::map<std::string, std::vector<std::uint64_t>> fired;
};

TEST_F(ActionRecipesTest, ZeroDelayThenCallRunFromAnActionStepFiresOnTheNextFrame) {
    Node* n = node;
    const std::uint64_t first = run(CallFunc::create([this, n] {
        fired["outer"].push_back(frame());
        n->runAction(Sequence::createWithTwoActions(DelayTime::create(0.0f), mark("inner")));
    }));
    frames(3);
    ASSERT_EQ(fired["outer"].size(), 1u);
    EXPECT_EQ(fired["outer"][0], first);
    ASSERT_EQ(fired["inner"].size(), 1u);
    EXPECT_EQ(fired["inner"][0], first + 1);
}

TEST_F(ActionRecipesTest, DelayedCallFiresWhenItsDelayHasPassed) {
    const std::uint64_t first =
        run(Sequence::createWithTwoActions(DelayTime::create(0.25f), mark("prologue")));
    frames(40);
    ASSERT_EQ(fired["prologue"].size(), 1u);
    EXPECT_EQ(fired["prologue"][0], first + 16);
}

// The player's ticking action: hands the time since its previous tick to a handler and says
// when a period ends.
class TickingAction : public ActionInterval {
public:
    explicit TickingAction(float duration) { initWithDuration(duration); }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        m_last = 0.0f;
        update(0.0f);
    }
    void update(float t) override {
        ticks.push_back((t - m_last) * getDuration());
        m_last = t;
    }
    void stop() override {
        ActionInterval::stop();
        endTicks.push_back(Director::shared().getFrameCount());
    }
    std::vector<float> ticks;
    std::vector<std::uint64_t> endTicks;

private:
    float m_last = 0.0f;
};

TEST_F(ActionRecipesTest, TickerRepeatedForAllOnesTicksEveryFrameAndEndsEvery512Seconds) {
    auto* ticking = new TickingAction(512.0f);
    const std::uint64_t first = run(Repeat::create(ticking, 0xFFFFFFFFu));
    ticking->release(); // the repeat holds it
    constexpr int kPeriod = 512 * 64;
    frames(2 * kPeriod + 10);
    ASSERT_EQ(ticking->endTicks.size(), 2u);
    EXPECT_EQ(ticking->endTicks[0], first + kPeriod);
    EXPECT_EQ(ticking->endTicks[1], first + 2 * kPeriod);
    // Every tick after the start is one frame's time; the restart after a period gives a 0 s
    // tick. In float, t·512 s only resolves steps to about 3e-5 s late in a period.
    double sum = 0.0;
    int zeroTicks = 0;
    for (float tick : ticking->ticks) {
        sum += tick;
        if (tick == 0.0f)
            ++zeroTicks;
        else
            EXPECT_NEAR(tick, kDt, 1e-4);
    }
    EXPECT_GE(zeroTicks, 3); // the first start, its first 0 s step, and each restart
    EXPECT_NEAR(sum, (2 * kPeriod + 9) * static_cast<double>(kDt), 1e-3);
}

TEST_F(ActionRecipesTest, InstantCallWithDelayCallsAndThenStops) {
    auto* mid = Sequence::createWithTwoActions(DelayTime::create(0.5f), mark("actionCall"));
    const std::uint64_t first = run(Sequence::createWithTwoActions(mid, mark("stopFunc")));
    frames(40);
    ASSERT_EQ(fired["actionCall"].size(), 1u);
    ASSERT_EQ(fired["stopFunc"].size(), 1u);
    EXPECT_EQ(fired["actionCall"][0], first + 32);
    EXPECT_EQ(fired["stopFunc"][0], first + 32);
}

TEST_F(ActionRecipesTest, NextToNothingMoveIsANoOpOfOneFrame) {
    node->setPosition({4.0f, 5.0f});
    const std::uint64_t first = run(Sequence::createWithTwoActions(
        MoveBy::create(kFloatEpsilon, {0.0f, 0.0f}), mark("stopFunc")));
    frames(3);
    ASSERT_EQ(fired["stopFunc"].size(), 1u);
    EXPECT_EQ(fired["stopFunc"][0], first + 1); // the first step counts 0 s
    EXPECT_EQ(node->getPosition(), Vec2(4.0f, 5.0f));
}

TEST_F(ActionRecipesTest, GroupTimelineFiresEachBucketAtItsTime) {
    // Buckets at 0 s and 1.5 s, group duration 2 s.
    auto* bucket1 = Spawn::createWithTwoActions(mark("b1"), MoveBy::create(1.0f, {64.0f, 0}));
    auto* bucket2 = Spawn::createWithTwoActions(mark("b2"), mark("b2"));
    const std::uint64_t first =
        run(Sequence::create({DelayTime::create(0.0f), bucket1, DelayTime::create(0.5f), bucket2,
                              DelayTime::create(0.5f), mark("decreaseRunningActionCount")}));
    frames(200);
    EXPECT_EQ(fired["b1"], (std::vector<std::uint64_t>{first}));
    EXPECT_EQ(fired["b2"], (std::vector<std::uint64_t>{first + 96, first + 96}));
    EXPECT_EQ(fired["decreaseRunningActionCount"], (std::vector<std::uint64_t>{first + 128}));
    EXPECT_EQ(node->getPositionX(), 64.0f);
}

TEST_F(ActionRecipesTest, InstantGraphicActionActsOnTheFirstStep) {
    node->setRotation(12.0f);
    const std::uint64_t first = run(Sequence::createWithTwoActions(
        Sequence::createWithTwoActions(RotateBy::create(0.0f, 0.0f), mark("instantAction")),
        mark("stopFunc")));
    frames(2);
    EXPECT_EQ(fired["instantAction"], (std::vector<std::uint64_t>{first}));
    EXPECT_EQ(fired["stopFunc"], (std::vector<std::uint64_t>{first}));
    EXPECT_EQ(node->getRotation(), 12.0f);
}

TEST_F(ActionRecipesTest, GoesBackWithBackDelayRunsForwardStillStillBackward) {
    // Relative rotation of 90° over 2 s with back delay 1 s: 2 s forward, 2 s still, 2 s back.
    ActionInterval* e = EaseIn::create(RotateBy::create(2.0f, 90.0f), 2.0f);
    ActionInterval* withDelay = Sequence::createWithTwoActions(e, DelayTime::create(1.0f));
    ActionInterval* back = withDelay->reverse();
    ASSERT_NE(back, nullptr);
    auto* whole = Sequence::createWithTwoActions(withDelay, back);
    EXPECT_FLOAT_EQ(whole->getDuration(), 6.0f);
    run(whole);
    frames(1 + 64);
    EXPECT_FLOAT_EQ(node->getRotation(), 90.0f * 0.25f); // eased: (1/2)² of the way
    frames(64);
    EXPECT_FLOAT_EQ(node->getRotation(), 90.0f);
    frames(64);
    EXPECT_FLOAT_EQ(node->getRotation(), 90.0f) << "still in the first back delay";
    frames(63); // 3.98 s
    EXPECT_FLOAT_EQ(node->getRotation(), 90.0f) << "still in the second back delay";
    frames(65); // 5 s: the backward half is rate out, t^(1/2) of the way back
    EXPECT_NEAR(node->getRotation(), 90.0f - 90.0f * std::sqrt(0.5f), 1e-3);
    frames(64);
    EXPECT_NEAR(node->getRotation(), 0.0f, 1e-4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionRecipesTest, GoesBackOnAnAbsoluteMoveStaysAtTheValue) {
    ActionInterval* e = MoveTo::create(1.0f, {10.0f, 0.0f});
    auto* whole = Sequence::createWithTwoActions(e, e->reverse());
    run(whole);
    frames(1 + 64);
    EXPECT_EQ(node->getPosition(), Vec2(10.0f, 0.0f));
    frames(32);
    EXPECT_EQ(node->getPosition(), Vec2(10.0f, 0.0f));
    frames(40);
    EXPECT_EQ(node->getPosition(), Vec2(10.0f, 0.0f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionRecipesTest, BezierPathSegmentsTakeTheirShareOfTheDuration) {
    // Three anchors (0,0) (40,0) (40,40), shares 0.25 and 0.75 of 4 s: 1 s, then 3 s.
    BezierConfig a{{40.0f, 0.0f}, {10.0f, 10.0f}, {30.0f, -10.0f}};
    BezierConfig b{{0.0f, 40.0f}, {10.0f, 0.0f}, {0.0f, 30.0f}};
    run(Sequence::createWithTwoActions(BezierBy::create(1.0f, a), BezierBy::create(3.0f, b)));
    frames(1 + 64);
    EXPECT_EQ(node->getPosition(), Vec2(40.0f, 0.0f));
    frames(96); // half-way through the second segment
    const Vec2 mid = BezierBy::pointAt(b, 0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 40.0f + mid.x);
    EXPECT_FLOAT_EQ(node->getPositionY(), mid.y);
    frames(96);
    EXPECT_EQ(node->getPosition(), Vec2(40.0f, 40.0f));
}

TEST_F(ActionRecipesTest, AudioActionPlaysAtOnceAndStopsAfterItsDuration) {
    auto* mid = Sequence::createWithTwoActions(mark("play"), DelayTime::create(0.75f));
    const std::uint64_t first = run(Sequence::createWithTwoActions(mid, mark("stopFunc")));
    frames(60);
    EXPECT_EQ(fired["play"], (std::vector<std::uint64_t>{first}));
    EXPECT_EQ(fired["stopFunc"], (std::vector<std::uint64_t>{first + 48}));
}

TEST_F(ActionRecipesTest, ScrollToTargetEasesOutAndReportsTheEnd) {
    // |target - current| / speed = 64 / 128 = 0.5 s.
    node->setPosition({0.0f, 100.0f});
    const std::uint64_t first = run(Sequence::createWithTwoActions(
        EaseOut::create(MoveTo::create(0.5f, {64.0f, 100.0f}), 3.0f), mark("didFinishScroll")));
    frames(1 + 4); // t = 1/8: eased to (1/8)^(1/3) = 1/2
    EXPECT_FLOAT_EQ(node->getPositionX(), 32.0f);
    frames(40);
    EXPECT_EQ(fired["didFinishScroll"], (std::vector<std::uint64_t>{first + 32}));
    EXPECT_EQ(node->getPosition(), Vec2(64.0f, 100.0f));
}

TEST_F(ActionRecipesTest, ScrollBarFadeWaitsThenFadesOut) {
    node->setOpacity(255);
    run(Sequence::createWithTwoActions(DelayTime::create(0.25f), FadeTo::create(0.125f, 0)));
    frames(1 + 15);
    EXPECT_EQ(node->getOpacity(), 255);
    frames(5); // 0.3125 s, half-way through the fade
    EXPECT_EQ(node->getOpacity(), 127);
    frames(4);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionRecipesTest, ForwardPageTurnOfOneSecondRotatesMovesAndIsRemoved) {
    const float w = director().getWinSize().width;
    Node* parent = keep(Node::create());
    Node* sprite = keep(Node::create());
    parent->addChild(sprite);
    sprite->setAnchorPoint({0.0f, 0.0f});
    sprite->setOpacity(180);
    sprite->setPosition({-0.15f * w, 0.0f});
    const float d = 1.0f;
    auto* turn = Sequence::createWithTwoActions(
        Spawn::create({Sequence::createWithTwoActions(DelayTime::create(0.1f * d),
                                                      RotateTo::create(0.3f * d, 30.0f)),
                       Sequence::createWithTwoActions(DelayTime::create(0.3f * d),
                                                      MoveTo::create(0.7f * d, {w, 0.0f})),
                       DelayTime::create(d)}),
        CallFunc::create([sprite] { sprite->removeFromParent(); }));
    sprite->runAction(turn);
    frames(1 + 6); // 0.094 s
    EXPECT_EQ(sprite->getRotation(), 0.0f);
    frames(1); // 0.109 s
    EXPECT_GT(sprite->getRotation(), 0.0f);
    frames(12); // 0.297 s
    EXPECT_EQ(sprite->getPositionX(), -0.15f * w);
    EXPECT_LT(sprite->getRotation(), 30.0f);
    frames(1); // 0.3125 s
    EXPECT_GT(sprite->getPositionX(), -0.15f * w);
    frames(5); // 0.391 s
    EXPECT_LT(sprite->getRotation(), 30.0f);
    frames(1); // 0.406 s
    EXPECT_EQ(sprite->getRotation(), 30.0f);
    frames(37); // 0.984 s
    EXPECT_LT(sprite->getPositionX(), w);
    EXPECT_EQ(sprite->getParent(), parent);
    frames(1); // 1.0 s
    EXPECT_EQ(sprite->getPosition(), Vec2(w, 0.0f));
    EXPECT_EQ(sprite->getParent(), nullptr);
}

TEST_F(ActionRecipesTest, BackwardPageTurnReturnsToItsStartAndStays) {
    const float w = director().getWinSize().width;
    node->setRotation(30.0f);
    node->setPosition({w, 0.0f});
    const float d = 0.5f;
    run(Spawn::createWithTwoActions(
        Sequence::createWithTwoActions(DelayTime::create(0.5f * d),
                                       RotateTo::create(0.2f * d, 0.0f)),
        Sequence::createWithTwoActions(DelayTime::create(0.15f * d),
                                       MoveTo::create(0.5f * d, {-0.15f * w, 0.0f}))));
    frames(1 + 15); // 0.234 s, before 0.5·d: rotation not started, move on its way
    EXPECT_EQ(node->getRotation(), 30.0f);
    EXPECT_LT(node->getPositionX(), w);
    frames(3); // 0.281 s: turning
    EXPECT_LT(node->getRotation(), 30.0f);
    EXPECT_GT(node->getRotation(), 0.0f);
    frames(5); // 0.359 s: past 0.7·d
    EXPECT_EQ(node->getRotation(), 0.0f);
    EXPECT_EQ(node->getPosition(), Vec2(-0.15f * w, 0.0f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

} // namespace
