#include "engine/actions/ActionInterval.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"
#include "tests/engine/SceneTestSupport.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace scene_test;

struct Params {
    Vec2 position;
    Vec2 anchor;
    Size size;
    float scaleX = 1.0f, scaleY = 1.0f;
    float rotationX = 0.0f, rotationY = 0.0f;
    float skewX = 0.0f, skewY = 0.0f;
    bool ignoreAnchor = false;
};

void apply(Node* n, const Params& p) {
    n->setPosition(p.position);
    n->setAnchorPoint(p.anchor);
    n->setContentSize(p.size);
    n->setScaleX(p.scaleX);
    n->setScaleY(p.scaleY);
    n->setRotationX(p.rotationX);
    n->setRotationY(p.rotationY);
    n->setSkewX(p.skewX);
    n->setSkewY(p.skewY);
    n->setIgnoreAnchorPointForPosition(p.ignoreAnchor);
}

struct FormulaCase {
    const char* what;
    Params params;
    Vec2 local;
    Vec2 parent; // worked out by hand
};

// Each row isolates one term of the formula or the order of two terms.
const FormulaCase kFormulaCases[] = {
    {"translation only", {{10, 20}, {0, 0}, {100, 50}}, {5, 5}, {15, 25}},
    {"anchor lands on position", {{10, 20}, {0.5f, 0.5f}, {100, 50}}, {50, 25}, {10, 20}},
    {"corner relative to anchor", {{10, 20}, {0.5f, 0.5f}, {100, 50}}, {0, 0}, {-40, -5}},
    {"scale per axis", {{1, 1}, {0, 0}, {10, 10}, 2, 3}, {1, 1}, {3, 4}},
    {"rotation is clockwise (x axis)", {{0, 0}, {0, 0}, {}, 1, 1, 90, 90}, {1, 0}, {0, -1}},
    {"rotation is clockwise (y axis)", {{0, 0}, {0, 0}, {}, 1, 1, 90, 90}, {0, 1}, {1, 0}},
    {"skew x shears x by y", {{0, 0}, {0, 0}, {}, 1, 1, 0, 0, 45, 0}, {0, 1}, {1, 1}},
    {"skew y shears y by x", {{0, 0}, {0, 0}, {}, 1, 1, 0, 0, 0, 45}, {1, 0}, {1, 1}},
    {"scale before skew", {{0, 0}, {0, 0}, {}, 2, 1, 0, 0, 45, 0}, {0, 1}, {1, 1}},
    {"scale before rotation", {{0, 0}, {0, 0}, {}, 2, 1, 90, 90}, {1, 0}, {0, -2}},
    {"skew before rotation", {{0, 0}, {0, 0}, {}, 1, 1, 90, 90, 45, 0}, {0, 1}, {1, -1}},
    {"rotation x turns the x axis, rotation y the y axis",
     {{0, 0}, {0, 0}, {}, 1, 1, 90, -90},
     {1, 2},
     {-2, -1}},
    {"rotation y alone leaves the x axis",
     {{0, 0}, {0, 0}, {}, 1, 1, 0, 45},
     {1, 2},
     {2.41421f, 1.41421f}},
    {"ignore anchor: position is the corner",
     {{10, 20}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, 0, 0, 0, true},
     {0, 0},
     {10, 20}},
    {"ignore anchor: scales about the anchor",
     {{10, 20}, {0.5f, 0.5f}, {100, 50}, 2, 2, 0, 0, 0, 0, true},
     {0, 0},
     {-40, -5}},
    {"ignore anchor: anchor point stays put",
     {{10, 20}, {0.5f, 0.5f}, {100, 50}, 2, 2, 30, 30, 10, 5, true},
     {50, 25},
     {60, 45}},
    {"every term, non-uniform",
     {{5, -3}, {0.5f, 0.25f}, {4, 8}, 2, 3, 30, -15, 20, 10},
     {3, 5},
     {7.148273f, 3.396104f}},
    {"everything at once",
     {{3, 4}, {0.25f, 0.5f}, {8, 4}, 2, 0.5f, 180, 180, 0, 0},
     {4, 2},
     {-1, 4}},
};

TEST(NodeTransform, NodeToParentFollowsTheDocumentedFormula) {
    for (const auto& c : kFormulaCases) {
        Owned<Node> n(new Node());
        apply(n, c.params);
        const Vec2 got = n->getNodeToParentTransform().apply(c.local);
        EXPECT_NEAR(got.x, c.parent.x, 1e-4f) << c.what;
        EXPECT_NEAR(got.y, c.parent.y, 1e-4f) << c.what;
    }
}

TEST(NodeTransform, ParentToNodeIsTheInverse) {
    for (const auto& c : kFormulaCases) {
        Owned<Node> n(new Node());
        apply(n, c.params);
        const Vec2 back = n->getParentToNodeTransform().apply(c.parent);
        EXPECT_NEAR(back.x, c.local.x, 1e-4f) << c.what;
        EXPECT_NEAR(back.y, c.local.y, 1e-4f) << c.what;
    }
}

TEST(NodeTransform, SetterInvalidatesTheCachedTransform) {
    Owned<Node> n(new Node());
    EXPECT_EQ(n->getNodeToParentTransform().apply({1, 1}), Vec2(1, 1));
    n->setPositionX(5);
    EXPECT_EQ(n->getNodeToParentTransform().apply({1, 1}), Vec2(6, 1));
    n->setPositionY(-1);
    EXPECT_EQ(n->getNodeToParentTransform().apply({1, 1}), Vec2(6, 0));
    n->setScale(2);
    EXPECT_EQ(n->getNodeToParentTransform().apply({1, 1}), Vec2(7, 1));
}

TEST(NodeTransform, WorldConversionsComposeEveryAncestor) {
    Owned<Node> root(new Node()), mid(new Node()), leaf(new Node());
    root->setPosition({100, 100});
    root->setScale(2);
    mid->setPosition({10, 0});
    mid->setRotation(90);
    leaf->setPosition({0, 5});
    root->addChild(mid);
    mid->addChild(leaf);
    // leaf (1, 0) -> mid (1, 5) -> turned clockwise (5, -1) + (10, 0) = (15, -1) -> root x2
    // + (100, 100) = (130, 98).
    const Vec2 world = leaf->convertToWorldSpace({1, 0});
    EXPECT_NEAR(world.x, 130.0f, 1e-4f);
    EXPECT_NEAR(world.y, 98.0f, 1e-4f);
    const Vec2 back = leaf->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 1.0f, 1e-4f);
    EXPECT_NEAR(back.y, 0.0f, 1e-4f);
    // Up to mid only: (1, 5) in mid's space.
    const Vec2 inMid = leaf->getNodeToAncestorTransform(mid).apply({1, 0});
    EXPECT_NEAR(inMid.x, 1.0f, 1e-4f);
    EXPECT_NEAR(inMid.y, 5.0f, 1e-4f);
    // An unrelated ancestor gives the world transform.
    Owned<Node> stranger(new Node());
    EXPECT_EQ(leaf->getNodeToAncestorTransform(stranger), leaf->getNodeToWorldTransform());
}

TEST(NodeTransform, AnchorRelativeConversions) {
    Owned<Node> n(new Node());
    n->setContentSize({20, 10});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition({100, 50});
    EXPECT_EQ(n->convertToWorldSpaceAR({0, 0}), Vec2(100, 50));
    EXPECT_EQ(n->convertToNodeSpaceAR({103, 52}), Vec2(3, 2));
    EXPECT_EQ(n->convertToNodeSpace({103, 52}), Vec2(13, 7));
}

TEST(NodeTransform, CollapsedNodeContainsNoWorldPoint) {
    Owned<Node> n(new Node());
    n->setContentSize({10, 10});
    n->setScale(0);
    const Vec2 p = n->convertToNodeSpace({0, 0});
    EXPECT_FALSE(Rect(0, 0, 10, 10).containsPoint(p));
}

// --- Tree -------------------------------------------------------------------------------

std::vector<int> tags(const Node* parent, const std::vector<Node*>& nodes) {
    std::vector<int> out;
    for (Node* c : parent->getChildren())
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i] == c)
                out.push_back(static_cast<int>(i));
    return out;
}

TEST(NodeTree, ChildrenSortByZThenArrival) {
    Owned<Node> parent(new Node());
    std::vector<Node*> kids;
    for (int i = 0; i < 5; ++i)
        kids.push_back(Node::create());
    parent->addChild(kids[0], 2);
    parent->addChild(kids[1], 0);
    parent->addChild(kids[2], 2);
    parent->addChild(kids[3], -1);
    parent->addChild(kids[4], 0);
    EXPECT_EQ(tags(parent, kids), (std::vector<int>{3, 1, 4, 0, 2}));
}

TEST(NodeTree, ZChangeResortsAndKeepsArrivalAmongEquals) {
    Owned<Node> parent(new Node());
    std::vector<Node*> kids;
    for (int i = 0; i < 4; ++i) {
        kids.push_back(Node::create());
        parent->addChild(kids[i], i);
    }
    kids[3]->setZOrder(0); // arrived last among the z-0 children
    EXPECT_EQ(tags(parent, kids), (std::vector<int>{0, 3, 1, 2}));
    kids[0]->setZOrder(5);
    EXPECT_EQ(tags(parent, kids), (std::vector<int>{3, 1, 2, 0}));
    kids[0]->setZOrder(1); // ties with kids[1] (z 1), arrived before it
    EXPECT_EQ(tags(parent, kids), (std::vector<int>{3, 0, 1, 2}));
    kids[1]->setZOrder(1); // the same value again changes nothing
    EXPECT_EQ(tags(parent, kids), (std::vector<int>{3, 0, 1, 2}));
}

// A z-order change only marks the list; reads sort it. Mixed runs of additions, z-order changes
// (many ties: z in -2..2) and removals, read after runs of 1 to 6 changes, must give the order
// that moving each child at once gives: the reference re-inserts a changed child after every
// sibling that draws before it (upper bound of (z, arrival)).
TEST(NodeTree, LazyResortGivesTheOrderOfImmediateMoves) {
    struct Child {
        Node* node;
        int z;
        int arrival;
    };
    std::vector<Child> reference;
    auto insert = [&](Child r) {
        auto pos = std::upper_bound(reference.begin(), reference.end(), r,
                                    [](const Child& a, const Child& b) {
                                        return a.z != b.z ? a.z < b.z : a.arrival < b.arrival;
                                    });
        reference.insert(pos, r);
    };
    Owned<Node> parent(new Node());
    std::mt19937 random(21);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    int arrivals = 0;
    for (int round = 0; round < 300; ++round) {
        const int changes = 1 + pick(6);
        for (int c = 0; c < changes; ++c) {
            const int op = reference.size() < 4 ? 0 : pick(5);
            if (op == 0) {
                Node* kid = Node::create();
                const int z = pick(5) - 2;
                parent->addChild(kid, z);
                insert({kid, z, arrivals++});
            } else if (op == 4) {
                const std::size_t at = static_cast<std::size_t>(pick(int(reference.size())));
                parent->removeChild(reference[at].node);
                reference.erase(reference.begin() + static_cast<std::ptrdiff_t>(at));
            } else {
                const std::size_t at = static_cast<std::size_t>(pick(int(reference.size())));
                Child moved = reference[at];
                moved.z = pick(5) - 2;
                moved.node->setZOrder(moved.z);
                reference.erase(reference.begin() + static_cast<std::ptrdiff_t>(at));
                insert(moved);
            }
        }
        std::vector<Node*> expected;
        for (const Child& r : reference)
            expected.push_back(r.node);
        std::vector<Node*> seen;
        for (Node* kid : parent->getChildren())
            seen.push_back(kid);
        ASSERT_EQ(seen, expected) << "after round " << round;
    }
}

// Drawing and the stage notices read the children themselves: after z-order changes with no read
// in between they still go in the new order.
TEST(NodeTree, VisitAndNoticesSortAfterZChanges) {
    std::vector<std::string> order;
    struct Logged : Node {
        std::vector<std::string>* out;
        std::string name;
        Logged(std::vector<std::string>* o, std::string n) : out(o), name(std::move(n)) {}
        void draw(Renderer*, const Affine&) override { out->push_back("draw " + name); }
        void onEnter() override {
            out->push_back("enter " + name);
            Node::onEnter();
        }
    };
    Owned<Logged> root(new Logged(&order, "root"));
    std::vector<Logged*> kids;
    for (const char* name : {"a", "b", "c"}) {
        kids.push_back(new Logged(&order, name));
        root->addChild(kids.back(), static_cast<int>(kids.size()));
        kids.back()->release();
    }
    kids[2]->setZOrder(-1);
    kids[0]->setZOrder(3);
    root->visit(nullptr, Affine::identity());
    EXPECT_EQ(order, (std::vector<std::string>{"draw c", "draw root", "draw b", "draw a"}));
    order.clear();
    kids[1]->setZOrder(4);
    kids[2]->setZOrder(3); // ties with a, which arrived first
    root->onEnter();
    EXPECT_EQ(order, (std::vector<std::string>{"enter root", "enter a", "enter c", "enter b"}));
}

TEST(NodeTree, RefusesChildWithParentItselfOrAncestor) {
    Owned<Node> a(new Node()), b(new Node()), c(new Node());
    EXPECT_TRUE(a->addChild(b));
    EXPECT_TRUE(b->addChild(c));
    EXPECT_FALSE(c->addChild(a)); // cycle
    EXPECT_FALSE(b->addChild(b)); // itself
    EXPECT_FALSE(a->addChild(c)); // already has a parent
    EXPECT_FALSE(a->addChild(nullptr));
    EXPECT_EQ(c->getParent(), b.get());
    EXPECT_EQ(a->getChildrenCount(), 1u);
}

TEST(NodeTree, ParentHoldsOneReference) {
    Owned<Node> parent(new Node());
    Node* child = new Node();
    parent->addChild(child);
    EXPECT_EQ(child->getReferenceCount(), 2);
    child->retain();
    parent->removeChild(child);
    EXPECT_EQ(child->getReferenceCount(), 2);
    EXPECT_EQ(child->getParent(), nullptr);
    child->release();
    child->release();
}

class NodeActions : public EngineTest {};

TEST_F(NodeActions, RemoveWithoutCleanupKeepsActionsAndTimers) {
    struct Ticker : Node {
        int ticks = 0;
        void tick(float) { ++ticks; }
    };
    Owned<Node> a(new Node()), b(new Node());
    auto* child = new Ticker();
    a->addChild(child);
    child->release();
    auto* probe = new ProbeAction(10.0f);
    child->runAction(probe);
    director().getScheduler().schedule(child, &Ticker::tick, 0.0f);
    child->retain();
    child->removeFromParent(false);
    b->addChild(child);
    child->release();
    frames(3);
    EXPECT_EQ(probe->steps.size(), 3u);
    EXPECT_EQ(child->ticks, 3);
    probe->release();
}

TEST_F(NodeActions, RemoveWithCleanupStopsActionsAndTimersOfTheSubtree) {
    struct Ticker : Node {
        int ticks = 0;
        void tick(float) { ++ticks; }
    };
    Owned<Node> root(new Node());
    auto* child = new Node();
    auto* grandchild = new Ticker();
    root->addChild(child);
    child->addChild(grandchild);
    child->release();
    auto* probe = new ProbeAction(10.0f);
    grandchild->runAction(probe);
    director().getScheduler().schedule(grandchild, &Ticker::tick, 0.0f);
    frames(1);
    root->removeChild(child, true);
    frames(3);
    EXPECT_EQ(probe->steps.size(), 1u);
    EXPECT_EQ(probe->stops, 1);
    EXPECT_EQ(grandchild->ticks, 1);
    EXPECT_EQ(grandchild->getNumberOfRunningActions(), 0u);
    grandchild->release();
    probe->release();
}

// --- Notices ------------------------------------------------------------------------------

TEST(NodeNotices, EnterGoesDownParentFirstExitChildrenFirst) {
    EventLog log;
    Owned<NoticeNode> root(new NoticeNode("root", &log));
    auto* kid = new NoticeNode("kid", &log);
    root->addChild(kid);
    kid->release();
    root->onEnter();
    root->onEnterTransitionDidFinish();
    root->onExit();
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"root enter @0", "kid enter @0", "root finished @0",
                                        "kid finished @0", "root exit @0", "kid exit @0"}));
    EXPECT_FALSE(kid->isRunning());
}

TEST(NodeNotices, ChildAddedToRunningNodeEntersAndFinishesWhenTheParentHas) {
    EventLog log;
    Owned<Node> root(new Node());
    root->onEnter();
    auto* early = new NoticeNode("early", &log);
    root->addChild(early);
    early->release();
    EXPECT_EQ(log.events, (std::vector<std::string>{"early enter @0"}));
    root->onEnterTransitionDidFinish();
    auto* late = new NoticeNode("late", &log);
    root->addChild(late);
    late->release();
    EXPECT_EQ(log.with("late"), (std::vector<std::string>{"late enter @0", "late finished @0"}));
    root->removeChild(late);
    EXPECT_EQ(log.events.back(), "late exit @0");
    root->onExit();
}

TEST(NodeNotices, ChildRemovingItsSiblingDuringExitIsSafe) {
    struct Remover : Node {
        Node* sibling = nullptr;
        void onExit() override {
            if (sibling && sibling->getParent())
                sibling->removeFromParent();
            Node::onExit();
        }
    };
    Owned<Node> root(new Node());
    auto* first = new Remover();
    auto* second = new Node();
    first->sibling = second;
    root->addChild(first);
    root->addChild(second);
    first->release();
    second->release();
    root->onEnter();
    root->onExit();
    EXPECT_EQ(root->getChildrenCount(), 1u);
}

// --- Virtual setters ------------------------------------------------------------------------

struct SetterLog : Node {
    std::vector<std::string> calls;
    void setScaleX(float s) override {
        Node::setScaleX(s);
        calls.push_back("scaleX");
    }
    void setScaleY(float s) override {
        Node::setScaleY(s);
        calls.push_back("scaleY");
    }
};

TEST(NodeSetters, UniformScaleGoesThroughBothAxisSetters) {
    Owned<SetterLog> n(new SetterLog());
    n->setScale(3);
    EXPECT_EQ(n->calls, (std::vector<std::string>{"scaleX", "scaleY"}));
    EXPECT_EQ(n->getScaleX(), 3);
    EXPECT_EQ(n->getScaleY(), 3);
}

TEST(NodeSetters, PlainRotationSetsBothAngles) {
    Owned<Node> n(new Node());
    n->setRotation(33);
    EXPECT_EQ(n->getRotationX(), 33);
    EXPECT_EQ(n->getRotationY(), 33);
    n->setRotationY(-5);
    EXPECT_EQ(n->getRotationX(), 33);
    EXPECT_EQ(n->getRotationY(), -5);
}

TEST(NodeSetters, OpacityDoesNotCascade) {
    Owned<Node> parent(new Node());
    auto* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(10);
    parent->setColor({1, 2, 3});
    EXPECT_EQ(child->getOpacity(), 255);
    EXPECT_EQ(child->getColor(), Color3B(255, 255, 255));
}

TEST(NodeSetters, DefaultsOfAPlainNode) {
    Owned<Node> n(new Node());
    EXPECT_EQ(n->getAnchorPoint(), Vec2(0, 0));
    EXPECT_FALSE(n->isIgnoreAnchorPointForPosition());
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(n->getZOrder(), 0);
    EXPECT_EQ(n->getScaleX(), 1);
    EXPECT_EQ(n->getOpacity(), 255);
}

// --- Visit ----------------------------------------------------------------------------------

struct DrawLog : Node {
    std::vector<std::string>* out = nullptr;
    std::string name;
    Vec2 worldOrigin;
    void draw(Renderer*, const Affine& world) override {
        out->push_back(name);
        worldOrigin = world.apply({0, 0});
    }
};

TEST(NodeVisit, DrawsNegativeZBeforeParentAndSkipsInvisibleSubtrees) {
    std::vector<std::string> order;
    auto make = [&](const char* name) {
        auto* n = new DrawLog();
        n->out = &order;
        n->name = name;
        return n;
    };
    Owned<DrawLog> root(make("root"));
    DrawLog* back = make("back");
    DrawLog* front = make("front");
    DrawLog* hidden = make("hidden");
    DrawLog* hiddenKid = make("hiddenKid");
    root->addChild(front, 1);
    root->addChild(back, -1);
    root->addChild(hidden, 0);
    hidden->addChild(hiddenKid);
    hidden->setVisible(false);
    front->setPosition({5, 6});
    root->setPosition({1, 1});
    for (Node* n : {static_cast<Node*>(back), static_cast<Node*>(front), static_cast<Node*>(hidden),
                    static_cast<Node*>(hiddenKid)})
        n->release();
    root->visit(nullptr, Affine::identity());
    EXPECT_EQ(order, (std::vector<std::string>{"back", "root", "front"}));
    EXPECT_EQ(front->worldOrigin, Vec2(6, 7));
}

} // namespace
