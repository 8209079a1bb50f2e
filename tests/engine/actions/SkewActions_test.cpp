/*
 * Checks skewing to given angles and skewing by a delta. Unlike an absolute rotation, an absolute
 * skew interpolates the plain difference and does not look for a shorter way round.
 */
#include "engine/actions/SkewActions.h"
#include "tests/engine/ActionTestSupport.h"

using namespace action_test;

namespace {

class SkewActionsTest : public ActionTest {};

TEST_F(SkewActionsTest, SkewToIsLinearWithoutFoldingTheAngles) {
    RecordingNode* node = new RecordingNode();
    NodeHolder hold(node);
    node->setSkewX(350.0f);
    node->clearCalls();
    SkewTo* skew = SkewTo::create(1.0f, 10.0f, -40.0f);
    skew->startWithTarget(node);
    skew->update(0.5f);
    // 350 + (10 - 350) * 0.5 = 180. The shortest turn would have passed 360 instead.
    EXPECT_FLOAT_EQ(node->getSkewX(), 180.0f); // the long way, as given
    EXPECT_FLOAT_EQ(node->getSkewY(), -20.0f);
    skew->update(1.0f);
    EXPECT_EQ(node->getSkewX(), 10.0f);
    EXPECT_EQ(node->getSkewY(), -40.0f);
    EXPECT_EQ(node->calls, (std::vector<std::string>{"skewX", "skewY", "skewX", "skewY"}));
    EXPECT_EQ(skew->reverse(), nullptr);
}

TEST_F(SkewActionsTest, SkewByAddsTheDeltaAndItsReverseTakesItBack) {
    Node* node = keep(Node::create());
    node->setSkewX(5.0f);
    node->setSkewY(-5.0f);
    SkewBy* skew = SkewBy::create(1.0f, 20.0f, 10.0f);
    skew->startWithTarget(node);
    skew->update(1.0f);
    SkewBy* back = skew->reverse();
    ASSERT_NE(back, nullptr);
    back->startWithTarget(node);
    back->update(0.5f);
    // The forward run ended at (25, 5). Half of the reversed delta takes (10, 5) off again.
    EXPECT_FLOAT_EQ(node->getSkewX(), 15.0f);
    EXPECT_FLOAT_EQ(node->getSkewY(), 0.0f);
    back->update(1.0f);
    EXPECT_FLOAT_EQ(node->getSkewX(), 5.0f);
    EXPECT_FLOAT_EQ(node->getSkewY(), -5.0f);
}

} // namespace
