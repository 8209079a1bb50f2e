/*
 * Checks tinting to a color and tinting by signed amounts per channel, with results held as bytes.
 */
#include "engine/actions/TintActions.h"
#include "tests/engine/ActionTestSupport.h"

using namespace action_test;

namespace {

class TintActionsTest : public ActionTest {};

TEST_F(TintActionsTest, TintToMovesEachChannelFromItsStartValue) {
    RecordingNode* node = new RecordingNode();
    NodeHolder hold(node);
    node->setColor({255, 0, 100});
    node->clearCalls();
    TintTo* tint = TintTo::create(1.0f, {0, 255, 100});
    tint->startWithTarget(node);
    tint->update(0.5f);
    // Both moving channels stand at 127.5, and the fraction is dropped.
    EXPECT_EQ(node->getColor(), Color3B(127, 127, 100));
    tint->update(1.0f);
    EXPECT_EQ(node->getColor(), Color3B(0, 255, 100));
    EXPECT_EQ(node->calls, (std::vector<std::string>{"color", "color"}));
    EXPECT_EQ(tint->reverse(), nullptr);
}

TEST_F(TintActionsTest, TintByIsClampedToTheByteRangeAndReverses) {
    Node* node = keep(Node::create());
    node->setColor({250, 10, 128});
    TintBy* tint = TintBy::create(1.0f, 100, -100, 10);
    tint->startWithTarget(node);
    tint->update(0.5f);
    // 250 + 50 and 10 - 50 leave the byte range and stop at 255 and 0 instead of wrapping round.
    // 128 + 5 fits.
    EXPECT_EQ(node->getColor(), Color3B(255, 0, 133));
    TintBy* back = tint->reverse();
    ASSERT_NE(back, nullptr);
    node->setColor({100, 100, 100});
    back->startWithTarget(node);
    back->update(1.0f);
    // The reverse adds (-100, 100, -10) to the new color.
    EXPECT_EQ(node->getColor(), Color3B(0, 200, 90));
}

} // namespace
