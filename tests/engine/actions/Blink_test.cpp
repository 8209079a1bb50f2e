/*
 * Checks the on-off pattern of a blink by progress, and that ending it brings back the visibility
 * found at the start.
 */
#include "engine/actions/Blink.h"
#include "tests/engine/ActionTestSupport.h"

using namespace action_test;

namespace {

class BlinkTest : public ActionTest {};

TEST_F(BlinkTest, HiddenInTheFirstHalfOfEachSliceShownInTheSecond) {
    Node* node = keep(Node::create());
    Blink* blink = Blink::create(1.0f, 2);
    blink->startWithTarget(node);
    // Two blinks make slices of 0.5: t = 0.8 is 0.3 into the second slice, past its middle at
    // 0.25, so the node shows.
    const struct {
        float t;
        bool visible;
    } cases[] = {{0.1f, false}, {0.3f, true}, {0.6f, false}, {0.8f, true}};
    for (const auto& c : cases) {
        blink->update(c.t);
        EXPECT_EQ(node->isVisible(), c.visible) << c.t;
    }
}

TEST_F(BlinkTest, StopRestoresTheVisibilityOfTheStart) {
    Node* node = keep(Node::create());
    node->setVisible(false);
    Blink* blink = keep(Blink::create(0.25f, 3));
    node->runAction(blink);
    frames(8);
    // Changed during the run on purpose: the value saved at the start wins over it.
    node->setVisible(true);
    frames(20);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(blink->reverse()->getTimes(), 3);
}

} // namespace
