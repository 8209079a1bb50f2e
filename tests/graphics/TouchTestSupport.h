#pragma once

// Shared by the touch dispatch tests: the "touch" fixture project on a 480 x 320 screen whose
// model device has the same size, so points of the page are points of the screen. Touches go in
// through the engine's touch dispatcher, one event per frame of 1/64 s, and reach the page
// through the page controller's touch delegate. Every notification of the project is recorded
// with its time: the graphics' linkers and the page gestures post one each.
//
// Page t: graphics a (100,100 80x80: began, moved and ended linkers, also a moved and ended
// listener), b (140,100 80x80, overlapping a's right half: began linker, listed after a),
// owner (240,60 220x200, the multi-touch owner candidate, gestures pinch, drag and rotation),
// d (20,200 40x40, a moved listener only) and s (100,230 50x50) holding a symbol sprite that
// shows the symbol "inner" (100x100 at half size) whose dot (50,50 50x50) posts "inner began";
// its clip graphic (50,0 50x100) leaves out its graphic "left" (0,50 50x50, "left began").
// s2 (160,230 50x50) shares its node with a symbol sprite showing another "inner".
// The page has swipe left, swipe right and empty tap actions.

#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "tests/player/PageTestSupport.h"
#include "vorlen/graphics/VLSCCPageTouchDelegate.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/graphics/VLSPage.h"
#include "vorlen/resources/VLSNotificationObserver.h"

#include <string>
#include <vector>

namespace vorlen::test {

inline constexpr float kTouchScreenWidth = 480.0f;
inline constexpr float kTouchScreenHeight = 320.0f;

inline const std::string& touchProjectDir() {
    static ScratchFolder folder;
    static const std::string dir = [] {
        const std::string destination = folder.file("touch");
        const tools::VltfBuild::Result result =
            tools::VltfBuild::build(std::string(VORLEN_FIXTURES_DIR) + "/touch", destination);
        for (const std::string& error : result.errors)
            ADD_FAILURE() << error;
        return destination;
    }();
    return dir;
}

// Every notification of the project, in order.
class HeardRecorder : public VLSNotificationObserver {
public:
    void notify(const char* message) override { heard.emplace_back(message); }
    std::vector<std::string> heard;
};

class TouchTest : public PlayerPageTest {
protected:
    void SetUp() override {
        PlayerPageTest::SetUp();
        ASSERT_FALSE(touchProjectDir().empty());
        engine::Director::shared().getOpenGLView()->setFrameSize(kTouchScreenWidth,
                                                                 kTouchScreenHeight);
        controller = VLSPageController::sharedPageController();
        ASSERT_TRUE(controller->start("touch", touchProjectDir(), ""));
        controller->addNotificationObserver(recorder, "");
        frames(2);
        page = dynamic_cast<VLSPage*>(controller->getCurrentPage());
        ASSERT_NE(page, nullptr);
        ASSERT_FALSE(controller->isChanging());
    }
    void TearDown() override {
        PlayerPageTest::TearDown();
        recorder->release();
    }

    // One touch event of one finger at a point of the page (GL coordinates, bottom-left
    // origin), delivered in the next frame.
    void touch(engine::TouchPhase phase, int finger, engine::Vec2 at) {
        engine::Director::shared().queueTouches(phase,
                                                {{finger, {at.x, kTouchScreenHeight - at.y}}});
        frames(1);
    }
    // A finger put down at from, moved to each point in turn and lifted at its last point (at
    // from when there is none), one event per frame.
    void stroke(int finger, engine::Vec2 from, const std::vector<engine::Vec2>& moves) {
        touch(engine::TouchPhase::Began, finger, from);
        for (const engine::Vec2& at : moves)
            touch(engine::TouchPhase::Moved, finger, at);
        touch(engine::TouchPhase::Ended, finger, moves.empty() ? from : moves.back());
    }

    template <typename T = VLSGraphicGroup>
    T* graphic(const std::string& name) {
        return dynamic_cast<T*>(page->getResourceForTag(name));
    }
    std::vector<std::string> heard() const { return recorder->heard; }
    void forget() { recorder->heard.clear(); }

    VLSPageController* controller = nullptr;
    VLSPage* page = nullptr;
    HeardRecorder* recorder = new HeardRecorder;
};

using Heard = std::vector<std::string>;

} // namespace vorlen::test
