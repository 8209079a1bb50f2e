/*
 * Checks how a group of graphics reads its codes, tests points against its body, builds its node
 * tree, runs actions, passes opacity and visibility on, and is replicated. Groups made as locals
 * stand alone; those passed to add() live in the table of a resource manager or a symbol, where
 * parents, children and action targets are found by index. Values read from codes are the stored
 * state, initNode copies them to the node, and later changes to the node show in the polygon and
 * body box results. The fixtures free their table before the base fixture is torn down.
 */
#include "engine/actions/DelayTime.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "tests/graphics/GraphicTestSupport.h"
#include "tests/resources/ValueBuilders.h"
#include "vorlen/actions/VLSAction.h"
#include "vorlen/graphics/VLSCCNode.h"
#include "vorlen/graphics/VLSCCSymbolLayer.h"
#include "vorlen/graphics/VLSGraphic.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/graphics/VLSParticleSprite.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/resources/VLSResourceArray.h"
#include "vorlen/resources/VLSResourceManager.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorlen {
namespace {

using test::boolean;
using test::dict;
using test::num;
using test::real;
using test::str;

class GraphicGroupTest : public test::GraphicTest {
protected:
    void SetUp() override {
        test::GraphicTest::SetUp();
        // Made after the base fixture's SetUp and released before its TearDown, so the resources
        // in the table live entirely within the time the base environment exists.
        m_manager = new VLSResourceManager("groups", nullptr, nullptr);
    }
    void TearDown() override {
        m_manager->release();
        test::GraphicTest::TearDown();
    }
    // Stores a new resource in the manager's table (which owns it from then on).
    template <typename T>
    T* add(T* resource) {
        // Storing the resource also gives it the index that setParentId and setTargetGraphicId
        // refer to, so it must be added before it is linked. The tests do not release what they
        // add.
        m_manager->addRuntimeResource(resource);
        return resource;
    }

    VLSResourceManager* m_manager = nullptr;
};

// An action of a given kind whose engine action lasts a second, recording its interrupts.
class KindAction : public VLSAction {
public:
    // The kind given here comes back from getActionType, and that decides which running-action
    // slot of a group the action takes.
    explicit KindAction(unsigned kind) : VLSAction(nullptr), m_kind(kind) {}
    unsigned getActionType() const override { return m_kind; }
    void interrupt() override {
        // Counts first and then lets the base class do the real work: it ends the action, and
        // without it the slot and the engine action would stay in place.
        ++interrupts;
        VLSAction::interrupt();
    }
    // A delay changes nothing on the node, and no test here lets a second pass, so a triggered
    // action keeps running until it is interrupted.
    engine::FiniteTimeAction* makeMidCCAction(bool, float) override {
        return engine::DelayTime::create(1.0f);
    }
    int interrupts = 0;

private:
    unsigned m_kind;
};

TEST_F(GraphicGroupTest, GroupWithoutPropertiesHasAnEmptyBodyNoExpressionAndNoGestures) {
    VLSGraphicGroup group(nullptr);
    EXPECT_EQ(group.getBodyRect(), engine::Rect());
    EXPECT_EQ(group.getBodyShape(), 0);
    EXPECT_EQ(group.getVisibilityExpressionId(), VLSResource::kNoIndex);
    EXPECT_FALSE(group.getUsingGestures());
    EXPECT_FALSE(group.getUsesSpriteFrames());
    EXPECT_FALSE(group.getChildrenShareNode());
    EXPECT_EQ(group.getChildren()->count(), 0u);
    EXPECT_EQ(group.getChildren()->getOwner(), &group);
    // The loop covers kinds with a slot and kinds without one; both must answer null before an
    // action has run.
    for (unsigned kind = 0; kind <= 10; ++kind)
        EXPECT_EQ(group.getRunningActionForType(kind), nullptr) << kind;
}

TEST_F(GraphicGroupTest, BodyRectDefaultsToTheSizeReadBeforeItAndDragAreaNeedsItsSwitch) {
    // With a content scale factor of 2 the size "80,40" is halved to 40 x 20, and the default body
    // follows that halved size. The rectangles of 306 and 308 are taken as written, as the second
    // group shows.
    engine::Director::shared().setContentScaleFactor(2.0f);
    VLSGraphicGroup sized(dict({{206, str("80,40")}, {306, str("1,2,3,4")}, {312, num(5)}}));
    EXPECT_EQ(sized.getBodyRect(), engine::Rect(0.0f, 0.0f, 40.0f, 20.0f));
    // 306 is read only when 305 is present.
    EXPECT_EQ(sized.getDragArea(), engine::Rect());
    EXPECT_TRUE(sized.getUsingGestures());

    // Here 305 and 307 are present, so the rectangles 306 and 308 that go with them are read, and
    // the body no longer falls back to the size in 206.
    VLSGraphicGroup explicitBody(dict({{206, str("80,40")},
                                       {305, num(1)},
                                       {306, str("1,2,3,4")},
                                       {307, num(1)},
                                       {308, str("5,6,7,8")},
                                       {302, boolean(true)},
                                       {303, num(4)},
                                       {304, boolean(true)},
                                       {311, num(9)},
                                       {301, str("2,3")}}));
    EXPECT_EQ(explicitBody.getBodyRect(), engine::Rect(5.0f, 6.0f, 7.0f, 8.0f));
    EXPECT_EQ(explicitBody.getDragRestricted(), 1);
    EXPECT_EQ(explicitBody.getDragArea(), engine::Rect(1.0f, 2.0f, 3.0f, 4.0f));
    EXPECT_EQ(explicitBody.getBodyShape(), 1);
    EXPECT_TRUE(explicitBody.getUsesSpriteFrames());
    EXPECT_EQ(explicitBody.getInitialFrameIndex(), 4u);
    EXPECT_TRUE(explicitBody.getChildrenShareNode());
    // References are stored counting from 1 and held counting from 0: 9 in code 311 becomes index
    // 8, and the children "2,3" become positions 1 and 2.
    EXPECT_EQ(explicitBody.getVisibilityExpressionId(), 8u);
    ASSERT_EQ(explicitBody.getChildren()->count(), 2u);
    EXPECT_EQ(explicitBody.getChildren()->positionAt(0), 1u);
    EXPECT_EQ(explicitBody.getChildren()->positionAt(1), 2u);
}

TEST_F(GraphicGroupTest, BodyContainsPointsOnItsEdgeForRectanglesAndCircles) {
    struct Case {
        const char* what;
        int shape;
        engine::Vec2 point;
        bool inside;
    };
    // Body (10, 20, 40, 60): the circle's centre is (30, 50), its radius 20.
    const Case cases[] = {
        {"rect inside", 0, {30.0f, 50.0f}, true},
        {"rect corner", 0, {10.0f, 20.0f}, true},
        {"rect far edge", 0, {50.0f, 80.0f}, true},
        {"rect just outside", 0, {50.01f, 50.0f}, false},
        {"circle centre", 1, {30.0f, 50.0f}, true},
        {"circle on its edge", 1, {50.0f, 50.0f}, true},
        {"circle top edge", 1, {30.0f, 70.0f}, true},
        {"circle just outside", 1, {50.01f, 50.0f}, false},
        {"circle misses the rect corner", 1, {11.0f, 21.0f}, false},
        {"any other shape is a circle", 7, {11.0f, 21.0f}, false},
    };
    // A group of its own for each case, given its body through the setters instead of codes.
    for (const Case& c : cases) {
        VLSGraphicGroup group(nullptr);
        group.setBodyRect({10.0f, 20.0f, 40.0f, 60.0f});
        group.setBodyShape(c.shape);
        EXPECT_EQ(group.containsPointInBody(c.point), c.inside) << c.what;
    }
}

TEST_F(GraphicGroupTest, BodyPolygonFollowsTheNodeAndCirclesHaveSixteenPointsFromTheTop) {
    // Anchor "0,0" places the body's lower left corner exactly on the position (100, 0), which
    // gives the corners below without an offset.
    VLSGraphicGroup box(dict({{205, str("100,0")}, {206, str("10,20")}, {207, str("0,0")}}));
    box.initNode();
    // The point put in beforehand must survive: getTransformedPolygon adds to the vector and does
    // not clear it, so a caller that reuses a vector clears it first, as done further down.
    std::vector<engine::Vec2> points{{-1.0f, -1.0f}};
    box.getTransformedPolygon(points);
    // Appended to what the caller had, corners in the node's current place.
    const std::vector<engine::Vec2> expected{
        {-1.0f, -1.0f}, {100.0f, 0.0f}, {100.0f, 20.0f}, {110.0f, 20.0f}, {110.0f, 0.0f}};
    EXPECT_EQ(points, expected);
    // Moves the node without touching the stored position. The first corner moves along, so the
    // polygon is worked out from the node and not from the codes.
    box.getNode()->setPosition({0.0f, 0.0f});
    points.clear();
    box.getTransformedPolygon(points);
    EXPECT_EQ(points[0], engine::Vec2(0.0f, 0.0f));

    // Bounding boxes of the body in the parent's and in world space.
    box.getNode()->setPosition({100.0f, 0.0f});
    // Scaled by 2, the 10 x 20 body covers 20 x 40 in its parent. The world box adds the root's
    // 1000 to x and leaves the size alone.
    box.getNode()->setScale(2.0f);
    engine::Node* root = engine::Node::create();
    root->setPosition({1000.0f, 0.0f});
    root->addChild(box.getNode());
    EXPECT_EQ(box.getBodyBoundingBox(), engine::Rect(100.0f, 0.0f, 20.0f, 40.0f));
    EXPECT_EQ(box.getBodyBoundingBoxWorld(), engine::Rect(1100.0f, 0.0f, 20.0f, 40.0f));
    // The way back into the body's own space: (120 - 100) / 2 = 10 and 40 / 2 = 20, the far corner
    // of the body. From the world the root's 1000 is taken off first.
    EXPECT_EQ(box.convertPositionFromParentNode({120.0f, 40.0f}), engine::Vec2(10.0f, 20.0f));
    EXPECT_EQ(box.convertPositionFromWorld({1120.0f, 40.0f}), engine::Vec2(10.0f, 20.0f));
    root->removeChild(box.getNode());

    VLSGraphicGroup circle(nullptr);
    circle.setBodyShape(1);
    circle.setBodyRect({0.0f, 0.0f, 20.0f, 40.0f});
    circle.getNode()->setAnchorPoint({0.0f, 0.0f});
    points.clear();
    circle.getTransformedPolygon(points);
    ASSERT_EQ(points.size(), 16u);
    // Centre (10, 10): w/2 above the bottom edge, not h/2. n = 15 first, n = 0 last.
    const double step = 3.14159265358979323846 / 8.0;
    // The angles run downwards in steps of 22.5 degrees: the first point lies at 337.5 degrees,
    // about (19.24, 6.17), and the last at 0 degrees, (20, 10).
    EXPECT_NEAR(points[0].x, 10.0 + 10.0 * std::cos(15 * step), 1e-4);
    EXPECT_NEAR(points[0].y, 10.0 + 10.0 * std::sin(15 * step), 1e-4);
    EXPECT_NEAR(points[15].x, 20.0, 1e-4);
    EXPECT_NEAR(points[15].y, 10.0, 1e-4);
}

TEST_F(GraphicGroupTest, GroupsIntersectWhenTheirPlacedBodiesOverlap) {
    struct Case {
        const char* what;
        engine::Vec2 otherPosition;
        bool intersects;
    };
    // The first group covers 0 to 10 on both axes. At x 10 the second one shares just an edge with
    // it, and that counts as intersecting.
    const Case cases[] = {{"overlapping", {5.0f, 5.0f}, true},
                          {"touching", {10.0f, 0.0f}, true},
                          {"apart", {30.0f, 0.0f}, false}};
    for (const Case& c : cases) {
        VLSGraphicGroup a(dict({{206, str("10,10")}, {207, str("0,0")}}));
        VLSGraphicGroup b(dict({{206, str("10,10")}, {207, str("0,0")}}));
        a.initNode();
        b.initNode();
        b.getNode()->setPosition(c.otherPosition);
        // Asked in both directions, because the answer must not depend on which group is the
        // caller.
        EXPECT_EQ(a.intersects(&b), c.intersects) << c.what;
        EXPECT_EQ(b.intersects(&a), c.intersects) << c.what;
    }
}

TEST_F(GraphicGroupTest, NodeTreeHoldsEveryChildsNodeUnlessChildrenShareTheNode) {
    auto childNodes = [](const engine::Node* node) {
        return std::vector<engine::Node*>(node->getChildren().begin(), node->getChildren().end());
    };
    for (bool share : {false, true}) {
        VLSGraphicGroup group(nullptr);
        group.setChildrenShareNode(share);
        VLSGraphic plain(nullptr);
        VLSGraphicGroup inner(nullptr);
        group.getChildren()->pushBack(&plain);
        group.getChildren()->pushBack(&inner);
        engine::Node* node = group.createNode();
        auto* notifying = dynamic_cast<VLSCCNode*>(node);
        ASSERT_NE(notifying, nullptr);
        EXPECT_EQ(notifying->getOwner(), &group);
        // The children get their nodes in both rounds. Sharing decides whether these are attached
        // under the group's node, not whether they exist.
        ASSERT_NE(plain.getNodeIfAny(), nullptr);
        ASSERT_NE(inner.getNodeIfAny(), nullptr);
        const std::vector<engine::Node*> expected =
            share ? std::vector<engine::Node*>{}
                  : std::vector<engine::Node*>{plain.getNodeIfAny(), inner.getNodeIfAny()};
        EXPECT_EQ(childNodes(node), expected) << share;
        // A second walk keeps the same nodes in their places.
        EXPECT_EQ(group.createNode(), node);
        EXPECT_EQ(childNodes(node), expected) << share;
    }
}

TEST_F(GraphicGroupTest, InitNodeResetsTheFrameIndexAndInitialisesEveryChild) {
    VLSGraphicGroup group(dict({{302, boolean(true)}, {303, num(3)}}));
    VLSGraphic child(dict({{205, str("7,8")}}));
    group.getChildren()->pushBack(&child);
    group.createNode();
    // Frame index and child position are both changed away from their stored values, so that the
    // checks after initNode can tell a reset from values that were never touched.
    group.setCurrentFrameIndex(9);
    child.getNode()->setPosition({0.0f, 0.0f});
    group.initNode();
    EXPECT_EQ(group.getCurrentFrameIndex(), 3u);
    EXPECT_EQ(child.getNodeIfAny()->getPosition(), engine::Vec2(7.0f, 8.0f));
    // Without bindings, x and y both come from the stored position.
    VLSGraphicGroup placed(dict({{205, str("3,4")}, {214, real(-2.5)}}));
    // The stored z-order -2.5 arrives at the node as -2 and not -3: the fraction is dropped
    // towards zero.
    placed.initNode();
    EXPECT_EQ(placed.getNode()->getPosition(), engine::Vec2(3.0f, 4.0f));
    EXPECT_EQ(placed.getNode()->getZOrder(), -2);
}

TEST_F(GraphicGroupTest, AccumulatedOpacityZeroHidesTheNodeNonZeroShowsItAndOpacityIsReported) {
    test::RecordingGroup group;
    group.initNode();
    // Stored values reach the node in their order: position x, y, scale x, y, skew x, y,
    // rotation, z-order.
    EXPECT_EQ(group.kinds, (std::vector<unsigned>{0, 1, 2, 3, 6, 7, 4, 8}));
    // Emptied so that the next comparison sees the opacity report alone and not the eight from
    // initNode.
    group.kinds.clear();
    group.setRunningOpacity(0);
    group.updateAccOpacity();
    EXPECT_FALSE(group.getNode()->isVisible());
    EXPECT_EQ(group.kinds, std::vector<unsigned>{VLSGraphic::kNodePropertyOpacity});
    // An opacity of 1 is enough to show the node again; hiding needs exactly 0. Passing false
    // updates the visibility without a report, so the list still has its one entry from before.
    group.setRunningOpacity(1);
    group.updateAccOpacity(false);
    EXPECT_TRUE(group.getNode()->isVisible());
    EXPECT_EQ(group.kinds.size(), 1u);
    // A group hidden while the page runs stays hidden whatever its opacity.
    group.hide();
    group.updateAccOpacity();
    EXPECT_FALSE(group.getNode()->isVisible());
}

TEST_F(GraphicGroupTest, SecondActionOfAKindInterruptsTheFirstWhileOtherKindsKeepRunning) {
    auto* group = add(new VLSGraphicGroup(nullptr));
    // Makes the node up front, because a group without one just interrupts the earlier action and
    // does not start the new one.
    group->getNode();
    auto* firstMove = add(new KindAction(VLSAction::kActionTypeMove));
    auto* secondMove = add(new KindAction(VLSAction::kActionTypeMove));
    auto* fade = add(new KindAction(VLSAction::kActionTypeFade));
    // The actions refer to their target by index, which works because the group and the actions
    // are in the same manager's table. The casts give the list a single element type.
    for (VLSAction* action : {static_cast<VLSAction*>(firstMove), static_cast<VLSAction*>(fade),
                              static_cast<VLSAction*>(secondMove)})
        action->setTargetGraphicId(group->getIndex());

    firstMove->trigger();
    fade->trigger();
    EXPECT_EQ(group->getRunningActionForType(VLSAction::kActionTypeMove), firstMove);
    EXPECT_EQ(group->getRunningActionForType(VLSAction::kActionTypeFade), fade);
    // Two engine actions run side by side on one node, one for the move and one for the fade; the
    // kinds do not displace each other.
    EXPECT_EQ(group->getNode()->getNumberOfRunningActions(), 2u);

    // Triggering a second move has to interrupt the first one exactly once, then take over its
    // slot.
    secondMove->trigger();
    EXPECT_EQ(firstMove->interrupts, 1);
    EXPECT_FALSE(firstMove->isRunning());
    EXPECT_EQ(fade->interrupts, 0);
    EXPECT_TRUE(fade->isRunning());
    EXPECT_EQ(group->getRunningActionForType(VLSAction::kActionTypeMove), secondMove);
    EXPECT_EQ(group->getRunningActionForType(VLSAction::kActionTypeFade), fade);
    // The first move's engine action left the node; the fade's and the second move's run.
    EXPECT_EQ(group->getNode()->getNumberOfRunningActions(), 2u);

    // Interrupting an action directly clears its slot as well as its engine action, so no later
    // action of the kind finds a finished one there.
    fade->interrupt();
    EXPECT_EQ(group->getRunningActionForType(VLSAction::kActionTypeFade), nullptr);
    EXPECT_EQ(group->getNode()->getNumberOfRunningActions(), 1u);
}

TEST_F(GraphicGroupTest, GroupWithoutNodeOnlyInterruptsThePreviousActionOfTheKind) {
    VLSGraphicGroup group(nullptr);
    KindAction previous(VLSAction::kActionTypeScale);
    KindAction next(VLSAction::kActionTypeScale);
    // Puts the action into its slot without starting it, which gives runAction something to
    // interrupt while the group still has no node.
    group.setRunningAction(&previous, 0);
    EXPECT_EQ(group.getRunningActionForType(VLSAction::kActionTypeScale), &previous);
    group.runAction(&next);
    EXPECT_EQ(previous.interrupts, 1);
    EXPECT_EQ(group.getNodeIfAny(), nullptr);
    // No engine action was made for the new action, and the slot keeps the previous one: without a
    // node the run ends after the interrupt.
    EXPECT_EQ(next.getCachedCCAction(), nullptr);
    EXPECT_EQ(group.getRunningActionForType(VLSAction::kActionTypeScale), &previous);
}

TEST_F(GraphicGroupTest, RunningActionSlotsExistOnlyForTheSixGraphicKinds) {
    const unsigned withSlot[] = {2, 3, 4, 5, 6, 10};
    const unsigned withoutSlot[] = {0, 1, 7, 8, 9, 11};
    for (unsigned kind : withSlot) {
        VLSGraphicGroup group(nullptr);
        KindAction action(kind);
        // The second argument is 0 for every kind, yet the action is found under its own kind. The
        // slot follows from getActionType and not from this number.
        group.setRunningAction(&action, 0);
        EXPECT_EQ(group.getRunningActionForType(kind), &action) << kind;
        // Exactly one slot holds it.
        int holders = 0;
        // Adds up the comparisons, true counting as 1, over all kinds from 0 to 11, so an action
        // that showed up under a second kind would give 2.
        for (unsigned other = 0; other <= 11; ++other)
            holders += group.getRunningActionForType(other) == &action;
        EXPECT_EQ(holders, 1) << kind;
    }
    for (unsigned kind : withoutSlot) {
        VLSGraphicGroup group(nullptr);
        KindAction action(kind);
        // Storing an action of a kind without a slot is allowed and has no effect: looking it up
        // afterwards gives null.
        group.setRunningAction(&action, kind);
        EXPECT_EQ(group.getRunningActionForType(kind), nullptr) << kind;
    }
}

TEST_F(GraphicGroupTest, ReplicaOfAGroupHasChildReplicasWhoseParentIsTheReplica) {
    auto* group = add(new VLSGraphicGroup(dict({{206, str("10,20")},
                                                {302, boolean(true)},
                                                {303, num(2)},
                                                {305, num(1)},
                                                {306, str("1,2,3,4")},
                                                {307, num(1)},
                                                {308, str("5,6,7,8")},
                                                {311, num(4)},
                                                {312, num(7)}})));
    // One plain graphic and one group, so that the copies can be checked for keeping the class of
    // what they were made from.
    auto* first = add(new VLSGraphic(dict({{205, str("1,1")}})));
    auto* second = add(new VLSGraphicGroup(dict({{205, str("2,2")}})));
    for (VLSGraphic* child : {static_cast<VLSGraphic*>(first), static_cast<VLSGraphic*>(second)}) {
        // The parent id and the parent's list of children are two separate links. Both are set
        // here, and replication has to rebuild both.
        child->setParentId(group->getIndex());
        group->getChildren()->pushBack(child);
    }

    auto* replica = dynamic_cast<VLSGraphicGroup*>(group->replicate(nullptr));
    ASSERT_NE(replica, nullptr);
    EXPECT_EQ(replica->getClassName(), "VLSGraphicGroup");
    EXPECT_NE(replica->getIndex(), group->getIndex());
    // The replica is entered in the same table as the original under an index of its own, so it
    // can be found like the other resources.
    EXPECT_EQ(m_manager->getResource(replica->getIndex()), replica);
    EXPECT_TRUE(replica->getUsesSpriteFrames());
    EXPECT_EQ(replica->getInitialFrameIndex(), 2u);
    EXPECT_EQ(replica->getDragRestricted(), 1);
    EXPECT_EQ(replica->getDragArea(), engine::Rect(1.0f, 2.0f, 3.0f, 4.0f));
    EXPECT_EQ(replica->getBodyShape(), 1);
    EXPECT_EQ(replica->getBodyRect(), engine::Rect(5.0f, 6.0f, 7.0f, 8.0f));
    // The expression is not copied: the replica refers to the same index as the original, 4 in
    // code 311 counted from 0.
    EXPECT_EQ(replica->getVisibilityExpressionId(), 3u);
    // Gestures are not carried over. The original has 7 in code 312, the replica starts with none.
    EXPECT_EQ(replica->getGestures(), 0u);

    VLSResourceArray* children = replica->getChildren();
    ASSERT_EQ(children->count(), 2u);
    const VLSGraphic* originals[] = {first, second};
    for (unsigned i = 0; i < 2; ++i) {
        auto* child = dynamic_cast<VLSGraphic*>(children->getResourceAtIndex(i));
        ASSERT_NE(child, nullptr) << i;
        EXPECT_NE(child, originals[i]) << i;
        EXPECT_EQ(child->getClassName(), originals[i]->getClassName()) << i;
        EXPECT_EQ(child->getPosition(), originals[i]->getPosition()) << i;
        // The copies must point to the new group; had the parent id been copied as it was, they
        // would still name the original.
        EXPECT_EQ(child->getParentId(), replica->getIndex()) << i;
        EXPECT_EQ(m_manager->getResource(child->getIndex()), child) << i;
    }
    // The replicated group keeps its own children.
    EXPECT_EQ(group->getChildren()->getResourceAtIndex(0), first);
    EXPECT_EQ(first->getParentId(), group->getIndex());
}

TEST_F(GraphicGroupTest, ExternalBoundsOutsideASymbolAreTheScaledRectFromTheOrigin) {
    // Without code 207 the origin lies half the scaled size away from the position: x is 100 - 20
    // x -1 = 120, y is 50 - 10 x 2 = 30. The negative x scale then runs 40 to the left, and the
    // result is turned into a rectangle with positive sides starting at x 80.
    VLSGraphicGroup group(dict({{205, str("100,50")}, {206, str("40,20")}, {208, str("-1,2")}}));
    // Origin (100 + 20, 50 - 20); the far corner lies 40 to the left, 40 up.
    EXPECT_EQ(group.getExternalBounds(), engine::Rect(80.0f, 30.0f, 40.0f, 40.0f));
}

// A particle sprite with a system of its own, made without a particle holder.
class ParticlesWithSystem : public VLSParticleSprite {
public:
    ParticlesWithSystem() : VLSParticleSprite(nullptr) {
        // Puts a system made from a default definition straight into the base class's member and
        // stops it, so emission seen later in the test must come from show().
        m_system.reset(engine::ParticleSystem::create(engine::ParticleSystem::Definition{}));
        if (m_system)
            m_system->stopSystem();
    }
};

TEST_F(GraphicGroupTest, GroupWithParticlesKeepsItsNodeVisibleWhenHiddenOrFadedOut) {
    VLSGraphicGroup group(nullptr);
    ParticlesWithSystem particles;
    ASSERT_NE(particles.getParticleSystem(), nullptr);
    VLSGraphic plain(nullptr);
    group.getChildren()->pushBack(&plain);
    group.getChildren()->pushBack(&particles);
    group.createNode();
    group.initNode();
    // The walk of createNode collects the particle sprites among the children; the plain graphic
    // is not in the list.
    EXPECT_EQ(group.getParticleSprites(), std::vector<VLSParticleSprite*>{&particles});

    group.setRunningOpacity(0);
    // Opacity 0 makes a group without particles invisible, but this one's node stays visible,
    // since hiding it would cut off particles still in flight.
    group.updateAccOpacity();
    EXPECT_TRUE(group.getNode()->isVisible());
    // Emission starts although the opacity is still 0: show() goes by visibility, not by opacity.
    group.show();
    EXPECT_TRUE(group.isRunningVisible());
    EXPECT_TRUE(particles.getParticleSystem()->isActive());
    // Hiding stops the emission but leaves the node visible for the particles to fade out.
    group.hide();
    EXPECT_FALSE(group.isRunningVisible());
    EXPECT_FALSE(particles.getParticleSystem()->isActive());
    EXPECT_TRUE(group.getNode()->isVisible());

    // The list is rebuilt by every walk over the tree, without duplicates.
    group.createNode();
    EXPECT_EQ(group.getParticleSprites().size(), 1u);
}

// A symbol's table: its graphics find their parent and their symbol through it.
class GraphicInSymbolTest : public test::GraphicTest {
protected:
    void SetUp() override {
        test::GraphicTest::SetUp();
        // Plays the part the manager has in the other fixture: created after the base SetUp,
        // released before the base TearDown, owner of what add() stores.
        m_symbol = new VLSSymbol(nullptr);
    }
    void TearDown() override {
        m_symbol->release();
        test::GraphicTest::TearDown();
    }
    template <typename T>
    T* add(T* resource) {
        m_symbol->addRuntimeResource(resource);
        return resource;
    }

    VLSSymbol* m_symbol = nullptr;
};

TEST_F(GraphicInSymbolTest, ChildFindsItsParentByIdAndTakesItsOpacityDownFromIt) {
    auto* group = add(new VLSGraphicGroup(nullptr));
    auto* child = add(new VLSGraphic(nullptr));
    child->setParentId(group->getIndex());
    // The child is listed by its index and not by pointer, so the group has to look it up in the
    // symbol's table when it passes its opacity on.
    group->getChildren()->pushBack(child->getIndex());
    EXPECT_EQ(child->getParent(), group);

    group->setRunningOpacity(128);
    child->setRunningOpacity(128);
    // Updating the group is enough, the child is reached from there. Its value is 128 x 128 / 255
    // = 64.25, kept as 64.
    group->updateAccOpacity();
    EXPECT_EQ(child->getAccOpacity(), 64u);

    // An id that names nothing, or no graphic, gives no parent.
    auto* orphan = add(new VLSGraphic(nullptr));
    orphan->setParentId(999);
    EXPECT_EQ(orphan->getParent(), nullptr);
    orphan->updateAccOpacity();
    // Without a parent nothing is multiplied in, and the graphic's own full opacity of 255
    // remains.
    EXPECT_EQ(orphan->getAccOpacity(), 255u);
}

TEST_F(GraphicInSymbolTest, NodeToSymbolTransformEndsAtTheNearestSymbolLayer) {
    auto* group = add(new VLSGraphicGroup(dict({{205, str("10,20")}, {207, str("0,0")}})));
    group->initNode();
    engine::Node* root = engine::Node::create();
    // Without a symbol layer above, the whole chain counts.
    root->addChild(group->getNode());
    root->setPosition({1000.0f, 0.0f});
    // Applied to the point (0, 0): the group's 10 and the root's 1000 add up to x 1010.
    EXPECT_EQ(group->getNodeToSymbolTransform().apply({}), engine::Vec2(1010.0f, 20.0f));

    // The node leaves the root first, because it is about to become a child of the layer and a
    // node has one parent at a time.
    group->getNode()->removeFromParent(false);
    VLSCCSymbolLayer* layer = VLSCCSymbolLayer::create(engine::Color4B(0, 0, 0, 0));
    ASSERT_NE(layer, nullptr);
    layer->setPosition({100.0f, 0.0f});
    root->addChild(layer);
    layer->addChild(group->getNode());
    // The walk up stops below the layer, so neither its 100 nor the root's 1000 counts: (1, 1)
    // plus the group's (10, 20) is (11, 21). The transform the other way must undo exactly this.
    EXPECT_EQ(group->getNodeToSymbolTransform().apply({1.0f, 1.0f}), engine::Vec2(11.0f, 21.0f));
    EXPECT_EQ(group->getSymbolToNodeTransform().apply({11.0f, 21.0f}), engine::Vec2(1.0f, 1.0f));
}

TEST_F(GraphicInSymbolTest, ExternalBoundsArePlacedByTheSymbolsOriginAndScale) {
    // The symbol's position and scale are set as stored values and the test makes no nodes, so the
    // bounds do not depend on a node tree having been built.
    m_symbol->setPosition({50.0f, 0.0f});
    m_symbol->setScale({2.0f, 2.0f});
    auto* group = add(
        new VLSGraphicGroup(dict({{205, str("10,20")}, {206, str("40,20")}, {207, str("0,0")}})));
    // A = (50 + 10 x 2, 20 x 2), B = (50 + 50 x 2, 40 x 2).
    EXPECT_EQ(group->getExternalBounds(), engine::Rect(70.0f, 40.0f, 80.0f, 40.0f));
}

TEST_F(GraphicInSymbolTest, VisibilityExpressionIsTheSymbolsResourceAndLeavesVisibilityAlone) {
    // A plain resource is enough here, since the lookup returns whatever the symbol's table holds
    // under the id. Before an id is set the group answers null.
    auto* expression = add(new VLSResource(nullptr));
    auto* group = add(new VLSGraphicGroup(nullptr));
    EXPECT_EQ(group->getVisibilityExprNode(), nullptr);
    group->setVisibilityExpressionId(expression->getIndex());
    EXPECT_EQ(group->getVisibilityExprNode(), expression);
    // Without expression nodes to evaluate, the stored visibility stands.
    group->initNode();
    EXPECT_TRUE(group->isRunningVisible());
    EXPECT_TRUE(group->getNode()->isVisible());
}

} // namespace
} // namespace vorlen
