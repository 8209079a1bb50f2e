#pragma once

// The touch follow and replicate tests: the "follow" fixture project on a 480 x 320 screen whose
// model device has the same size, so points of the page are points of the screen. Touches go in
// through the engine's touch dispatcher, one event per frame.
//
// Page f: "puck" (100,100 60x60, z 3) whose touch-began linker starts following it; "still"
// (300,100 60x60) that nothing follows; "stamp" (400,250 20x20, z 5) with a child "stamp dot";
// "plain", a graphic that is no group. Action groups the tests trigger by name: "stop drag"
// (touch follow stop), "copy" (replicate the stamp), "stamp here" (replicate the stamp at the
// touch point), "copy plain" (replicate the plain graphic), "leave" (page move to g, empty).

#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "tests/player/PageTestSupport.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/graphics/VLSPage.h"

#include <string>
#include <vector>

namespace vorlen::test {

inline const std::string& followProjectDir() {
    static ScratchFolder folder;
    static const std::string dir = [] {
        const std::string destination = folder.file("follow");
        const tools::VltfBuild::Result result =
            tools::VltfBuild::build(std::string(VORLEN_FIXTURES_DIR) + "/follow", destination);
        for (const std::string& error : result.errors)
            ADD_FAILURE() << error;
        return destination;
    }();
    return dir;
}

class FollowPageTest : public PlayerPageTest {
protected:
    static constexpr float kHeight = 320.0f;

    void SetUp() override {
        PlayerPageTest::SetUp();
        ASSERT_FALSE(followProjectDir().empty());
        engine::Director::shared().getOpenGLView()->setFrameSize(480.0f, kHeight);
        controller = VLSPageController::sharedPageController();
        ASSERT_TRUE(controller->start("follow", followProjectDir(), ""));
        frames(2);
        page = dynamic_cast<VLSPage*>(controller->getCurrentPage());
        ASSERT_NE(page, nullptr);
    }
    // One touch event of finger 1 at a point of the page (bottom-left origin), next frame.
    void touch(engine::TouchPhase phase, engine::Vec2 at) {
        engine::Director::shared().queueTouches(phase, {{1, {at.x, kHeight - at.y}}});
        frames(1);
    }
    VLSGraphicGroup* group(const std::string& name) {
        return dynamic_cast<VLSGraphicGroup*>(page->getResourceForTag(name));
    }
    static engine::Vec2 positionOf(VLSGraphicGroup* g) {
        engine::Node* node = g ? g->getNodeIfAny() : nullptr;
        return node ? node->getPosition() : engine::Vec2(-1.0f, -1.0f);
    }

    VLSPageController* controller = nullptr;
    VLSPage* page = nullptr;
};

} // namespace vorlen::test
