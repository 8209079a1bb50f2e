// Instant graphic actions: each kind absolute and relative on the first engine step after the
// start, the content scale of instant moves, fades with and without a target, visibility.

#include "engine/scene/Director.h"
#include "tests/actions/TransformTestSupport.h"
#include "vorlen/actions/VLSInstantFadeAction.h"
#include "vorlen/actions/VLSInstantGraphicAction.h"
#include "vorlen/actions/VLSInstantMoveAction.h"
#include "vorlen/actions/VLSVisibilityAction.h"

#include <functional>

namespace {

using namespace transform_test;

// Starts from a pose where no value is zero, so that setting and adding never give the same
// result: a move by (10, 20) must end at (15, 25) and a move to it at (10, 20).
class InstantActionTest : public TransformTest {
protected:
    // The node at position (5, 5), rotation 10, scale 1, skew (2, 2).
    void resetNode() {
        node()->setPosition({5.0f, 5.0f});
        node()->setRotation(10.0f);
        node()->setScaleX(1.0f);
        node()->setScaleY(1.0f);
        node()->setSkewX(2.0f);
        node()->setSkewY(2.0f);
    }
};

// Runs one table over four class codes. Each case reads its value back as a pair through its own
// getter, so moves, rotations, scales and skews share the same checks before and after the step.
TEST_F(InstantActionTest, EachKindSetsOrAddsItsValueOnTheFirstStep) {
    using Getter = std::function<engine::Vec2(engine::Node*)>;
    const Getter position = [](engine::Node* n) { return n->getPosition(); };
    // Both rotation axes are read, so a rotation that reached only one of them would fail on the y
    // comparison.
    const Getter rotation = [](engine::Node* n) {
        return engine::Vec2(n->getRotationX(), n->getRotationY());
    };
    const Getter scale = [](engine::Node* n) {
        return engine::Vec2(n->getScaleX(), n->getScaleY());
    };
    const Getter skew = [](engine::Node* n) { return engine::Vec2(n->getSkewX(), n->getSkewY()); };
    struct Case {
        const char* what;
        int classCode;
        bool relative;
        VLSObject* value;
        Getter get;
        engine::Vec2 expected;
    };
    const Case cases[] = {
        {"move to", 2012, false, str("10,20"), position, {10.0f, 20.0f}},
        {"move by", 2012, true, str("10,20"), position, {15.0f, 25.0f}},
        {"rotate to", 2013, false, real(30.0), rotation, {30.0f, 30.0f}},
        {"rotate by", 2013, true, real(30.0), rotation, {40.0f, 40.0f}},
        {"scale to", 2014, false, str("0.5,0.5"), scale, {0.5f, 0.5f}},
        // Relative scales add: 1 + 0.5, not 1 × 0.5.
        {"scale by", 2014, true, str("0.5,0.5"), scale, {1.5f, 1.5f}},
        {"skew to", 2015, false, str("3,4"), skew, {3.0f, 4.0f}},
        {"skew by", 2015, true, str("3,4"), skew, {5.0f, 6.0f}},
    };
    std::uint32_t id = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one node. Without the reset, "move by" would start at the (10, 20) left
        // by "move to" and end at (20, 40) instead of (15, 25).
        resetNode();
        const engine::Vec2 before = c.get(node());
        auto* action = make<VLSInstantGraphicAction>(
            id++, c.classCode, dict({{301, boolean(c.relative)}, {501, c.value}}));
        // Triggering only marks the action as running; the node takes the value on the next engine
        // step, and that same step also ends the action.
        action->trigger();
        EXPECT_TRUE(action->isRunning());
        EXPECT_FLOAT_EQ(c.get(node()).x, before.x) << "nothing changes before an engine step";
        frames(1);
        EXPECT_FLOAT_EQ(c.get(node()).x, c.expected.x);
        EXPECT_FLOAT_EQ(c.get(node()).y, c.expected.y);
        EXPECT_FALSE(action->isRunning());
    }
}

// With a content scale of 2 the position scale is 1 / 2, so the value (10, 20) counts as (5, 10)
// for absolute and relative moves alike.
TEST_F(InstantActionTest, InstantMovesScalePositionsByTheReciprocalContentScale) {
    engine::Director::shared().setContentScaleFactor(2.0f);
    // The start at (1, 1) tells the two kinds apart: an absolute move ends at (5, 10), a relative
    // one would end at (6, 11).
    node()->setPosition({1.0f, 1.0f});
    auto* to =
        make<VLSInstantMoveAction>(5, 2012, dict({{301, boolean(false)}, {501, str("10,20")}}));
    // Code 301 is left out, which makes the move relative.
    auto* by = make<VLSInstantMoveAction>(6, 2012, dict({{501, str("10,20")}}));
    startAndRun(to, 0.0f);
    EXPECT_FLOAT_EQ(to->getPositionScale(), 0.5f);
    EXPECT_FLOAT_EQ(node()->getPositionX(), 5.0f);
    EXPECT_FLOAT_EQ(node()->getPositionY(), 10.0f);
    // Continues from where the absolute move left the node: 5 + 10 * 0.5 = 10 and 10 + 20 * 0.5 =
    // 20.
    startAndRun(by, 0.0f);
    EXPECT_FLOAT_EQ(node()->getPositionX(), 10.0f);
    EXPECT_FLOAT_EQ(node()->getPositionY(), 20.0f);
}

TEST_F(InstantActionTest, AFadeSetsTheRunningOpacityAndPassesItDown) {
    auto* fade = make<VLSInstantFadeAction>(5, 2011, dict({{501, num(100)}}));
    startAndRun(fade, 0.0f);
    EXPECT_EQ(m_target->getRunningOpacity(), 100u);
    EXPECT_EQ(m_target->getAccOpacity(), 100u) << "passed down by updateAccOpacity";
    // Without a target (an id with nothing behind it) the fade does nothing and stops.
    auto* lost = make<VLSInstantFadeAction>(6, 2011, dict({{201, num(30)}, {501, num(7)}}));
    // Called directly, without a trigger or an engine step, so the body itself has to cope with
    // the null target. The opacity staying at 100 shows that it does not fall back to the
    // fixture's graphic.
    lost->instantAction();
    EXPECT_EQ(lost->getTargetGraphic(), nullptr);
    EXPECT_EQ(m_target->getRunningOpacity(), 100u);
}

// The order matters: hiding comes first so that showing has something to change, and the last
// action then starts from a visible node. The running flag of the graphic and the visible flag of
// the node must change together.
TEST_F(InstantActionTest, VisibilityShowsHidesOrLeavesItToTheExpression) {
    auto* hide = make<VLSVisibilityAction>(5, 2016, dict({{501, boolean(false)}}));
    // An action without any codes shows its target.
    auto* show = make<VLSVisibilityAction>(6, 2016, dict({}));
    auto* byExpression =
        make<VLSVisibilityAction>(7, 2016, dict({{501, boolean(false)}, {502, boolean(true)}}));
    startAndRun(hide, 0.0f);
    EXPECT_FALSE(m_target->isRunningVisible());
    EXPECT_FALSE(node()->isVisible());
    startAndRun(show, 0.0f);
    EXPECT_TRUE(m_target->isRunningVisible());
    EXPECT_TRUE(node()->isVisible());
    // The group has no visibility expression: the visible flag of the action is not used.
    startAndRun(byExpression, 0.0f);
    // Code 501 is false here, so the node would be hidden by now if the action had used its own
    // flag.
    EXPECT_TRUE(node()->isVisible());
    EXPECT_FALSE(byExpression->isRunning());
}

// The table is more exact than the test's name: fades and visibility count as graphic too, while
// skews do not, although they change the node's transform.
TEST_F(InstantActionTest, EveryClassReportsItsKindAndOnlyTransformKindsCountAsGraphic) {
    struct Case {
        int classCode;
        unsigned kind;
        bool graphic;
    };
    const Case cases[] = {{2011, VLSAction::kActionTypeFade, true},
                          {2012, VLSAction::kActionTypeMove, true},
                          {2013, VLSAction::kActionTypeRotation, true},
                          {2014, VLSAction::kActionTypeScale, true},
                          {2015, VLSAction::kActionTypeSkew, false},
                          {2016, VLSAction::kActionTypeVisibility, true},
                          {2024, VLSAction::kActionTypeAnimate, false},
                          {2006, VLSAction::kActionTypeGeneral, false}};
    std::uint32_t id = 5;
    for (const Case& c : cases) {
        // Made through the common base, since the class code alone picks the class and the table
        // mixes graphic actions with others.
        auto* action = make<VLSAction>(id++, c.classCode, dict({}));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->getActionType(), c.kind) << c.classCode;
        EXPECT_EQ(VLSGraphicAction::isGraphicAction(action), c.graphic) << c.classCode;
    }
}

} // namespace
