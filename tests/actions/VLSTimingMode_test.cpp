// Timing modes: each mode's pausable ease, its parameter, and the node values it gives at chosen
// times, against values worked out by hand from the curves' equations.

#include "engine/actions/EaseAction.h"
#include "engine/actions/MoveActions.h"
#include "tests/engine/ActionTestSupport.h"
#include "vorlen/actions/VLSCCSequence.h"
#include "vorlen/actions/VLSPausableAction.h"
#include "vorlen/actions/VLSTimingMode.h"

namespace {

using namespace action_test;
using vorlen::VLSCCSequence;
using vorlen::VLSPausableAction;
using vorlen::VLSTimingMode;

// The fixture's helper and the sequence test both rely on one frame count: the first frame after
// runAction starts the action at time 0, and a later frame adds 1/64 s.
class TimingMode : public ActionTest {
protected:
    // Runs the action on a node at the origin and returns its position after `seconds`.
    Vec2 positionAfter(ActionInterval* action, float seconds) {
        NodeHolder n(new RecordingNode());
        n.node->runAction(action);
        // One frame starts the action and the rest advance it, so 0.25 s takes 1 + 16 = 17 frames.
        // The cast drops a fraction of a frame, so pass times that are multiples of 1/64 s.
        frames(1 + static_cast<int>(seconds * 64.0f));
        return n.node->getPosition();
    }
};

TEST_F(TimingMode, EveryListedModeWrapsInThePausableEaseOfItsCurve) {
    for (int mode = 1; mode < VLSTimingMode::kModeCount; ++mode) {
        ActionInterval* move = MoveBy::create(1.0f, Vec2(1.0f, 0.0f));
        auto* ease = dynamic_cast<EaseAction*>(VLSTimingMode::attachTimingMode(move, mode, 2.0f));
        ASSERT_NE(ease, nullptr) << "mode " << mode;
        // The mode number is itself the EaseCurve value, so reordering that enum would break this
        // cast.
        EXPECT_EQ(ease->getCurve(), static_cast<EaseCurve>(mode)) << "mode " << mode;
        EXPECT_EQ(ease->getInnerAction(), move) << "mode " << mode;
        EXPECT_NE(VLSPausableAction::asPausable(ease), nullptr) << "mode " << mode;
    }
}

TEST_F(TimingMode, UnlistedModesLeaveTheActionUnwrapped) {
    ActionInterval* move = MoveBy::create(1.0f, Vec2(1.0f, 0.0f));
    // 16 is just past the last mode the curve table below uses; 0 and -1 check the lower side.
    // Getting the same pointer back shows that no wrapper was made.
    for (int mode : {0, 16, -1, 1000})
        EXPECT_EQ(VLSTimingMode::attachTimingMode(move, mode, 2.0f), move) << "mode " << mode;
    EXPECT_EQ(VLSTimingMode::attachTimingMode(nullptr, 1, 2.0f), nullptr);
}

// Modes 1 and 3 take the rate as it is, while elastic modes 7 to 9 turn it into a period. The
// expected periods lie on a line: 0.3 at rate 2, 0.45 at 6 and 0.6 at 10, or 0.0375 more per unit
// of rate.
TEST_F(TimingMode, RateAndElasticPeriodComeFromTheTimingRate) {
    struct Case {
        int mode;
        float rate;
        float parameter;
    } cases[] = {
        {1, 3.0f, 3.0f}, {3, 0.5f, 0.5f}, {7, 6.0f, 0.45f}, {8, 10.0f, 0.6f}, {9, 6.0f, 0.45f},
    };
    for (const Case& c : cases) {
        auto* ease = dynamic_cast<EaseAction*>(
            VLSTimingMode::attachTimingMode(MoveBy::create(1.0f, Vec2()), c.mode, c.rate));
        ASSERT_NE(ease, nullptr) << "mode " << c.mode;
        EXPECT_FLOAT_EQ(ease->getParameter(), c.parameter) << "mode " << c.mode;
    }
    EXPECT_EQ(VLSTimingMode::elasticPeriod(2.0f), 0.3f);
    EXPECT_EQ(VLSTimingMode::elasticPeriod(10.0f), 0.6f);
}

TEST_F(TimingMode, NodeValuesAtChosenTimesMatchTheCurves) {
    // A move by 1000 over 1 s; x = 1000 · f(t).
    struct Case {
        int mode;
        float rate;
        float t;
        // May leave the range 0 to 1000: mode 13 at t = 0.5 gives 0.125·(1 − s), which is −0.0877
        // for s = 1.70158, and mode 15 passes both ends.
        float x;
    } cases[] = {
        {1, 2.0f, 0.25f, 62.5f},       // t²
        {2, 2.0f, 0.25f, 500.0f},      // √t
        {3, 2.0f, 0.25f, 125.0f},      // 0.5·(2t)²
        {3, 2.0f, 0.75f, 875.0f},      // 1 − 0.5·(2 − 2t)²
        {4, 2.0f, 0.5f, 31.25f},       // 2^−5
        {5, 2.0f, 0.5f, 968.75f},      // 1 − 2^−5
        {6, 2.0f, 0.25f, 15.625f},     // 0.5·2^−5
        {6, 2.0f, 0.75f, 984.375f},    // 0.5·(2 − 2^−5)
        {7, 10.0f, 0.5f, 15.625f},     // −2^−5·sin(−390°), period 0.6
        {8, 2.0f, 0.25f, 911.6117f},   // 1 + 2^−2.5·sin(210°), period 0.3
        {9, 10.0f, 0.25f, 7.8125f},    // period 0.6: −0.5·2^−5·sin(−390°)
        {9, 10.0f, 0.75f, 992.1875f},  // 0.5·2^−5·sin(210°) + 1
        {10, 2.0f, 0.25f, 27.34375f},  // 1 − b(0.75)
        {11, 2.0f, 0.5f, 765.625f},    // b(0.5) = 7.5625·(0.5 − 1.5/2.75)² + 0.75
        {12, 2.0f, 0.25f, 117.1875f},  // 0.5·(1 − b(0.5))
        {12, 2.0f, 0.75f, 882.8125f},  // 0.5·b(0.5) + 0.5
        {13, 2.0f, 0.5f, -87.6975f},   // t²((s + 1)t − s)
        {14, 2.0f, 0.25f, 817.40969f}, // u²((s + 1)u + s) + 1, u = −0.75
        {15, 2.0f, 0.25f, -99.68184f}, // s' = 1.525·s
        {15, 2.0f, 0.75f, 1099.68184f},
    };
    for (const Case& c : cases) {
        ActionInterval* eased = VLSTimingMode::attachTimingMode(
            MoveBy::create(1.0f, Vec2(1000.0f, 0.0f)), c.mode, c.rate);
        const Vec2 p = positionAfter(eased, c.t);
        // The tolerance is 2e-3 on a distance of 1000, so the curve itself must be right to about
        // two millionths.
        EXPECT_NEAR(p.x, c.x, 2e-3) << "mode " << c.mode << " t " << c.t;
    }
}

TEST_F(TimingMode, EaseOnASequenceSplitsTheEasedProgressAcrossItsPartsAndPausesThem) {
    auto* sequence = VLSCCSequence::create(MoveBy::create(0.5f, Vec2(1000.0f, 0.0f)),
                                           MoveBy::create(0.5f, Vec2(0.0f, 1000.0f)), nullptr);
    ActionInterval* eased = keep(VLSTimingMode::attachTimingMode(sequence, 1, 2.0f));
    NodeHolder n(new RecordingNode());
    n.node->runAction(eased);
    frames(1 + 32); // t = 0.5: eased 0.25, half of the first part
    EXPECT_FLOAT_EQ(n.node->getPosition().x, 500.0f);
    EXPECT_FLOAT_EQ(n.node->getPosition().y, 0.0f);

    VLSPausableAction::pauseAction(eased);
    // Pausing the outer ease has to reach the sequence it wraps.
    EXPECT_TRUE(sequence->isPaused());
    // Counted as running time, these 50 frames would bring the action to 82/64 s, past its end.
    // The values checked after the resume therefore hold only if paused frames add nothing.
    frames(50);
    VLSPausableAction::resumeAction(eased);
    EXPECT_FALSE(sequence->isPaused());
    // 32 + 16 frames make 0.75 s, and 0.75² = 0.5625. The first part uses 0.5 of that; the
    // remaining 0.0625 is an eighth of the second part's 0.5, so y = 125.
    frames(16); // t = 0.75: eased 0.5625, an eighth into the second part
    EXPECT_FLOAT_EQ(n.node->getPosition().x, 1000.0f);
    EXPECT_FLOAT_EQ(n.node->getPosition().y, 125.0f);
}

} // namespace
