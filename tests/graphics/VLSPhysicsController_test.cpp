// A page's physics: dragging a layer with the finger through the mouse joint (a dynamic body
// pulled toward the finger, a static one carried by its node), the joint ending with the touch,
// and the world's gravity from the page and from the accelerometer.

#include "engine/input/Accelerometer.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/system/Log.h"
#include "tests/graphics/PhysicsTestSupport.h"
#include "vorlen/graphics/VLSCCPageLayer.h"
#include "vorlen/graphics/VLSPhysicsController.h"

#include <box2d/b2_body.h>
#include <box2d/b2_mouse_joint.h>
#include <box2d/b2_world.h>
#include <cmath>
#include <gtest/gtest.h>

namespace vorlen::test {
namespace {

using engine::TouchPhase;
using engine::Vec2;

class PhysicsControllerTest : public PhysicsTest {
protected:
    // A finger put down on the layer, whose touch-follow action makes it follow the finger.
    void grab(const std::string& name) {
        touch(TouchPhase::Began, nodePosition(name));
        frames(1);
        ASSERT_EQ(page->getFollowedGraphic(), layer(name));
    }
};

TEST_F(PhysicsControllerTest, ADraggedDynamicBodyIsPulledTowardTheFingerAndLetGoWithIt) {
    seconds(0.5); // the crate settles on the ground
    const Vec2 from = nodePosition("crate");
    grab("crate");
    EXPECT_EQ(heardCount("crate began"), 1);
    auto* joint = static_cast<b2MouseJoint*>(page->getMouseJoint());
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->GetBodyA(), page->getGroundBody());
    EXPECT_EQ(joint->GetBodyB(), layer("crate")->getBody());
    EXPECT_FALSE(joint->GetCollideConnected());
    EXPECT_FLOAT_EQ(joint->GetMaxForce(), 600.0f * layer("crate")->getBody()->GetMass());
    EXPECT_NEAR(joint->GetTarget().x, from.x / 32.0f, 1e-5);

    // The finger moves up and right in small steps; the crate's node never jumps with it but
    // follows its body, which the joint pulls toward the finger.
    const Vec2 to{360.0f, 200.0f};
    for (int i = 1; i <= 20; ++i) {
        const Vec2 at{from.x + (to.x - from.x) * i / 20, from.y + (to.y - from.y) * i / 20};
        const Vec2 before = nodePosition("crate");
        touch(TouchPhase::Moved, at);
        EXPECT_NEAR(page->getMouseJoint()
                        ? static_cast<b2MouseJoint*>(page->getMouseJoint())->GetTarget().y
                        : 0.0f,
                    at.y / 32.0f, 1e-5);
        EXPECT_LT(
            std::hypot(nodePosition("crate").x - before.x, nodePosition("crate").y - before.y),
            20.0f);
    }
    // Between the touch and the next step the node stays where its body put it, although the
    // finger moved it along (the dispatcher as the director calls it at a frame's start).
    const Vec2 before = nodePosition("crate");
    const engine::TouchPoint moved{1, {to.x + 40.0f, kTouchScreenHeight - to.y}};
    engine::Director::shared().getTouchDispatcher().handleTouches(TouchPhase::Moved, {&moved, 1});
    EXPECT_EQ(nodePosition("crate").x, before.x);
    EXPECT_EQ(nodePosition("crate").y, before.y);
    touch(TouchPhase::Moved, to);
    seconds(1.0);
    const Vec2 held = nodePosition("crate");
    EXPECT_NEAR(held.x, to.x, 4.0f);
    EXPECT_NEAR(held.y, to.y, 4.0f);
    // The body is where the node is.
    EXPECT_NEAR(layer("crate")->getBody()->GetPosition().x * 32.0f, held.x, 1e-3);

    touch(TouchPhase::Ended, to);
    EXPECT_EQ(page->getMouseJoint(), nullptr);
    // Let go, it falls back to the ground.
    seconds(2.0);
    EXPECT_NEAR(nodePosition("crate").y, 48.5f, 1.0f);
}

TEST_F(PhysicsControllerTest, ADraggedStaticLayerMovesWithTheFingerAndTakesItsBodyAlong) {
    const Vec2 from = nodePosition("post");
    grab("post");
    EXPECT_EQ(heardCount("post began"), 1);
    const Vec2 to{from.x - 60.0f, from.y + 40.0f};
    touch(TouchPhase::Moved, {from.x - 30.0f, from.y + 20.0f});
    touch(TouchPhase::Moved, to);
    EXPECT_EQ(nodePosition("post").x, to.x);
    EXPECT_EQ(nodePosition("post").y, to.y);
    frames(1);
    b2Body* body = layer("post")->getBody();
    EXPECT_EQ(body->GetType(), b2_staticBody);
    EXPECT_NEAR(body->GetPosition().x, to.x / 32.0f, 1e-5);
    EXPECT_NEAR(body->GetPosition().y, to.y / 32.0f, 1e-5);
    touch(TouchPhase::Ended, to);
    EXPECT_EQ(page->getMouseJoint(), nullptr);
    seconds(0.5);
    EXPECT_EQ(nodePosition("post").x, to.x);
}

TEST_F(PhysicsControllerTest, ALayerThatGoesAwayWhileDraggedTakesItsJointWithIt) {
    grab("crate");
    ASSERT_NE(page->getMouseJoint(), nullptr);
    layer("crate")->prepareDestruct();
    EXPECT_EQ(layer("crate")->getBody(), nullptr);
    EXPECT_EQ(page->getMouseJoint(), nullptr);
    // The finger goes on moving and lifts; nothing refers to the gone joint.
    touch(TouchPhase::Moved, {320.0f, 120.0f});
    touch(TouchPhase::Ended, {320.0f, 120.0f});
    frames(2);
}

TEST_F(PhysicsControllerTest, GravityIsThePagesDirectionTimesItsScaleAndFollowsTheAccelerometer) {
    b2World* world = page->getWorld();
    EXPECT_FLOAT_EQ(world->GetGravity().x, 0.0f);
    EXPECT_FLOAT_EQ(world->GetGravity().y, -9.8f);
    EXPECT_FALSE(world->GetAllowSleeping());
    EXPECT_TRUE(world->GetContinuousPhysics());
    // A sample from the accelerometer: the device tilted to the right.
    engine::Log::clear();
    page->getPageLayer()->didAccelerate(engine::Acceleration{0.5, -0.5, 0.0, 0.0});
    EXPECT_FLOAT_EQ(world->GetGravity().x, 0.5f * 9.8f);
    EXPECT_FLOAT_EQ(world->GetGravity().y, -0.5f * 9.8f);
    // A broken sensor does not throw the bodies out of the world.
    page->getPageLayer()->didAccelerate(engine::Acceleration{1e30, NAN, 0.0, 0.0});
    EXPECT_FLOAT_EQ(world->GetGravity().x, 1000.0f);
    EXPECT_FLOAT_EQ(world->GetGravity().y, 0.0f);
    EXPECT_EQ(engine::Log::lines().size(), 2u);
    seconds(1.0);
    for (const char* name : {"box", "crate", "ball"})
        EXPECT_TRUE(std::isfinite(nodePosition(name).x)) << name;
}

} // namespace
} // namespace vorlen::test
