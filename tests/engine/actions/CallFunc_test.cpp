/*
 * Checks an instant action that calls a lambda or a member function once per run. The tests cover
 * how the target, node and data reach the callee, when the once-only flag is reset, and what
 * happens if the callee gives up the action's last reference. Several tests call update directly,
 * so they see the flag without a running node in between.
 */
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "tests/engine/SceneTestSupport.h"

namespace {

using namespace scene_test;

// A target whose engine object base is not its first base.
struct Interface {
    virtual ~Interface() = default;
    virtual int id() const { return 7; }
};
// With Interface first, the Object part normally sits at an offset inside Target. Converting
// between the two pointers must adjust the address; a plain reinterpretation would reach the wrong
// base.
struct Target : Interface, Object {
    int plain = 0;
    std::vector<std::pair<Node*, int*>> withData;
    void call() { ++plain; }
    void callWith(Node* node, int* data) { withData.emplace_back(node, data); }
};

class CallFuncTest : public EngineTest {};

TEST_F(CallFuncTest, MemberCallReachesATargetWhoseObjectBaseIsSecond) {
    Owned<Target> target(new Target());
    Owned<Node> node(new Node());
    node->runAction(CallFunc::create(target.get(), &Target::call));
    // The second frame would expose a repeated call.
    frames(2);
    EXPECT_EQ(target->plain, 1);
}

TEST_F(CallFuncTest, MemberCallWithNodeAndDataGetsTheNodeItRunsOn) {
    Owned<Target> target(new Target());
    Owned<Node> node(new Node());
    int data = 3;
    // Only the address is passed on, so the variable has to outlive the run.
    node->runAction(CallFunc::create(target.get(), &Target::callWith, &data));
    frames(1);
    ASSERT_EQ(target->withData.size(), 1u);
    EXPECT_EQ(target->withData[0].first, node.get());
    EXPECT_EQ(target->withData[0].second, &data);
}

TEST_F(CallFuncTest, CallsOncePerRunHoweverOftenUpdated) {
    int calls = 0;
    auto* call = CallFunc::create([&] { ++calls; });
    Owned<Node> node(new Node());
    call->startWithTarget(node);
    call->update(0.0f);
    call->update(1.0f);
    call->update(1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(call->hasCalled());
    call->stop();
    // A new start clears the called flag; without that, the reused action would skip its call in
    // the second run.
    call->startWithTarget(node);
    EXPECT_FALSE(call->hasCalled());
    call->update(1.0f);
    EXPECT_EQ(calls, 2);
}

TEST_F(CallFuncTest, ReverseCallsTheSameFunction) {
    int calls = 0;
    auto* call = CallFunc::create([&] { ++calls; });
    CallFunc* rev = call->reverse();
    ASSERT_NE(rev, nullptr);
    EXPECT_NE(rev, call);
    // A reverse that was never started still calls on its first update.
    rev->update(1.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(CallFuncTest, MissingFunctionOrTargetGivesNone) {
    EXPECT_EQ(CallFunc::create(std::function<void()>()), nullptr);
    // The cast gives the null pointer a class, which a bare nullptr could not supply to match the
    // member function.
    EXPECT_EQ(CallFunc::create(static_cast<Target*>(nullptr), &Target::call), nullptr);
}

TEST_F(CallFuncTest, CallReleasingTheLastOtherReferenceToItselfIsSafe) {
    int calls = 0;
    CallFunc* call = nullptr;
    // The pointer is captured by reference because it gets its value only after the lambda has
    // been built.
    call = CallFunc::create([&] {
        ++calls;
        call->release(); // drops the caller's own reference, as an owner might
    });
    call->retain();                 // the "owner"
    ReleasePool::current().drain(); // only the owner holds it now
    // The callback drops the count to zero unless update() holds a reference of its own while
    // calling. Afterwards the action may be gone, so only the local counter is read.
    call->update(1.0f);
    EXPECT_EQ(calls, 1);
}

} // namespace
