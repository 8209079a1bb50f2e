// A pausable wait holds its time while paused, so it ends late by exactly the paused time; every
// new run starts unpaused.

#include "tests/engine/ActionTestSupport.h"
#include "vorlen/actions/VLSCCDelayTime.h"

namespace {

using namespace action_test;
using vorlen::VLSCCDelayTime;

class PausableDelay : public ActionTest {};

TEST_F(PausableDelay, PausedForTenSecondsEndsTwoSecondsOfRunningTimeAfterItsStart) {
    NodeHolder n(new RecordingNode());
    VLSCCDelayTime* delay = keep(VLSCCDelayTime::create(2.0f));
    n.node->runAction(delay);
    frames(1 + 64); // the first step counts 0 s; then 1 s
    ASSERT_DOUBLE_EQ(delay->getElapsed(), 1.0);

    delay->pause();
    frames(640);
    EXPECT_DOUBLE_EQ(delay->getElapsed(), 1.0);
    EXPECT_FALSE(delay->isDone());
    EXPECT_EQ(n.node->getNumberOfRunningActions(), 1u);

    delay->resume();
    frames(63);
    EXPECT_EQ(n.node->getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_TRUE(delay->isDone());
    EXPECT_EQ(n.node->getNumberOfRunningActions(), 0u);
}

TEST_F(PausableDelay, PauseRightAfterRunHoldsFromTheFirstFrame) {
    NodeHolder n(new RecordingNode());
    VLSCCDelayTime* delay = keep(VLSCCDelayTime::create(0.5f));
    n.node->runAction(delay);
    delay->pause();
    frames(100);
    EXPECT_DOUBLE_EQ(delay->getElapsed(), 0.0);
    EXPECT_EQ(n.node->getNumberOfRunningActions(), 1u);
}

TEST_F(PausableDelay, StopAndNewRunEndThePause) {
    NodeHolder n(new RecordingNode());
    VLSCCDelayTime* delay = keep(VLSCCDelayTime::create(0.5f));
    n.node->runAction(delay);
    frames(5);
    delay->pause();
    n.node->stopAction(delay);
    EXPECT_TRUE(delay->isPaused()); // a stopped action keeps the flag until its next start

    n.node->runAction(delay);
    EXPECT_FALSE(delay->isPaused());
    frames(1 + 32);
    EXPECT_TRUE(delay->isDone());
    EXPECT_EQ(n.node->getNumberOfRunningActions(), 0u);
}

} // namespace
