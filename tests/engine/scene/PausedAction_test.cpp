// An action whose step is held while paused (the way the player's pausable actions work) keeps
// its place in the runner and, once resumed, finishes late by exactly the paused time.

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Sequence.h"
#include "tests/engine/SceneTestSupport.h"

namespace {

using namespace scene_test;

class HeldSequence : public Sequence {
public:
    bool paused = false;
    void step(float dt) override {
        if (!paused)
            Sequence::step(dt);
    }
};

HeldSequence* heldMoveThenCall(std::vector<std::uint64_t>* fired) {
    auto* sequence = new HeldSequence();
    sequence->initWithTwoActions(MoveTo::create(1.0f, Vec2(64.0f, 0.0f)), CallFunc::create([fired] {
                                     fired->push_back(Director::shared().getFrameCount());
                                 }));
    sequence->autorelease();
    return sequence;
}

class PausedAction : public EngineTest {};

TEST_F(PausedAction, ResumedLaterFinishesLateByThePausedFrames) {
    Owned<Node> node(new Node());
    std::vector<std::uint64_t> fired;
    HeldSequence* sequence = heldMoveThenCall(&fired);
    node->runAction(sequence);

    // First step in frame 1 counts 0 s; 32 more frames reach the middle of the move.
    frames(33);
    EXPECT_FLOAT_EQ(node->getPosition().x, 32.0f);

    sequence->paused = true;
    frames(40);
    EXPECT_FLOAT_EQ(node->getPosition().x, 32.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(fired.empty());

    sequence->paused = false;
    frames(31);
    EXPECT_FLOAT_EQ(node->getPosition().x, 63.0f);
    EXPECT_TRUE(fired.empty());
    frames(1);
    EXPECT_FLOAT_EQ(node->getPosition().x, 64.0f);
    // Without the pause the call would have fired in frame 65; 40 paused frames move it to 105.
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{105}));
    frames(2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(PausedAction, JumpToTheEndWhilePausedRunsTheRemainingCall) {
    Owned<Node> node(new Node());
    std::vector<std::uint64_t> fired;
    HeldSequence* sequence = heldMoveThenCall(&fired);
    node->runAction(sequence);
    frames(10);
    sequence->paused = true;
    frames(5);
    sequence->update(1.0f);
    EXPECT_FLOAT_EQ(node->getPosition().x, 64.0f);
    EXPECT_EQ(fired.size(), 1u);
}

} // namespace
