// Rotate-to turns by the plain difference from the node's angles as they are: no reduction
// modulo 360°, no short way.

#include "tests/engine/ActionTestSupport.h"
#include "vorlen/actions/VLSCCRotateTo.h"

namespace {

using namespace action_test;
using vorlen::VLSCCRotateTo;

class PausableRotateTo : public ActionTest {};

TEST_F(PausableRotateTo, TurnsByThePlainDifferenceOnBothAxes) {
    struct Case {
        float start;
        float destination;
        float halfway;
    } cases[] = {
        {450.0f, 0.0f, 225.0f},  // back by 450°, not by 90°
        {0.0f, 720.0f, 360.0f},  // two full turns
        {350.0f, 10.0f, 180.0f}, // back by 340°, not forward by 20°
        {-90.0f, 90.0f, 0.0f},
    };
    for (const Case& c : cases) {
        NodeHolder n(new RecordingNode());
        n.node->setRotationX(c.start);
        n.node->setRotationY(c.start);
        n.node->runAction(VLSCCRotateTo::create(1.0f, c.destination));
        frames(1 + 32);
        EXPECT_FLOAT_EQ(n.node->getRotationX(), c.halfway) << c.start << " to " << c.destination;
        EXPECT_FLOAT_EQ(n.node->getRotationY(), c.halfway) << c.start << " to " << c.destination;
        frames(32);
        EXPECT_FLOAT_EQ(n.node->getRotationX(), c.destination);
        EXPECT_FLOAT_EQ(n.node->getRotationY(), c.destination);
    }
}

} // namespace
