/*
 * Checks pages built from code dictionaries: their flags and gravity, where their children end up
 * in the node tree, how accelerometer samples are used, when a delayed prologue starts, and how a
 * page turn moves a sprite. Settings are read from the page itself, while createNode, getNode or
 * putOnStage has to run before a test looks at the nodes or the layer. Timed tests move the clock
 * through frame and frames, so an expectation belongs to a known elapsed time.
 */
#include "engine/actions/FiniteTimeAction.h"
#include "engine/input/Accelerometer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/graphics/SymbolTestSupport.h"
#include "vorlen/graphics/VLSCCPageLayer.h"
#include "vorlen/graphics/VLSPage.h"
#include "vorlen/player/VLSPlatform.h"
#include "vorlen/resources/VLSResourceArray.h"

#include <box2d/b2_world.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorlen {
namespace {

using test::boolean;
using test::groupDict;
using test::num;
using test::real;
using test::str;
using test::symbolDict;

class PageTest : public test::SymbolTest {
protected:
    // The shared platform object outlives the test, so an orientation code left at 5 would turn
    // the axes of samples in later tests.
    void TearDown() override {
        VLSPlatform::sharedPlatform()->setOrientationCode(0);
        test::SymbolTest::TearDown();
    }
};

// Counts how often it is triggered.
class CountingAction : public VLSAction {
public:
    CountingAction() : VLSAction(nullptr) {}
    void _trigger() override { ++triggers; }
    int triggers = 0;
};

TEST_F(PageTest, PageFlagsComeFromCode509OrFromTheThreeSingleFlags) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::uint32_t, VLSObject*>> codes;
        std::uint32_t flags;
    };
    // The single flags add up as 1 for 501, 2 for 502 and 4 for 412, giving 7 together. In the
    // first case 501 would add 1, but 509 replaces the sum and the result stays 6.
    const Case cases[] = {
        {"509 wins over the single flags", {{509, num(6)}, {501, boolean(true)}}, 6},
        {"501 alone gives bit 0", {{501, boolean(true)}}, 1},
        {"501, 502 and 412", {{501, boolean(true)}, {502, boolean(true)}, {412, boolean(true)}}, 7},
        {"502 alone gives bit 1", {{502, boolean(true)}}, 2},
        {"nothing", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VLSCodeDictionary* d = symbolDict(1011, {{407, num(4)}, {402, str("")}}, {});
        for (const auto& [code, value] : c.codes)
            d->setObjectForKey(value, code);
        auto* page = make<VLSPage>(d);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getPageFlags(), c.flags);
        EXPECT_EQ(page->hasWorld(), (c.flags & VLSPage::kFlagPhysics) != 0);
        EXPECT_EQ(page->shouldRunUpdater(), (c.flags & VLSPage::kFlagPhysics) != 0);
    }
}

TEST_F(PageTest, PhysicsPageGravityIsDirectionTimesScaleReadOnlyWithThePhysicsFlag) {
    struct Case {
        const char* what;
        bool physics;
        b2Vec2 gravity;
    };
    const Case cases[] = {
        {"physics without 503 or 504: (0, 1) x 9.8", true, b2Vec2(0.0f, 9.8f)},
        {"no physics: 503 and 504 are ignored", false, b2Vec2(0.0f, 9.8f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VLSCodeDictionary* d = symbolDict(1011, {{407, num(4)}, {402, str("")}}, {});
        if (c.physics) {
            d->setObjectForKey(boolean(true), 501);
        } else {
            // Both values differ from the defaults, so reading them without the physics flag would
            // show: gravity would be (2, 0), as for the scaled page below, and not (0, 9.8).
            d->setObjectForKey(real(2.0), 503);
            d->setObjectForKey(str("1,0"), 504);
        }
        auto* page = make<VLSPage>(d);
        ASSERT_NE(page, nullptr);
        EXPECT_FLOAT_EQ(page->getGravityScale(), 9.8f);
        // A page without physics makes its world on demand with the same gravity.
        const b2Vec2 gravity = page->getWorld()->GetGravity();
        EXPECT_FLOAT_EQ(gravity.x, c.gravity.x);
        EXPECT_FLOAT_EQ(gravity.y, c.gravity.y);
    }
    auto* scaled = make<VLSPage>(symbolDict(
        1011,
        {{407, num(4)}, {402, str("")}, {501, boolean(true)}, {503, real(2.0)}, {504, str("1,0")}},
        {}));
    ASSERT_NE(scaled, nullptr);
    EXPECT_FLOAT_EQ(scaled->getWorld()->GetGravity().x, 2.0f);
    EXPECT_FLOAT_EQ(scaled->getWorld()->GetGravity().y, 0.0f);
}

TEST_F(PageTest, WorldBoundarySplitsChildrenBetweenWorldNodeAndLayerAndIsAttachedToNeither) {
    // Codes 301 and 414 refer to a group by its number plus one, so 414 = 7 means group 6, the
    // boundary. It stands at index 2 of five: the two before it go to the world node, the two
    // after it to the layer. Each keeps its index as z-order, which is why 2 is missing from the
    // table.
    auto* page = make<VLSPage>(
        symbolDict(1011, {{407, num(9)}, {402, str("")}, {301, str("5,6,7,8,9")}, {414, num(7)}},
                   {groupDict(4, "c0"), groupDict(5, "c1"), groupDict(6, "boundary"),
                    groupDict(7, "c3"), groupDict(8, "c4")}));
    ASSERT_NE(page, nullptr);
    // The tree as createNode builds it; initNode then applies each child's stored z-order.
    engine::Node* layer = page->createNode();
    engine::Node* world = page->getWorldNode();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->getParent(), layer);
    struct Expect {
        const char* tag;
        engine::Node* parent;
        int z;
        bool onLayer;
    };
    const Expect expected[] = {
        {"c0", world, 0, false},
        {"c1", world, 1, false},
        {"c3", layer, 3, true},
        {"c4", layer, 4, true},
    };
    for (const Expect& e : expected) {
        auto* group = static_cast<VLSGraphicGroup*>(page->getResourceForTag(e.tag));
        EXPECT_EQ(group->getNode()->getParent(), e.parent) << e.tag;
        EXPECT_EQ(group->getNode()->getZOrder(), e.z) << e.tag;
        EXPECT_EQ(group->isOnSymbolLayer(), e.onLayer) << e.tag;
    }
    auto* boundary = static_cast<VLSGraphicGroup*>(page->getResourceForTag("boundary"));
    // After the full build, too, the boundary must hang nowhere; having no node at all is just as
    // good.
    page->getNode();
    engine::Node* boundaryNode = boundary->getNodeIfAny();
    EXPECT_TRUE(!boundaryNode || !boundaryNode->getParent());

    // Without a boundary every child is in the world node.
    auto* plain = make<VLSPage>(symbolDict(1011, {{407, num(6)}, {402, str("")}, {301, str("5,6")}},
                                           {groupDict(4, "a"), groupDict(5, "b")}));
    plain->getNode();
    for (const char* tag : {"a", "b"})
        EXPECT_EQ(static_cast<VLSGraphic*>(plain->getResourceForTag(tag))->getNode()->getParent(),
                  plain->getWorldNode())
            << tag;
}

TEST_F(PageTest, SceneGraphicLeavesTheChildrenAndTheClipIndexCountsTheStoredChildren) {
    // Code 412 takes the first stored child out as the scene graphic, so four stored groups leave
    // three children. Code 413 = 3 still counts from 0 over all four (scene, a, b, c) and means c,
    // which now has index 2.
    auto* page = make<VLSPage>(symbolDict(
        1011,
        {{407, num(8)}, {402, str("")}, {301, str("5,6,7,8")}, {412, boolean(true)}, {413, num(3)}},
        {groupDict(4, "scene"), groupDict(5, "a"), groupDict(6, "b"), groupDict(7, "c")}));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getSceneGraphic(), page->getResourceForTag("scene"));
    EXPECT_EQ(page->getChildren()->count(), 3u);
    EXPECT_EQ(page->getClipGraphic(), page->getResourceForTag("c"));
    EXPECT_EQ(page->getChildren()->getResourceAtIndex(2), page->getResourceForTag("c"));
    page->getNode();
    EXPECT_EQ(page->getSceneGraphic()->getNodeIfAny(), page->getWorldNode());
    EXPECT_FALSE(page->getWorldNode()->isIgnoreAnchorPointForPosition());

    // A plain symbol is its own scene graphic; a page without the flag has none.
    auto* noScene = make<VLSPage>(symbolDict(1011, {{407, num(4)}, {402, str("")}}, {}));
    EXPECT_EQ(noScene->getSceneGraphic(), nullptr);
    auto* symbol = make(symbolDict(1001, {{407, num(4)}, {402, str("")}}, {}));
    EXPECT_EQ(symbol->getSceneGraphic(), symbol);
}

TEST_F(PageTest, AccelerometerAxesFollowTheOrientationCode) {
    // Codes 0 to 7 act as bits: 4 swaps the axes, then 1 negates the new x and 2 the new y. Code 5
    // turns (1, 2) into (2, 1) and then into (-2, 1). Code 9 lies past 7 and leaves the sample as
    // it is.
    const std::pair<int, engine::Vec2> cases[] = {
        {0, {1, 2}},  {1, {-1, 2}}, {2, {1, -2}},  {3, {-1, -2}}, {4, {2, 1}},
        {5, {-2, 1}}, {6, {2, -1}}, {7, {-2, -1}}, {9, {1, 2}},
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(VLSCCPageLayer::mapAxes(code, 1.0f, 2.0f), expected) << code;

    auto* page =
        make<VLSPage>(symbolDict(1011, {{407, num(4)}, {402, str("")}, {502, boolean(true)}}, {}));
    putOnStage(page);
    EXPECT_TRUE(page->getLayer()->isAccelerometerEnabled());
    VLSPlatform::sharedPlatform()->setOrientationCode(5);
    // Code 5 swaps (0.5, -0.25) to (-0.25, 0.5) and negates x; times the default scale of 9.8 this
    // is the gravity expected below.
    page->getLayer()->didAccelerate({0.5, -0.25, 0.0, 0.0});
    EXPECT_FLOAT_EQ(page->getWorld()->GetGravity().x, 0.25f * 9.8f);
    EXPECT_FLOAT_EQ(page->getWorld()->GetGravity().y, 0.5f * 9.8f);
}

TEST_F(PageTest, ShakeOfSpeedEightTriggersOnceAndSamplesWithinTheCoolDownAreIgnored) {
    auto* page = make<VLSPage>(symbolDict(1011, {{407, num(4)}, {402, str("")}}, {}));
    ASSERT_NE(page, nullptr);
    auto* shake = new CountingAction();
    page->addRuntimeResource(shake);
    page->getShakeActions(true)->pushBack(shake);
    putOnStage(page);
    VLSCCSymbolLayer* layer = page->getLayer();
    EXPECT_TRUE(layer->isAccelerometerEnabled()) << "shake actions switch the accelerometer on";

    // Samples 0.25 s apart whose axis changes sum to 2.0: speed 8.
    layer->didAccelerate({0.0, 0.0, 0.0, 0.0});
    frame(0.25f);
    // The sample before this one only gives the values to compare with. The changes 1 + 0.5 + 0.5
    // = 2.0 over 0.25 s make the speed of 8 that triggers.
    layer->didAccelerate({1.0, -0.5, 0.5, 0.0});
    EXPECT_EQ(shake->triggers, 1);
    // Within the 1.5 s cool-down even a violent sample does nothing.
    for (int i = 0; i < 5; ++i) {
        // Five steps reach 1.25 s after the shake, still inside the cool-down, while x jumps
        // between -3 and 3: a change of 6 in 0.25 s is a speed of 24, three times the shake above.
        frame(0.25f);
        layer->didAccelerate({i % 2 ? 3.0 : -3.0, 0.0, 0.0, 0.0});
    }
    EXPECT_EQ(shake->triggers, 1);

    // A slower change (speed 6) after the cool-down is no shake either.
    frames(3, 0.25f);
    // 1.25 s and three more frames put this sample 2.0 s after the shake, past the 1.5 s.
    layer->didAccelerate({0.0, 0.0, 0.0, 0.0}); // ends the cool-down
    frame(0.25f);
    layer->didAccelerate({0.5, 0.0, 0.0, 0.0});
    EXPECT_EQ(shake->triggers, 1);
}

TEST_F(PageTest, PrologueWaitingForTheTransitionStartsItsDelayWhenTheSceneHasEntered) {
    auto* page =
        make<VLSPage>(symbolDict(1011, {{407, num(6)}, {402, str("5")}},
                                 {test::actionGroupDict(4, "p", 5.0), test::memberDict(5, 4)}));
    ASSERT_NE(page, nullptr);
    auto* prologue = dynamic_cast<VLSAction*>(page->getResourceForTag("p"));
    page->triggerPrologueActionGroups(0.3f, true);
    EXPECT_TRUE(page->getPageLayer()->getPrologueWaitsForTransition());
    // Ten frames last 1 s, more than three times the 0.3 s delay, so a delay that ran before the
    // scene entered would be over by now.
    frames(10, 0.1f);
    EXPECT_FALSE(prologue->isRunning()) << "the scene is not on stage yet";
    putOnStage(page);
    EXPECT_FALSE(page->getPageLayer()->getPrologueWaitsForTransition());
    // The prologue is looked at after 0.2 s and after 0.4 s, to either side of the 0.3 s delay, as
    // adding 0.1 in floats need not hit 0.3 exactly.
    frames(2, 0.1f);
    EXPECT_FALSE(prologue->isRunning());
    frames(2, 0.1f);
    EXPECT_TRUE(prologue->isRunning());
}

TEST_F(PageTest, ForwardPageTurnRotatesFromATenthAndMovesFromThreeTenthsToTheRightEdgeAtTheEnd) {
    engine::Node* parent = engine::Node::create();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(parent);
    engine::Director::shared().runWithScene(scene);
    frame(0.0f);
    engine::Sprite* sprite = engine::Sprite::create();
    parent->addChild(sprite);
    const float width = 1000.0f;
    sprite->runAction(VLSCCPageLayer::pageTurnAnimation(sprite, 1.0f, true, width));
    frame(0.0f); // a new engine action's first step is of 0 seconds
    struct Sample {
        float t;
        float rotation;
        float x;
    };
    // rotate 0.1 .. 0.4 s to 30 degrees; move 0.3 .. 1.0 s from -150 to 1000.
    const Sample samples[] = {
        {0.1f, 0.0f, -150.0f},
        {0.25f, 15.0f, -150.0f},
        {0.4f, 30.0f, -150.0f + 1150.0f / 7.0f},
        {1.0f, 30.0f, 1000.0f},
    };
    float at = 0.0f;
    for (const Sample& s : samples) {
        // frame takes a step, not a point in time, hence the difference. At 0.25 s half of the 0.3
        // s rotation is done, 15 degrees; at 0.4 s the move has run 0.1 of its 0.7 s, a seventh of
        // the 1150 points.
        frame(s.t - at);
        at = s.t;
        EXPECT_NEAR(sprite->getRotation(), s.rotation, 0.05f) << s.t;
        EXPECT_NEAR(sprite->getPositionX(), s.x, 0.5f) << s.t;
    }
    // A little more time carries the clock past the end whatever the rounding of the summed steps,
    // so the finished animation is off the sprite.
    frame(0.001f);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

} // namespace
} // namespace vorlen
