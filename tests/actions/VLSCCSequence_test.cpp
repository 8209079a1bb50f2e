// A pausable sequence holds in whichever part it is; resuming continues that part where it
// stopped without running the earlier parts again.

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveActions.h"
#include "tests/engine/ActionTestSupport.h"
#include "vorlen/actions/VLSCCSequence.h"

namespace {

using namespace action_test;
using vorlen::VLSCCSequence;

class PausableSequence : public ActionTest {};

TEST_F(PausableSequence, PausedInTheSecondPartContinuesItWithoutRunningTheFirstAgain) {
    NodeHolder n(new RecordingNode());
    int starts = 0;
    VLSCCSequence* sequence = keep(VLSCCSequence::create(
        CallFunc::create([&starts] { ++starts; }), MoveBy::create(1.0f, Vec2(64.0f, 0.0f)),
        MoveBy::create(1.0f, Vec2(0.0f, 64.0f)), nullptr));
    ASSERT_NE(sequence, nullptr);
    n.node->runAction(sequence);
    frames(1 + 64 + 16); // 1.25 s: a quarter into the second move
    ASSERT_FLOAT_EQ(n.node->getPosition().x, 64.0f);
    ASSERT_FLOAT_EQ(n.node->getPosition().y, 16.0f);

    sequence->pause();
    frames(200);
    EXPECT_FLOAT_EQ(n.node->getPosition().x, 64.0f);
    EXPECT_FLOAT_EQ(n.node->getPosition().y, 16.0f);

    sequence->resume();
    frames(16);
    EXPECT_FLOAT_EQ(n.node->getPosition().x, 64.0f);
    EXPECT_FLOAT_EQ(n.node->getPosition().y, 32.0f);
    EXPECT_EQ(starts, 1);
    frames(32);
    EXPECT_FLOAT_EQ(n.node->getPosition().y, 64.0f);
    EXPECT_EQ(n.node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(starts, 1);
}

} // namespace
