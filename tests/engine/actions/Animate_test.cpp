/*
 * Checks which frame an animation action shows at a given progress, and what remains on the node
 * once the run stops. FrameNode logs the frames it is handed, and the fixture supplies bare
 * objects that serve as frames and are compared by address only. Direct startWithTarget and update
 * calls give exact progress values; the restore test uses runAction and frames instead, because
 * there the node itself has to end the run.
 */
#include "engine/actions/Animate.h"
#include "engine/scene/Animation.h"
#include "engine/scene/FrameDisplay.h"
#include "tests/engine/ActionTestSupport.h"

using namespace action_test;

namespace {

class FrameNode : public Node, public FrameDisplay {
public:
    FrameNode() { init(); }
    Object* getDisplayedFrame() const override { return m_frame; }
    // Logs a repeated set of the same frame too, so a redundant call by the action shows up in the
    // count.
    void setDisplayedFrame(Object* frame) override {
        m_frame = frame;
        shown.push_back(frame);
    }
    std::vector<Object*> shown;

private:
    // Not retained: the frame must be kept alive elsewhere, here by the fixture's keep().
    Object* m_frame = nullptr;
};

class AnimateTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        for (auto& f : frameObjects)
            f = keep(new Object());
        for (Object* f : frameObjects)
            f->release(); // keep() added one; the new made one
        original = keep(new Object());
        original->release();
    }
    Object* frameObjects[4] = {};
    Object* original = nullptr;
};

TEST_F(AnimateTest, ShowsFrameFloorOfTimesCountAndTheLastAtTheEnd) {
    Animation* animation = Animation::create(
        {frameObjects[0], frameObjects[1], frameObjects[2], frameObjects[3]}, 0.25f);
    EXPECT_FLOAT_EQ(animation->getDuration(), 1.0f);
    FrameNode* node = new FrameNode();
    NodeHolder hold(node);
    Animate* animate = Animate::create(animation);
    EXPECT_FLOAT_EQ(animate->getDuration(), 1.0f);
    animate->startWithTarget(node);
    // The index is floor(t · 4): 0.74 · 4 = 2.96 gives 2. At t = 1 the product is 4, one past the
    // end, so the last index 3 is used.
    const struct {
        float t;
        int frame;
    } cases[] = {{0.0f, 0}, {0.24f, 0}, {0.25f, 1}, {0.74f, 2}, {0.99f, 3}, {1.0f, 3}};
    for (const auto& c : cases) {
        animate->update(c.t);
        EXPECT_EQ(node->getDisplayedFrame(), frameObjects[c.frame]) << c.t;
        EXPECT_EQ(animate->getCurrentFrameIndex(), c.frame);
    }
    // A frame is shown once when it changes, not at every update.
    EXPECT_EQ(node->shown.size(), 4u);
}

TEST_F(AnimateTest, RestoreFlagShowsTheOriginalFrameAgainWhenTheRunStops) {
    Animation* animation = keep(Animation::create({frameObjects[0], frameObjects[1]}, 0.125f));
    FrameNode* node = new FrameNode();
    NodeHolder hold(node);
    node->setDisplayedFrame(original);
    Animate* animate = keep(Animate::create(animation));
    node->runAction(animate);
    frames(30);
    EXPECT_EQ(node->getDisplayedFrame(), frameObjects[1]);

    // Set after the action was created, so the second run must take the flag from the animation
    // and not from a value captured in create().
    animation->setRestoreOriginalFrame(true);
    node->setDisplayedFrame(original);
    node->runAction(animate);
    // Past the switch to the second frame at 0.125 s, but short of the 0.25 s end, so nothing is
    // restored yet.
    frames(10);
    EXPECT_EQ(node->getDisplayedFrame(), frameObjects[1]) << "still running";
    frames(20);
    EXPECT_EQ(node->getDisplayedFrame(), original);
}

TEST_F(AnimateTest, WithoutAnimationThereIsNoActionAndOnAPlainNodeOnlyTimeRuns) {
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    Node* plain = keep(Node::create());
    Animation* animation = Animation::create({frameObjects[0], nullptr, frameObjects[1]}, 0.5f);
    EXPECT_EQ(animation->getFrames().size(), 2u); // null frames are skipped
    Animate* animate = Animate::create(animation);
    animate->startWithTarget(plain);
    animate->update(0.7f);
    // Progress 0.7 over two frames would pick index 1; a node without FrameDisplay leaves the
    // index at -1.
    EXPECT_EQ(animate->getCurrentFrameIndex(), -1);
}

} // namespace
