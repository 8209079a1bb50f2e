// The pausable animate takes its restore flag and frame delay into the animation, and lasts the
// duration it is given rather than the animation's own.

#include "engine/scene/Animation.h"
#include "tests/engine/ActionTestSupport.h"
#include "vorlen/actions/VLSCCAnimate.h"

namespace {

using namespace action_test;
using vorlen::VLSCCAnimate;

class PausableAnimate : public ActionTest {
protected:
    // Three frames, half a second each: 1.5 s of its own.
    Animation* threeFrames() {
        // Plain objects stand in for sprite frames, since these tests check only timing and
        // settings, never a picture.
        std::vector<Object*> frames;
        for (int i = 0; i < 3; ++i)
            frames.push_back((new Object())->autorelease());
        return Animation::create(frames, 0.5f);
    }
};

TEST_F(PausableAnimate, GivenDurationRestoreFlagAndFrameDelayReachTheAnimation) {
    struct Case {
        bool restore;
        bool withDelay;
        float delay;
        float expectedDelay;
    } cases[] = {{true, false, 0.0f, 0.5f}, {false, true, 0.25f, 0.25f}, {true, true, 1.0f, 1.0f}};
    // A fresh animation for each case is needed because the factory writes the flag and delay into
    // the one it is given.
    for (const Case& c : cases) {
        Animation* animation = threeFrames();
        // Starts from the opposite flag, so the check below passes only if the factory really sets
        // it.
        animation->setRestoreOriginalFrame(!c.restore);
        VLSCCAnimate* animate =
            c.withDelay ? VLSCCAnimate::actionWithDuration(2.0f, animation, c.restore, c.delay)
                        : VLSCCAnimate::actionWithDuration(2.0f, animation, c.restore);
        ASSERT_NE(animate, nullptr);
        EXPECT_FLOAT_EQ(animate->getDuration(), 2.0f);
        EXPECT_EQ(animation->getRestoreOriginalFrame(), c.restore);
        // Without a delay argument the animation keeps its own 0.5 s; otherwise the argument
        // replaces it.
        EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), c.expectedDelay);
        EXPECT_FLOAT_EQ(animate->getFrameDelay(), c.expectedDelay);
    }
}

TEST_F(PausableAnimate, RunsForTheGivenDuration) {
    NodeHolder n(new RecordingNode());
    n.node->runAction(VLSCCAnimate::actionWithDuration(2.0f, threeFrames(), false));
    // The first step counts 0 s, so 127 more at 1/64 s reach 1.984 s; the animation's own 1.5 s
    // would have ended after 96.
    frames(1 + 127);
    EXPECT_EQ(n.node->getNumberOfRunningActions(), 1u);
    // The 128th counted step reaches 2.0 s and the node drops the action.
    frames(1);
    EXPECT_EQ(n.node->getNumberOfRunningActions(), 0u);
}

// Both overloads must return null here, with and without a delay.
TEST_F(PausableAnimate, NoAnimationGivesNone) {
    EXPECT_EQ(VLSCCAnimate::actionWithDuration(1.0f, nullptr, true), nullptr);
    EXPECT_EQ(VLSCCAnimate::actionWithDuration(1.0f, nullptr, true, 0.2f), nullptr);
}

} // namespace
