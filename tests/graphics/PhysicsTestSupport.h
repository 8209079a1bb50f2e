#pragma once

// Shared by the physics tests: the "physics" fixture project on a 480 x 320 screen whose model
// device has the same size (points of the page are points of the screen), run by the page
// controller one frame of 1/64 s at a time on the engine's virtual clock. Touches go in through
// the engine's touch dispatcher. Every notification of the project is recorded.
//
// Page p (gravity 9.8 m/s2 downward, 32 points a metre): ground (static box 480 x 32 at
// (240, 16), its top at y 32), box (dynamic 32 x 32 at (100, 304), density 1), crate (dynamic
// 32 x 32 resting at (300, 48), began linker "crate began"), post (static 40 x 40 at (400, 200),
// began linker "post began"), ball (dynamic circle of 20 at (180, 240), restitution 0.5). Two
// frequent hit tests name box and ground in both orders and post "box hit ground" and "ground
// hit box".

#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "tests/graphics/TouchTestSupport.h"
#include "tests/player/PageTestSupport.h"
#include "vorlen/graphics/VLSPage.h"
#include "vorlen/graphics/VLSPhysicsLayer.h"

#include <box2d/b2_body.h>
#include <string>
#include <vector>

namespace vorlen::test {

inline const std::string& physicsProjectDir() {
    static ScratchFolder folder;
    static const std::string dir = [] {
        const std::string destination = folder.file("physics");
        const tools::VltfBuild::Result result =
            tools::VltfBuild::build(std::string(VORLEN_FIXTURES_DIR) + "/physics", destination);
        for (const std::string& error : result.errors)
            ADD_FAILURE() << error;
        return destination;
    }();
    return dir;
}

class PhysicsTest : public PlayerPageTest {
protected:
    void SetUp() override {
        PlayerPageTest::SetUp();
        ASSERT_FALSE(physicsProjectDir().empty());
        start();
    }
    void TearDown() override {
        PlayerPageTest::TearDown();
        recorder->release();
    }

    // Starts the project (again); the page's prologue has run after the two frames.
    void start() {
        engine::Director::shared().getOpenGLView()->setFrameSize(kTouchScreenWidth,
                                                                 kTouchScreenHeight);
        controller = VLSPageController::sharedPageController();
        ASSERT_TRUE(controller->start("physics", physicsProjectDir(), ""));
        controller->addNotificationObserver(recorder, "");
        frames(2);
        page = dynamic_cast<VLSPage*>(controller->getCurrentPage());
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->isPhysicsRunning());
    }

    // One touch event of one finger at a point of the page (GL coordinates), delivered in the
    // next frame.
    void touch(engine::TouchPhase phase, engine::Vec2 at) {
        engine::Director::shared().queueTouches(phase, {{1, {at.x, kTouchScreenHeight - at.y}}});
        frames(1);
    }

    VLSPhysicsLayer* layer(const std::string& name) {
        return dynamic_cast<VLSPhysicsLayer*>(page->getResourceForTag(name));
    }
    engine::Vec2 nodePosition(const std::string& name) {
        return layer(name)->getNode()->getPosition();
    }
    int heardCount(const std::string& what) const {
        int n = 0;
        for (const std::string& h : recorder->heard)
            n += h == what ? 1 : 0;
        return n;
    }

    VLSPageController* controller = nullptr;
    VLSPage* page = nullptr;
    HeardRecorder* recorder = new HeardRecorder;
};

} // namespace vorlen::test
