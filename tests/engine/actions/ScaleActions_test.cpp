/*
 * Checks scaling to given values and scaling by factors, with X and Y handled separately. The
 * scale a node has when the action starts is the base of the run, so a relative scale that is run
 * again builds on the result of the last run.
 */
#include "engine/actions/ScaleActions.h"
#include "tests/engine/ActionTestSupport.h"

using namespace action_test;

namespace {

class ScaleActionsTest : public ActionTest {};

TEST_F(ScaleActionsTest, ScaleToSetsXAndYThroughTheirOwnSetters) {
    RecordingNode* node = new RecordingNode();
    NodeHolder hold(node);
    node->setScaleX(1.0f);
    node->setScaleY(2.0f);
    node->clearCalls();
    ScaleTo* scale = ScaleTo::create(1.0f, 3.0f, 0.0f);
    scale->startWithTarget(node);
    scale->update(0.25f);
    // X goes from 1 to 3 and Y from 2 to 0, so at a quarter both pass 1.5.
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.5f);
    scale->update(1.0f);
    EXPECT_EQ(node->getScaleX(), 3.0f);
    EXPECT_EQ(node->getScaleY(), 0.0f);
    EXPECT_EQ(node->calls, (std::vector<std::string>{"scaleX", "scaleY", "scaleX", "scaleY"}));
    EXPECT_EQ(scale->reverse(), nullptr);
}

TEST_F(ScaleActionsTest, ScaleByMultipliesTheFactorsAtEachStart) {
    Node* node = keep(Node::create());
    node->setScaleX(2.0f);
    node->setScaleY(0.5f);
    ScaleBy* scale = keep(ScaleBy::create(0.25f, 3.0f, 4.0f));
    node->runAction(scale);
    frames(20);
    EXPECT_FLOAT_EQ(node->getScaleX(), 6.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 2.0f);
    // New factors apply from the next start, relative to the scale reached.
    scale->setFactors(0.5f, 0.5f);
    node->runAction(scale);
    frames(20);
    EXPECT_FLOAT_EQ(node->getScaleX(), 3.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.0f);
}

TEST_F(ScaleActionsTest, ReverseOfScaleByUndoesItAndAZeroFactorHasNoReverse) {
    ScaleBy* back = ScaleBy::create(1.0f, 4.0f, 0.5f)->reverse();
    ASSERT_NE(back, nullptr);
    // The reverse uses reciprocals, 1/4 and 1/0.5, where a move would negate its delta.
    EXPECT_FLOAT_EQ(back->getFactorX(), 0.25f);
    EXPECT_FLOAT_EQ(back->getFactorY(), 2.0f);
    // 1/0 would scale the node to infinity.
    EXPECT_EQ(ScaleBy::create(1.0f, 0.0f, 1.0f)->reverse(), nullptr);
    EXPECT_EQ(ScaleBy::create(1.0f, 1.0f, 0.0f)->reverse(), nullptr);
}

TEST_F(ScaleActionsTest, ZeroLengthScaleByOneIsANoOpThatFinishesAtOnce) {
    Node* node = keep(Node::create());
    node->setScaleX(1.25f);
    node->setScaleY(0.75f);
    // With no duration the first step already goes to the end. Multiplying by 1 leaves both values
    // exact, so they are compared without tolerance.
    node->runAction(ScaleBy::create(0.0f, 1.0f, 1.0f));
    frames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getScaleX(), 1.25f);
    EXPECT_EQ(node->getScaleY(), 0.75f);
}

} // namespace
