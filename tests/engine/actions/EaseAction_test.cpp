/*
 * Checks the actions that wrap another interval action and bend its progress. An ease takes the
 * duration of its inner action, starts and stops it along with itself, and hands it the curve's
 * value in place of t. Moves along one axis make that value readable as a position. Further tests
 * cover the factory, the null results, the reverses, and a real run to its end.
 */
#include "engine/actions/EaseAction.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "tests/engine/ActionTestSupport.h"

#include <cmath>

using namespace action_test;

namespace {

class EaseActionTest : public ActionTest {};

TEST_F(EaseActionTest, EasePassesTheCurveOfTheProgressToItsInnerAction) {
    Node* node = keep(Node::create());
    MoveBy* move = MoveBy::create(2.0f, {100.0f, 0.0f});
    // Rate 2 turns progress 0.5 into 0.5² = 0.25, hence x = 25 of 100.
    EaseAction* ease = EaseIn::create(move, 2.0f);
    ASSERT_NE(ease, nullptr);
    EXPECT_FLOAT_EQ(ease->getDuration(), 2.0f);
    EXPECT_EQ(ease->getInnerAction(), move);
    ease->startWithTarget(node);
    EXPECT_EQ(move->getTarget(), node);
    ease->update(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25.0f);
    ease->stop();
    EXPECT_EQ(move->getTarget(), nullptr) << "stopping the ease stops its inner action";
}

// The parameter is the rate for the Rate curves and the period for the Elastic ones; the others
// are given 0.
struct CurveCase {
    EaseCurve curve;
    float parameter;
};

TEST_F(EaseActionTest, EveryCurveHasItsOwnClassAndDrivesTheInnerActionByTheFormula) {
    const CurveCase cases[] = {
        {EaseCurve::RateIn, 3.0f},       {EaseCurve::RateOut, 3.0f},
        {EaseCurve::RateInOut, 3.0f},    {EaseCurve::ExponentialIn, 0.0f},
        {EaseCurve::ExponentialOut, 0},  {EaseCurve::ExponentialInOut, 0},
        {EaseCurve::ElasticIn, 0.3f},    {EaseCurve::ElasticOut, 0.45f},
        {EaseCurve::ElasticInOut, 0.6f}, {EaseCurve::BounceIn, 0},
        {EaseCurve::BounceOut, 0},       {EaseCurve::BounceInOut, 0},
        {EaseCurve::BackIn, 0},          {EaseCurve::BackOut, 0},
        {EaseCurve::BackInOut, 0},
    };
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.curve));
        Node* node = Node::create();
        EaseAction* ease =
            EaseAction::create(c.curve, MoveBy::create(1.0f, {1000.0f, 0.0f}), c.parameter);
        ASSERT_NE(ease, nullptr);
        EXPECT_EQ(ease->getCurve(), c.curve);
        ease->startWithTarget(node);
        for (float t : {0.2f, 0.5f, 0.7f}) {
            ease->update(t);
            // The expected value comes from Ease::apply itself, so this loop proves the wiring of
            // class, curve and parameter, not the formulas. Those have their own known values in
            // Ease_test.cpp.
            const float f = static_cast<float>(Ease::apply(c.curve, t, c.parameter));
            EXPECT_FLOAT_EQ(node->getPositionX(), 1000.0f * f);
        }
    }
    // The factory answers the class of the curve.
    EXPECT_NE(dynamic_cast<EaseBounceOut*>(
                  EaseAction::create(EaseCurve::BounceOut, MoveBy::create(1.0f, {}), 0.0f)),
              nullptr);
    // The cast is needed because getCurve() would answer the same for an object of a more general
    // class.
    EXPECT_NE(dynamic_cast<EaseInOut*>(
                  EaseAction::create(EaseCurve::RateInOut, MoveBy::create(1.0f, {}), 2.0f)),
              nullptr);
}

TEST_F(EaseActionTest, EaseWithNothingToWrapOrNoCurveIsNone) {
    EXPECT_EQ(EaseIn::create(nullptr, 2.0f), nullptr);
    EXPECT_EQ(EaseBounceIn::create(nullptr), nullptr);
    EXPECT_EQ(EaseAction::create(EaseCurve::BackIn, nullptr, 0.0f), nullptr);
    // None is a linear curve for Ease::apply, but has no action class, so the factory gives null
    // even with a valid inner action.
    EXPECT_EQ(EaseAction::create(EaseCurve::None, MoveBy::create(1.0f, {}), 0.0f), nullptr);
}

TEST_F(EaseActionTest, ElasticDefaultPeriodIsPointThree) {
    // The period is left out here, so the value read back is the default argument.
    EaseAction* ease = EaseElasticOut::create(MoveBy::create(1.0f, {}));
    ASSERT_NE(ease, nullptr);
    EXPECT_FLOAT_EQ(ease->getParameter(), 0.3f);
    EXPECT_FLOAT_EQ(EaseElasticIn::create(MoveBy::create(1.0f, {}), 0.6f)->getParameter(), 0.6f);
}

TEST_F(EaseActionTest, ReverseMirrorsTheCurveAroundTheReversedInnerAction) {
    EaseAction* forward = EaseExponentialIn::create(MoveBy::create(1.0f, {64.0f, 0.0f}));
    EaseAction* back = forward->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getCurve(), EaseCurve::ExponentialOut);
    // The way back retraces the way out: position(back, t) = position(forward, 1 − t).
    Node* a = keep(Node::create());
    Node* b = keep(Node::create());
    forward->startWithTarget(a);
    // The reversed move goes by -64, so its node must begin where the forward move ends.
    b->setPosition({64.0f, 0.0f});
    back->startWithTarget(b);
    for (float t : {0.1f, 0.4f, 0.9f}) {
        forward->update(1.0f - t);
        back->update(t);
        EXPECT_NEAR(b->getPositionX(), a->getPositionX(), 1e-3) << t;
    }
    // Rate family: in becomes out with the same rate; elastic keeps its period.
    EaseAction* rate = EaseIn::create(MoveBy::create(1.0f, {}), 2.5f)->reverse();
    ASSERT_NE(rate, nullptr);
    // RateOut is t^(1/rate), which is not the time mirror of t^rate. Only the curve and the
    // parameter are compared here, not the positions.
    EXPECT_EQ(rate->getCurve(), EaseCurve::RateOut);
    EXPECT_FLOAT_EQ(rate->getParameter(), 2.5f);
    EaseAction* elastic = EaseElasticInOut::create(MoveBy::create(1.0f, {}), 0.45f)->reverse();
    ASSERT_NE(elastic, nullptr);
    // An in-out curve is its own mirror, so the reverse keeps the curve and only the inner action
    // turns round.
    EXPECT_EQ(elastic->getCurve(), EaseCurve::ElasticInOut);
    EXPECT_FLOAT_EQ(elastic->getParameter(), 0.45f);
}

TEST_F(EaseActionTest, EaseOfAnActionWithoutReverseHasNoReverse) {
    // ScaleTo and RotateTo have no reverse of their own, and the ease passes that null on instead
    // of wrapping it.
    EXPECT_EQ(EaseOut::create(ScaleTo::create(1.0f, 2.0f), 2.0f)->reverse(), nullptr);
    EXPECT_EQ(EaseBackIn::create(RotateTo::create(1.0f, 90.0f))->reverse(), nullptr);
}

TEST_F(EaseActionTest, EasedMoveRunsItsDurationAndLandsOnTheEnd) {
    Node* node = keep(Node::create());
    // The final comparison is exact, so the elastic curve must give exactly 1 at the end; a tiny
    // remainder would miss 0.7 or -0.9.
    node->runAction(EaseElasticOut::create(MoveTo::create(0.5f, {0.7f, -0.9f})));
    frames(1);
    EXPECT_EQ(node->getPosition(), Vec2(0.0f, 0.0f));
    // The first frame only starts the clock at progress 0. With steps of 1/64 s, 31 more reach
    // 31/64 s, one short of the 0.5 s duration, so the action is still running.
    frames(31);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), Vec2(0.7f, -0.9f));
}

TEST_F(EaseActionTest, EaseOverASequenceDrivesBothParts) {
    Node* node = keep(Node::create());
    auto* seq = Sequence::createWithTwoActions(MoveBy::create(1.0f, {10.0f, 0.0f}),
                                               MoveBy::create(1.0f, {0.0f, 10.0f}));
    EaseAction* ease = EaseInOut::create(seq, 2.0f);
    ASSERT_NE(ease, nullptr);
    EXPECT_FLOAT_EQ(ease->getDuration(), 2.0f);
    ease->startWithTarget(node);
    // The parts meet at 0.5 of the whole, so 0.125 of the sequence is 0.25 of the first move: x =
    // 2.5.
    ease->update(0.25f); // f = 0.5·0.5² = 0.125 → first part at 0.25
    EXPECT_FLOAT_EQ(node->getPositionX(), 2.5f);
    // Jumps from inside the first part straight to the end. The sequence must complete the first
    // move before it runs the second, or x would stay at 2.5.
    ease->update(1.0f);
    EXPECT_EQ(node->getPosition(), Vec2(10.0f, 10.0f));
}

} // namespace
