// Interval graphic actions on the engine's virtual clock: eased values per timing-mode family,
// relative against absolute runs, goes back with and without back delay, actions the engine
// cannot reverse, the running-action slot, fades, and codes read from the file form.

#include "tests/actions/TransformTestSupport.h"
#include "vorlen/actions/VLSFadeAction.h"
#include "vorlen/actions/VLSIntervalGraphicAction.h"
#include "vorlen/actions/VLSMoveAction.h"
#include "vorlen/actions/VLSRotationAction.h"
#include "vorlen/actions/VLSScaleAction.h"
#include "vorlen/actions/VLSSkewAction.h"

#include <functional>

namespace {

using namespace transform_test;

class IntervalActionTest : public TransformTest {};

TEST_F(IntervalActionTest, CodesAreReadAfterThoseOfTheBases) {
    auto* move = make<VLSMoveAction>(5, 2018,
                                     dict({{205, real(0.5)},
                                           {206, real(2.0)},
                                           {301, boolean(false)},
                                           {401, boolean(true)},
                                           {402, real(0.75)},
                                           {404, num(7)},
                                           {405, real(10.0)},
                                           {406, boolean(true)},
                                           {501, str("12,-3")}}));
    ASSERT_NE(move, nullptr);
    EXPECT_FALSE(move->isRelative());
    EXPECT_TRUE(move->getGoesBack());
    EXPECT_FLOAT_EQ(move->getBackDelay(), 0.75f);
    EXPECT_EQ(move->getTimingMode(), 7);
    EXPECT_FLOAT_EQ(move->getTimingRate(), 10.0f);
    EXPECT_TRUE(move->getFlag406());
    EXPECT_FLOAT_EQ(move->getValue().x, 12.0f);
    EXPECT_FLOAT_EQ(move->getValue().y, -3.0f);
    EXPECT_EQ(move->getActionType(), VLSAction::kActionTypeMove);
    EXPECT_EQ(move->getClassName(), "VLSMoveAction");
    // Forward 2 s, the back delay twice, backward 2 s.
    EXPECT_FLOAT_EQ(move->getEndTime(), 0.5f + 4.0f + 1.5f);

    auto* plain = make<VLSFadeAction>(6, 2017, dict({}));
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->isRelative());
    EXPECT_FALSE(plain->getGoesBack());
    EXPECT_EQ(plain->getTimingMode(), 0);
    EXPECT_EQ(plain->getValue(), 255u);
}

// A relative move by (100, 0) over 1 s under each family of timing modes, at a quarter and at
// half of its time; the expected values are the curves worked out by hand.
TEST_F(IntervalActionTest, EachTimingModeFamilyEasesTheMoveAsItsCurve) {
    struct Case {
        int mode;
        float rate;
        float atQuarter;
        float atHalf;
    };
    const Case cases[] = {
        {0, 0.0f, 25.0f, 50.0f},           // no ease
        {16, 2.0f, 25.0f, 50.0f},          // not a mode: no ease
        {1, 2.0f, 6.25f, 25.0f},           // t^2
        {2, 2.0f, 50.0f, 70.710678f},      // t^(1/2)
        {3, 2.0f, 12.5f, 50.0f},           // 0.5 (2t)^2, then the mirror
        {4, 0.0f, 0.552427f, 3.125f},      // 2^(10(t - 1))
        {5, 0.0f, 82.322330f, 96.875f},    // 1 - 2^(-10t)
        {7, 2.0f, -0.552427f, -1.5625f},   // elastic in, period 0.3
        {10, 0.0f, 2.734375f, 23.4375f},   // 1 - bounce(1 - t)
        {13, 0.0f, -6.413656f, -8.769750f} // t^2 ((s + 1) t - s), s = 1.70158
    };
    std::uint32_t id = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE("timing mode " + std::to_string(c.mode));
        node()->setPosition({0.0f, 0.0f});
        auto* move = make<VLSMoveAction>(
            id++, 2018,
            dict({{206, real(1.0)}, {404, num(c.mode)}, {405, real(c.rate)}, {501, str("100,0")}}));
        startAndRun(move, 0.25f);
        EXPECT_NEAR(node()->getPositionX(), c.atQuarter, 1e-3);
        seconds(0.25f);
        EXPECT_NEAR(node()->getPositionX(), c.atHalf, 1e-3);
        seconds(0.5f);
        EXPECT_NEAR(node()->getPositionX(), 100.0f, 1e-3);
        EXPECT_FALSE(move->isRunning());
    }
}

// Each kind run twice, relative and absolute: a relative action changes the node's value by the
// value at every run, an absolute one reaches the value and stays there.
TEST_F(IntervalActionTest, RelativeRunsAddUpWhileAbsoluteRunsReachTheValue) {
    using Getter = std::function<float(engine::Node*)>;
    struct Case {
        const char* what;
        int classCode;
        const char* value; // code 501 as a string, or empty for a float value
        float angle;
        bool relative;
        Getter get;
        float afterOne;
        float afterTwo;
    };
    const Getter x = [](engine::Node* n) { return n->getPositionX(); };
    const Getter rotation = [](engine::Node* n) { return n->getRotation(); };
    const Getter scaleY = [](engine::Node* n) { return n->getScaleY(); };
    const Getter skewX = [](engine::Node* n) { return n->getSkewX(); };
    const Case cases[] = {
        {"move by", 2018, "10,0", 0.0f, true, x, 10.0f, 20.0f},
        {"move to", 2018, "10,0", 0.0f, false, x, 10.0f, 10.0f},
        {"rotate by", 2019, "", 30.0f, true, rotation, 30.0f, 60.0f},
        {"rotate to", 2019, "", 30.0f, false, rotation, 30.0f, 30.0f},
        {"scale by", 2020, "1,3", 0.0f, true, scaleY, 3.0f, 9.0f},
        {"scale to", 2020, "1,3", 0.0f, false, scaleY, 3.0f, 3.0f},
        {"skew by", 2021, "5,0", 0.0f, true, skewX, 5.0f, 10.0f},
        {"skew to", 2021, "5,0", 0.0f, false, skewX, 5.0f, 5.0f},
    };
    std::uint32_t id = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VLSGraphicGroup* group = targetGroup(id + 8, "g");
        VLSCodeDictionary* properties =
            dict({{201, num(static_cast<int>(id + 8 + 1))},
                  {206, real(0.5)},
                  {301, boolean(c.relative)},
                  {501, c.value[0] ? static_cast<VLSObject*>(str(c.value)) : real(c.angle)}});
        auto* action = make<VLSIntervalGraphicAction>(id++, c.classCode, properties);
        startAndRun(action, 0.5f);
        EXPECT_NEAR(c.get(group->getNode()), c.afterOne, 1e-4);
        EXPECT_FALSE(action->isRunning());
        startAndRun(action, 0.5f);
        EXPECT_NEAR(c.get(group->getNode()), c.afterTwo, 1e-4);
    }
}

TEST_F(IntervalActionTest, GoesBackPlaysForwardWaitsTwiceTheBackDelayAndReturns) {
    auto* turn = make<VLSRotationAction>(
        5, 2019,
        dict({{206, real(2.0)}, {401, boolean(true)}, {402, real(1.0)}, {501, real(90.0)}}));
    const float expected[][2] = {{1.0f, 45.0f}, {2.0f, 90.0f}, {3.0f, 90.0f},
                                 {4.0f, 90.0f}, {5.0f, 45.0f}, {6.0f, 0.0f}};
    turn->trigger();
    frames(1);
    float clock = 0.0f;
    for (const auto& [time, angle] : expected) {
        seconds(time - clock);
        clock = time;
        EXPECT_NEAR(node()->getRotation(), angle, 1e-3) << "at " << time << " s";
        EXPECT_EQ(turn->isRunning(), time < 6.0f) << "at " << time << " s";
    }
}

// The way back is made of the engine's own (unpausable) reverses: pausing the action still
// holds it there, because the whole timeline is one pausable sequence.
TEST_F(IntervalActionTest, APauseInTheBackwardHalfHoldsTheNodeUntilResumed) {
    auto* move = make<VLSMoveAction>(5, 2018,
                                     dict({{206, real(1.0)},
                                           {401, boolean(true)},
                                           {402, real(0.5)},
                                           {404, num(1)},
                                           {405, real(1.0)},
                                           {501, str("40,0")}}));
    startAndRun(move, 2.5f);
    EXPECT_NEAR(node()->getPositionX(), 20.0f, 1e-3);
    move->pause();
    seconds(3.0f);
    EXPECT_NEAR(node()->getPositionX(), 20.0f, 1e-3);
    EXPECT_TRUE(move->isRunning());
    move->resume();
    seconds(0.5f);
    EXPECT_NEAR(node()->getPositionX(), 0.0f, 1e-3);
    EXPECT_FALSE(move->isRunning());
}

TEST_F(IntervalActionTest, GoesBackWithoutBackDelayTurnsStraightBack) {
    auto* turn = make<VLSRotationAction>(
        5, 2019,
        dict({{206, real(1.0)}, {401, boolean(true)}, {402, real(1e-9)}, {501, real(40.0)}}));
    startAndRun(turn, 1.0f);
    EXPECT_NEAR(node()->getRotation(), 40.0f, 1e-3);
    seconds(0.5f);
    EXPECT_NEAR(node()->getRotation(), 20.0f, 1e-3);
    seconds(0.5f);
    EXPECT_NEAR(node()->getRotation(), 0.0f, 1e-3);
    EXPECT_FALSE(turn->isRunning());
}

TEST_F(IntervalActionTest, AnAbsoluteMoveGoingBackStaysAtItsValueForTheBackwardHalf) {
    auto* move = make<VLSMoveAction>(
        5, 2018,
        dict({{206, real(1.0)}, {301, boolean(false)}, {401, boolean(true)}, {501, str("10,0")}}));
    startAndRun(move, 1.0f);
    EXPECT_NEAR(node()->getPositionX(), 10.0f, 1e-4);
    seconds(0.5f);
    EXPECT_NEAR(node()->getPositionX(), 10.0f, 1e-4);
    EXPECT_TRUE(move->isRunning());
    seconds(0.5f);
    EXPECT_NEAR(node()->getPositionX(), 10.0f, 1e-4);
    EXPECT_FALSE(move->isRunning());
}

// Absolute rotations, scales, skews and fades have no engine reverse: with goes back (and with
// or without an ease) they still reach their value, and end after their forward half.
TEST_F(IntervalActionTest, ActionsWithoutAReverseStillPlayTheirForwardHalf) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE("timing mode " + std::to_string(mode));
        node()->setRotation(0.0f);
        m_target->setRunningOpacity(255);
        auto* turn = make<VLSRotationAction>(5, 2019,
                                             dict({{206, real(1.0)},
                                                   {301, boolean(false)},
                                                   {401, boolean(true)},
                                                   {402, real(0.5)},
                                                   {404, num(mode)},
                                                   {405, real(2.0)},
                                                   {501, real(90.0)}}));
        auto* fade = make<VLSFadeAction>(
            6, 2017,
            dict({{206, real(1.0)}, {401, boolean(true)}, {404, num(mode)}, {501, num(0)}}));
        turn->trigger();
        fade->trigger();
        frames(1);
        seconds(1.0f);
        EXPECT_NEAR(node()->getRotation(), 90.0f, 1e-3);
        EXPECT_EQ(m_target->getRunningOpacity(), 0u);
        EXPECT_FALSE(turn->isRunning());
        EXPECT_FALSE(fade->isRunning());
    }
}

TEST_F(IntervalActionTest, ASecondMoveInterruptsTheFirstWhileAFadeKeepsRunning) {
    auto* first = make<VLSMoveAction>(5, 2018, dict({{206, real(2.0)}, {501, str("100,0")}}));
    auto* second = make<VLSMoveAction>(6, 2018, dict({{206, real(1.0)}, {501, str("0,50")}}));
    auto* fade = make<VLSFadeAction>(7, 2017, dict({{206, real(2.0)}, {501, num(0)}}));
    first->trigger();
    fade->trigger();
    frames(1);
    seconds(1.0f);
    EXPECT_NEAR(node()->getPositionX(), 50.0f, 1e-3);
    second->trigger();
    EXPECT_FALSE(first->isRunning());
    EXPECT_EQ(m_target->getRunningActionForType(VLSAction::kActionTypeMove), second);
    frames(1);
    seconds(1.0f);
    EXPECT_NEAR(node()->getPositionX(), 50.0f, 1e-3) << "the first move goes on";
    EXPECT_NEAR(node()->getPositionY(), 50.0f, 1e-3);
    EXPECT_FALSE(fade->isRunning());
    EXPECT_EQ(m_target->getRunningOpacity(), 0u) << "the fade was cut short";
}

TEST_F(IntervalActionTest, AMoveTriggeredAgainWhileItRunsRestartsAndStillReportsRunning) {
    // Taking its own slot must not leave the action marked stopped while its node moves.
    auto* move = make<VLSMoveAction>(5, 2018, dict({{206, real(1.0)}, {501, str("100,0")}}));
    move->trigger();
    frames(1);
    seconds(0.5f);
    move->trigger();
    EXPECT_TRUE(move->isRunning());
    EXPECT_EQ(m_target->getRunningActionForType(VLSAction::kActionTypeMove), move);
    frames(1);
    seconds(1.0f);
    EXPECT_FALSE(move->isRunning());
    EXPECT_EQ(m_target->getRunningActionForType(VLSAction::kActionTypeMove), nullptr);
}

TEST_F(IntervalActionTest, AFadeTakesTheGroupsRunningOpacityToItsValue) {
    m_target->setRunningOpacity(200);
    auto* fade = make<VLSFadeAction>(5, 2017, dict({{206, real(1.0)}, {501, num(100)}}));
    startAndRun(fade, 0.5f);
    EXPECT_EQ(m_target->getRunningOpacity(), 150u);
    seconds(0.5f);
    EXPECT_EQ(m_target->getRunningOpacity(), 100u);
    // A fade whose target is no group has nothing to fade: its engine action is the stop call.
    place(new VLSGraphic(nullptr), 9, dict({}));
    auto* lost = make<VLSFadeAction>(6, 2017, dict({{201, num(10)}, {206, real(1.0)}}));
    EXPECT_EQ(lost->getGraphicCCAction(), nullptr);
    ASSERT_NE(lost->getCCAction(), nullptr);
    EXPECT_EQ(lost->getMidCCAction(), nullptr);
    EXPECT_FLOAT_EQ(lost->getCCAction()->getDuration(), 0.0f);
}

TEST_F(IntervalActionTest, TheGraphicEngineActionIsMadeOnceAndReusedByEveryRun) {
    auto* move = make<VLSMoveAction>(5, 2018, dict({{206, real(0.25)}, {501, str("4,0")}}));
    engine::FiniteTimeAction* graphic = move->getGraphicCCAction();
    startAndRun(move, 0.25f);
    move->resetCCAction();
    EXPECT_EQ(move->getGraphicCCAction(), graphic);
    EXPECT_NE(move->getCCAction(), nullptr);
    startAndRun(move, 0.25f);
    EXPECT_NEAR(node()->getPositionX(), 8.0f, 1e-4);
    // Graphic actions ignore notifications, even those they list.
    auto* listening = make<VLSMoveAction>(
        6, 2018, dict({{206, real(0.25)}, {207, arr({str("go")})}, {501, str("1,0")}}));
    listening->notify("go");
    EXPECT_FALSE(listening->isRunning());
}

} // namespace
