// Script-driven graphic actions: values computed from their expressions at every run, the
// defaults of missing expressions, percentages of fades and scales, destinations replaced in the
// reused engine action, and the expression seam that evaluates nothing until scripts exist.

#include "tests/actions/TransformTestSupport.h"
#include "vorlen/actions/VLSGraphicAction.h"
#include "vorlen/actions/VLSVariableFadeAction.h"
#include "vorlen/actions/VLSVariableInstantFadeAction.h"
#include "vorlen/actions/VLSVariableInstantMoveAction.h"
#include "vorlen/actions/VLSVariableInstantScaleAction.h"
#include "vorlen/actions/VLSVariableMoveAction.h"
#include "vorlen/actions/VLSVariableRotationAction.h"
#include "vorlen/actions/VLSVariableScaleAction.h"
#include "vorlen/actions/VLSVariableSkewAction.h"

namespace {

using namespace transform_test;

class ScriptedActionTest : public TransformTest {
protected:
    static constexpr std::uint32_t kX = 20;
    static constexpr std::uint32_t kY = 21;

    // Expression ids as the file gives them (1-based); none for a missing expression.
    VLSCodeDictionary* withExpressions(VLSCodeDictionary* properties, bool x, bool y) {
        if (x)
            properties->setObjectForKey(num(static_cast<int>(kX + 1)), 601);
        if (y)
            properties->setObjectForKey(num(static_cast<int>(kY + 1)), 602);
        return properties;
    }
    template <typename T>
    Scripted<T>* scripted(std::uint32_t id, VLSCodeDictionary* properties) {
        properties->setObjectForKey(num(static_cast<int>(kTarget + 1)), 201);
        return place(new Scripted<T>(&m_numbers), id, properties);
    }
};

TEST_F(ScriptedActionTest, ScalesArePercentagesAndMissingFactorsDifferBetweenFamilies) {
    struct Case {
        bool interval;
        bool hasY;
        float scaleX;
        float scaleY;
    };
    const Case cases[] = {
        {true, true, 0.5f, 2.0f},
        {true, false, 0.5f, 1.0f}, // a missing factor of the interval variant is 1
        {false, true, 0.5f, 2.0f},
        {false, false, 0.5f, 0.0f}, // a missing factor of the instant variant is 0
    };
    expression(kX, 50.0);
    expression(kY, 200.0);
    std::uint32_t id = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.interval ? "interval" : "instant") +
                     (c.hasY ? " with y" : " without y"));
        node()->setScaleX(1.0f);
        node()->setScaleY(1.0f);
        VLSCodeDictionary* properties =
            withExpressions(dict({{206, real(0.5)}, {301, boolean(false)}}), true, c.hasY);
        VLSAction* action =
            c.interval ? static_cast<VLSAction*>(scripted<VLSVariableScaleAction>(id++, properties))
                       : scripted<VLSVariableInstantScaleAction>(id++, properties);
        startAndRun(action, 0.5f);
        EXPECT_FLOAT_EQ(node()->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(node()->getScaleY(), c.scaleY);
    }
}

// The result is a percentage of full opacity; beyond 0..100 % it is held to 0..255.
TEST_F(ScriptedActionTest, FadesTurnPercentagesIntoOpacities) {
    struct Case {
        double percent;
        std::uint32_t opacity;
    };
    const Case cases[] = {{100.0, 255}, {50.0, 127}, {0.0, 0}, {101.0, 255}, {-20.0, 0}};
    VLSResource* percent = expression(kX, 0.0);
    auto* fade =
        scripted<VLSVariableFadeAction>(5, withExpressions(dict({{206, real(0.25)}}), true, false));
    auto* instant =
        scripted<VLSVariableInstantFadeAction>(6, withExpressions(dict({}), true, false));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        m_numbers[percent] = c.percent;
        m_target->setRunningOpacity(33);
        startAndRun(fade, 0.25f);
        EXPECT_EQ(m_target->getRunningOpacity(), c.opacity) << "interval";
        m_target->setRunningOpacity(33);
        startAndRun(instant, 0.0f);
        EXPECT_EQ(m_target->getRunningOpacity(), c.opacity) << "instant";
    }
    EXPECT_EQ(VLSGraphicAction::opacityOfPercentage(std::numeric_limits<float>::quiet_NaN()), 0u);
}

TEST_F(ScriptedActionTest, EveryStartTakesTheExpressionsAnewInTheSameEngineAction) {
    VLSResource* x = expression(kX, 30.0);
    VLSResource* y = expression(kY, -10.0);
    auto* move = scripted<VLSVariableMoveAction>(
        5, withExpressions(dict({{206, real(0.5)}, {301, boolean(false)}}), true, true));
    startAndRun(move, 0.5f);
    EXPECT_FLOAT_EQ(node()->getPositionX(), 30.0f);
    EXPECT_FLOAT_EQ(node()->getPositionY(), -10.0f);
    engine::FiniteTimeAction* built = move->getCCAction();
    m_numbers[x] = 70.0;
    m_numbers[y] = 5.0;
    startAndRun(move, 0.25f);
    EXPECT_FLOAT_EQ(node()->getPositionX(), 50.0f) << "halfway from 30 to 70";
    seconds(0.25f);
    EXPECT_FLOAT_EQ(node()->getPositionX(), 70.0f);
    EXPECT_FLOAT_EQ(node()->getPositionY(), 5.0f);
    EXPECT_EQ(move->getCCAction(), built);

    // Relative variants take the value as their delta; a missing angle is 1 for skews.
    auto* turn = scripted<VLSVariableRotationAction>(
        6, withExpressions(dict({{206, real(0.5)}}), true, false));
    auto* skew =
        scripted<VLSVariableSkewAction>(7, withExpressions(dict({{206, real(0.5)}}), true, false));
    node()->setRotation(10.0f);
    startAndRun(turn, 0.5f);
    EXPECT_FLOAT_EQ(node()->getRotation(), 80.0f);
    startAndRun(skew, 0.5f);
    EXPECT_FLOAT_EQ(node()->getSkewX(), 70.0f);
    EXPECT_FLOAT_EQ(node()->getSkewY(), 1.0f);
}

TEST_F(ScriptedActionTest, GoingBackKeepsTheFileValue) {
    expression(kX, 40.0);
    auto* move = scripted<VLSVariableMoveAction>(
        5, withExpressions(dict({{206, real(0.5)}, {401, boolean(true)}, {501, str("10,0")}}), true,
                           false));
    startAndRun(move, 0.5f);
    EXPECT_FLOAT_EQ(node()->getPositionX(), 40.0f);
    seconds(0.5f);
    EXPECT_FLOAT_EQ(node()->getPositionX(), 30.0f) << "back by the file's 10, not by 40";
}

// Until script expressions exist no resource can be evaluated: an action made by the factory
// with an expression id uses the value of a missing expression.
TEST_F(ScriptedActionTest, UnevaluableExpressionsCountAsMissing) {
    expression(kX, 50.0);
    expression(kY, 60.0);
    node()->setPosition({3.0f, 4.0f});
    auto* instant = make<VLSVariableInstantMoveAction>(
        5, 2047, withExpressions(dict({{301, boolean(false)}}), true, true));
    ASSERT_NE(instant, nullptr);
    EXPECT_EQ(instant->getXExpressionNode(), m_symbol->getResource(kX));
    EXPECT_EQ(instant->getYExpressionId(), kY);
    startAndRun(instant, 0.0f);
    EXPECT_FLOAT_EQ(node()->getPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(node()->getPositionY(), 0.0f);
    auto* none = make<VLSVariableScaleAction>(6, 2043, dict({}));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getXExpressionNode(), nullptr);
    EXPECT_FLOAT_EQ(none->getCurrentTargetScale().x, 1.0f);
}

} // namespace
