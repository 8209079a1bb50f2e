#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Scheduler.h"
#include "tests/engine/SceneTestSupport.h"

namespace {

using namespace scene_test;

class ActionRunner : public EngineTest {
protected:
    // sequence(delay 0, call) that records the frame it fires in.
    Action* nextFrameCall(std::vector<std::uint64_t>* fired) {
        return Sequence::createWithTwoActions(
            DelayTime::create(0.0f),
            CallFunc::create([fired] { fired->push_back(Director::shared().getFrameCount()); }));
    }
};

TEST_F(ActionRunner, FirstStepIsTheNextFrameAndCountsZeroSeconds) {
    Owned<Node> node(new Node());
    Owned<ProbeAction> probe(new ProbeAction(1.0f));
    node->runAction(probe);
    EXPECT_EQ(probe->starts, 1); // started inside runAction
    EXPECT_TRUE(probe->steps.empty());
    frames(3);
    EXPECT_EQ(probe->steps, (std::vector<float>{0.0f, kDt, kDt}));
    EXPECT_EQ(probe->stepFrames, (std::vector<std::uint64_t>{1, 2, 3}));
}

TEST_F(ActionRunner, OneSecondActionEndsSixtyFourFramesAfterItsFirstStep) {
    Owned<Node> node(new Node());
    Owned<ProbeAction> probe(new ProbeAction(1.0f));
    node->runAction(probe);
    frames(64);
    EXPECT_EQ(probe->stops, 0);
    EXPECT_FLOAT_EQ(probe->updates.back(), 63.0f / 64.0f);
    frames(1);
    EXPECT_EQ(probe->updates.back(), 1.0f);
    EXPECT_EQ(probe->stops, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    frames(2);
    EXPECT_EQ(probe->steps.size(), 65u);
}

TEST_F(ActionRunner, ZeroDelayCallRunBeforeTheLoopFiresInTheFirstFrame) {
    Owned<Node> node(new Node());
    std::vector<std::uint64_t> fired;
    node->runAction(nextFrameCall(&fired));
    frames(3);
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{1}));
}

TEST_F(ActionRunner, ZeroDelayCallFromAnInputCallbackFiresNextFrame) {
    Owned<Node> node(new Node());
    std::vector<std::uint64_t> fired;
    frames(1);
    Node* n = node.get();
    director().queueInput([&, n] { n->runAction(nextFrameCall(&fired)); });
    frames(3);
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{3}));
}

TEST_F(ActionRunner, ActionsStartedInsideATouchCallbackFirstStepNextFrame) {
    struct Delegate : StandardTouchDelegate {
        Node* node = nullptr;
        ProbeAction* probe = nullptr;
        Action* call = nullptr;
        void touchesBegan(const TouchSet&) override {
            node->runAction(probe);
            node->runAction(call);
        }
    };
    Owned<Node> node(new Node());
    Owned<ProbeAction> probe(new ProbeAction(1.0f));
    std::vector<std::uint64_t> fired;
    Delegate d;
    d.node = node.get();
    d.probe = probe.get();
    d.call = nextFrameCall(&fired);
    d.call->retain();
    director().getTouchDispatcher().addStandardDelegate(&d, 0);
    frames(2);
    director().queueTouches(TouchPhase::Began, {{1, {5, 5}}});
    frames(1); // frame 3 delivers the touch
    EXPECT_EQ(probe->starts, 1);
    EXPECT_TRUE(probe->steps.empty());
    EXPECT_TRUE(fired.empty());
    frames(2);
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{4}));
    EXPECT_EQ(probe->stepFrames, (std::vector<std::uint64_t>{4, 5}));
    EXPECT_EQ(probe->steps[0], 0.0f);
    director().getTouchDispatcher().removeDelegate(&d);
    d.call->release();
}

TEST_F(ActionRunner, ZeroDelayCallFromAnActionStepFiresNextFrame) {
    Owned<Node> node(new Node());
    std::vector<std::uint64_t> fired;
    Node* n = node.get();
    auto* outer = CallFunc::create([&, n] { n->runAction(nextFrameCall(&fired)); });
    node->runAction(outer); // outer fires in frame 1
    frames(4);
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{2}));
}

TEST_F(ActionRunner, ZeroDelayCallFromATimerFiresNextFrame) {
    struct Host : Node {
        std::vector<std::uint64_t>* fired = nullptr;
        Action* call = nullptr;
        void tick(float) {
            runAction(call);
            Director::shared().getScheduler().unschedule(this, &Host::tick);
        }
    };
    Owned<Host> host(new Host());
    std::vector<std::uint64_t> fired;
    host->fired = &fired;
    host->call = nextFrameCall(&fired);
    host->call->retain();
    director().getScheduler().scheduleOnce(host.get(), &Host::tick, 0.0f); // fires in frame 1
    frames(4);
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{2}));
    host->call->release();
}

TEST_F(ActionRunner, ZeroDelayCallFromANoticeFiresNextFrame) {
    struct Entering : Scene {
        std::vector<std::uint64_t>* fired = nullptr;
        Action* call = nullptr;
        void onEnter() override {
            Scene::onEnter();
            runAction(call);
        }
    };
    auto* scene = new Entering();
    scene->init();
    std::vector<std::uint64_t> fired;
    scene->fired = &fired;
    scene->call = nextFrameCall(&fired);
    scene->call->retain();
    director().runWithScene(scene); // enters in frame 1 (after the action step)
    frames(3);
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{2}));
    scene->call->release();
    scene->release();
}

TEST_F(ActionRunner, StoppedActionCanRunAgainFromTheStart) {
    Owned<Node> node(new Node());
    Owned<ProbeAction> probe(new ProbeAction(1.0f));
    node->runAction(probe);
    frames(10);
    node->stopAction(probe);
    EXPECT_EQ(probe->stops, 1);
    frames(5);
    EXPECT_EQ(probe->steps.size(), 10u);
    node->runAction(probe);
    EXPECT_EQ(probe->starts, 2);
    EXPECT_EQ(probe->getElapsed(), 0.0);
    frames(65);
    EXPECT_EQ(probe->stops, 2);
    EXPECT_EQ(probe->steps.size(), 75u);
    EXPECT_EQ(probe->steps[10], 0.0f); // the new run's first step counts 0 s again
}

TEST_F(ActionRunner, RunningAnActionThatRunsRestartsIt) {
    Owned<Node> a(new Node()), b(new Node());
    Owned<ProbeAction> probe(new ProbeAction(1.0f));
    a->runAction(probe);
    frames(10);
    b->runAction(probe);
    EXPECT_EQ(probe->stops, 1);
    EXPECT_EQ(probe->starts, 2);
    EXPECT_EQ(probe->getTarget(), b.get());
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(b->getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(probe->steps.back(), 0.0f);
}

TEST_F(ActionRunner, StepsNodesInOrderOfTheirFirstActionAndActionsInRunOrder) {
    std::vector<std::string> order;
    auto call = [&](std::string name) {
        return CallFunc::create([&order, name] { order.push_back(name); });
    };
    Owned<Node> a(new Node()), b(new Node());
    b->runAction(call("b1"));
    a->runAction(call("a1"));
    b->runAction(call("b2"));
    a->runAction(call("a2"));
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"b1", "b2", "a1", "a2"}));
}

TEST_F(ActionRunner, ActionsStepBeforeTimers) {
    struct Host : Node {
        std::vector<std::string>* order = nullptr;
        void tick(float) { order->push_back("timer"); }
    };
    std::vector<std::string> order;
    Owned<Host> host(new Host());
    host->order = &order;
    director().getScheduler().schedule(host.get(), &Host::tick, 0.0f);
    host->runAction(CallFunc::create([&] { order.push_back("action"); }));
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"action", "timer"}));
}

TEST_F(ActionRunner, AskedIsDoneRatherThanComparingTimes) {
    struct NeverDone : ActionInterval {
        bool isDone() const override { return false; }
    };
    Owned<Node> node(new Node());
    Owned<NeverDone> action(new NeverDone());
    action->initWithDuration(0.0f);
    node->runAction(action);
    frames(100);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionRunner, ActionStoppingItselfFromItsOwnCallIsSafe) {
    Owned<Node> node(new Node());
    int calls = 0;
    Action* self = nullptr;
    Node* n = node.get();
    auto* call = CallFunc::create([&, n] {
        ++calls;
        n->stopAction(self);
    });
    self = Sequence::createWithTwoActions(call, DelayTime::create(1.0f));
    node->runAction(self);
    frames(70);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionRunner, CallbackRemovingAndReleasingItsNodeIsSafe) {
    struct Flagged : Node {
        bool* dead = nullptr;
        ~Flagged() override { *dead = true; }
    };
    bool dead = false;
    Owned<Node> parent(new Node());
    auto* child = new Flagged();
    child->dead = &dead;
    parent->addChild(child);
    child->release(); // only the parent holds it
    int after = 0;
    Node* c = child;
    child->runAction(
        Sequence::create({CallFunc::create([c, &dead] {
                              c->removeFromParent(true);
                              EXPECT_FALSE(dead); // the runner holds the node while it is stepped
                          }),
                          DelayTime::create(0.0f), CallFunc::create([&] { ++after; })}));
    frames(1);
    EXPECT_TRUE(dead);
    frames(2);
    // Removing with cleanup stopped the sequence: the call after the removal never ran.
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(after, 0);
}

TEST_F(ActionRunner, NodeDestroyedBetweenFramesDropsItsActionsWithoutStop) {
    Owned<ProbeAction> probe(new ProbeAction(5.0f));
    auto* node = new Node();
    node->runAction(probe);
    frames(2);
    node->release();
    frames(2);
    EXPECT_EQ(probe->steps.size(), 2u);
    EXPECT_EQ(probe->stops, 0);
    EXPECT_FALSE(probe->isScheduledOnRunner());
    EXPECT_EQ(probe->getReferenceCount(), 1); // the runner let go
}

TEST_F(ActionRunner, StopAllFromACallbackStopsTheRestOfTheNodesActions) {
    Owned<Node> node(new Node());
    Owned<ProbeAction> later(new ProbeAction(1.0f));
    Node* n = node.get();
    node->runAction(CallFunc::create([n] { n->stopAllActions(); }));
    node->runAction(later);
    frames(3);
    EXPECT_TRUE(later->steps.empty());
    EXPECT_EQ(later->stops, 1);
}

TEST_F(ActionRunner, ActionsRunFromACallbackOnTheSteppedNodeWaitForTheNextFrame) {
    Owned<Node> node(new Node());
    Owned<ProbeAction> probe(new ProbeAction(1.0f));
    Node* n = node.get();
    ProbeAction* p = probe.get();
    node->runAction(CallFunc::create([n, p] { n->runAction(p); }));
    frames(1);
    EXPECT_EQ(probe->starts, 1);
    EXPECT_TRUE(probe->steps.empty());
    frames(1);
    EXPECT_EQ(probe->stepFrames, (std::vector<std::uint64_t>{2}));
}

TEST_F(ActionRunner, ManyFinishingActionsAreAllReleased) {
    Owned<Node> node(new Node());
    std::vector<ProbeAction*> probes;
    for (int i = 0; i < 50; ++i) {
        auto* p = new ProbeAction(i * kDt);
        probes.push_back(p);
        node->runAction(p);
    }
    frames(60);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    for (ProbeAction* p : probes) {
        EXPECT_EQ(p->stops, 1);
        EXPECT_EQ(p->getReferenceCount(), 1);
        p->release();
    }
}

} // namespace

// A node whose actions have all ended gives its bookkeeping to the next node that runs an
// action; nothing of the first node may carry over to the second.
TEST_F(ActionRunner, ReusedBookkeepingOfAFinishedNodeCarriesNothingOver) {
    std::vector<std::string> order;
    auto call = [&](std::string name) {
        return CallFunc::create([&order, name] { order.push_back(name); });
    };
    Owned<Node> b(new Node());
    Owned<ProbeAction> running(new ProbeAction(10.0f));
    b->runAction(running);
    auto* a = new Node();
    a->runAction(call("a1"));
    frames(1); // a's only action ends: its bookkeeping becomes spare
    Owned<Node> c(new Node());
    Owned<ProbeAction> probe(new ProbeAction(10.0f));
    c->runAction(probe);
    EXPECT_EQ(c->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
    // A node whose actions ended leaves the order: run again, it comes after the others.
    a->runAction(call("a2"));
    b->runAction(call("b"));
    c->runAction(call("c"));
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "b", "c", "a2"}));
    a->release(); // destroying the first owner leaves the new owner's actions alone
    frames(2);
    EXPECT_EQ(c->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(probe->steps.size(), 3u);
    EXPECT_EQ(running->steps.size(), 4u);
}

// Nodes that leave the order between frames leave holes that are closed once they outnumber
// the nodes: the order of the nodes still running, and of nodes that come back, stays the
// order of their first action, on both sides of the closing.
TEST_F(ActionRunner, NodesLeavingBetweenFramesKeepTheOrderOfTheOthers) {
    constexpr int kNodes = 9;
    std::vector<int> order;
    std::vector<Ref<Node>> nodes;
    std::vector<Ref<ProbeAction>> waits;
    for (int i = 0; i < kNodes; ++i) {
        nodes.push_back(adoptRef(new Node()));
        waits.push_back(adoptRef(new ProbeAction(10.0f)));
        nodes.back()->runAction(waits.back());
    }
    auto call = [&](int i) { return CallFunc::create([&order, i] { order.push_back(i); }); };
    // Leave one node at a time, outside a frame, up to and past half of them; after each, the
    // nodes left and one that comes back step in the order expected.
    std::vector<int> running;
    for (int i = 0; i < kNodes; ++i)
        running.push_back(i);
    for (int leave : {1, 3, 5, 7, 0, 8}) {
        nodes[static_cast<std::size_t>(leave)]->stopAction(waits[static_cast<std::size_t>(leave)]);
        std::erase(running, leave);
        order.clear();
        for (int i : running)
            nodes[static_cast<std::size_t>(i)]->runAction(call(i));
        nodes[static_cast<std::size_t>(leave)]->runAction(call(100 + leave));
        frames(1); // the calls end; the node that came back leaves again
        std::vector<int> expected = running;
        expected.push_back(100 + leave);
        EXPECT_EQ(order, expected) << "after node " << leave << " left";
        EXPECT_EQ(director().getActionManager().getNumberOfRunningActions(), running.size());
    }
}

// Actions stopped on one node leave removed slots that are closed up once they outnumber the
// running ones: before and after the closing, every action still running steps once per frame
// and a stopped one is stopped exactly once, wherever its slot has moved.
TEST_F(ActionRunner, ActionsStoppedOnANodeThatKeepsRunningOthersStopOnce) {
    Owned<Node> node(new Node());
    std::vector<Ref<ProbeAction>> probes;
    for (int i = 0; i < 8; ++i) {
        probes.push_back(adoptRef(new ProbeAction(10.0f)));
        node->runAction(probes.back());
    }
    frames(1);
    // 4 of 8 removed: not closed up yet; the fifth closes them up.
    for (int i : {1, 3, 5, 7, 0}) {
        node->stopAction(probes[static_cast<std::size_t>(i)]);
        node->stopAction(probes[static_cast<std::size_t>(i)]); // a second stop does nothing
        frames(1);
    }
    node->stopAction(probes[6]); // its slot moved when the others were closed up
    frames(2);
    for (int i = 0; i < 8; ++i) {
        const ProbeAction& probe = *probes[static_cast<std::size_t>(i)];
        EXPECT_EQ(probe.stops, i == 2 || i == 4 ? 0 : 1) << "action " << i;
    }
    EXPECT_EQ(probes[2]->steps.size(), 8u);
    EXPECT_EQ(probes[4]->steps.size(), 8u);
    EXPECT_EQ(probes[6]->steps.size(), 6u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
}

TEST_F(ActionRunner, ReusedBookkeepingOfADestroyedNodeStepsTheNextNode) {
    Owned<ProbeAction> dropped(new ProbeAction(10.0f));
    auto* gone = new Node();
    gone->runAction(dropped);
    frames(1);
    gone->release();
    frames(1);
    Owned<Node> next(new Node());
    Owned<ProbeAction> probe(new ProbeAction(10.0f));
    next->runAction(probe);
    frames(2);
    EXPECT_EQ(probe->steps, (std::vector<float>{0.0f, kDt}));
    EXPECT_EQ(next->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(director().getActionManager().getNumberOfRunningActions(), 1u);
    EXPECT_EQ(dropped->steps.size(), 1u);
}

// A node whose actions all ended keeps its bookkeeping until it runs again or dies. With a
// second runner holding actions of the same node, each runner still finds its own actions,
// whichever took the node last, and the node's death leaves no runner holding it.
TEST_F(ActionRunner, TwoRunnersOfOneNodeEachFindTheirOwnActions) {
    ActionManager local;
    auto* node = new Node();
    Owned<ProbeAction> onDirector(new ProbeAction(10.0f));
    Owned<ProbeAction> onLocal(new ProbeAction(10.0f));
    ActionManager& shared = director().getActionManager();
    node->runAction(onDirector);
    local.addAction(onLocal, node); // the node now points at the local runner
    EXPECT_EQ(shared.getNumberOfRunningActionsInTarget(node), 1u);
    EXPECT_EQ(local.getNumberOfRunningActionsInTarget(node), 1u);
    shared.removeActionFromTarget(onDirector, node);
    EXPECT_EQ(onDirector->stops, 1);
    EXPECT_EQ(shared.getNumberOfRunningActionsInTarget(node), 0u);
    node->runAction(onDirector);
    frames(1);
    local.beginFrame();
    local.step(kDt);
    EXPECT_EQ(onDirector->starts, 2);
    EXPECT_EQ(onDirector->steps.size(), 1u);
    EXPECT_EQ(onLocal->steps.size(), 1u);
    local.removeActionFromTarget(onLocal, node);
    shared.removeActionFromTarget(onDirector, node);
    EXPECT_EQ(onLocal->stops, 1);
    EXPECT_EQ(onDirector->stops, 2);
    frames(1);
    // Both runners let go of the node: destroying it and stepping both is safe.
    node->release();
    frames(1);
    local.beginFrame();
    local.step(kDt);
    EXPECT_EQ(shared.getNumberOfRunningActions(), 0u);
    EXPECT_EQ(local.getNumberOfRunningActions(), 0u);
}

// The bookkeeping of a node whose actions ended is kept for it: running again after frames
// without actions, and dying while parked, leave the order of the others as it was.
TEST_F(ActionRunner, NodeRunningAgainAfterIdleFramesComesLastAndDiesCleanly) {
    std::vector<std::string> order;
    auto call = [&](std::string name) {
        return CallFunc::create([&order, name] { order.push_back(name); });
    };
    Owned<Node> a(new Node()), c(new Node());
    auto* b = new Node();
    for (Node* n : {static_cast<Node*>(a), b, static_cast<Node*>(c)})
        n->runAction(call("first"));
    frames(3); // every node's only action ended two frames ago
    order.clear();
    c->runAction(call("c"));
    b->runAction(call("b"));
    a->runAction(call("a"));
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "a"}));
    b->release(); // dies parked
    order.clear();
    Owned<Node> d(new Node()); // may reuse b's bookkeeping
    a->runAction(call("a"));
    d->runAction(call("d"));
    c->runAction(call("c"));
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "d", "c"}));
    EXPECT_EQ(director().getActionManager().getNumberOfRunningActions(), 0u);
}
