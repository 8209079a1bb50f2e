#pragma once

// Shared by the scroll and list tests: the "lists" fixture project on a 480 x 320 screen whose
// model device has the same size, so points of the page are points of the screen. Touches go in
// through the engine's touch dispatcher, one event per frame of 1/64 s, and reach the symbols
// through the page controller's touch delegate, the page and the symbol sprites, as in a
// running project.
//
// Page p: groupbox (20,20 200x100) shows the group list "groups" (three groups of 200 side by
// side, horizontal; its group index bound to the global variable "page"); scrollbox (240,20
// 200x100) shows the plain scroll symbol "scroller" (its content frame 400x300 behind a 200x100
// view, both directions, back speed 400, a graphic "dot" at 100,40 40x40 posting "dot began");
// listbox (20,150 200x100) shows the vertical plain list "items" (ten items of 200x30, item i at y
// = 270 - 30 i of the items layer, content length 300, the project's image "bar" as scroll bar; a
// tap on item i posts "item i"); outside (300,200 50x50) posts "outside began". The list item
// scroll actions goto7 and goto99 target the list; the page has swipe actions.

#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "tests/player/PageTestSupport.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/graphics/VLSPage.h"
#include "vorlen/graphics/VLSSymbolSprite.h"
#include "vorlen/resources/VLSNotificationObserver.h"
#include "vorlen/resources/VLSResourceArray.h"

#include <string>
#include <vector>

namespace vorlen::test {

inline constexpr float kListScreenWidth = 480.0f;
inline constexpr float kListScreenHeight = 320.0f;

inline const std::string& listsProjectDir() {
    static ScratchFolder folder;
    static const std::string dir = [] {
        const std::string destination = folder.file("lists");
        const tools::VltfBuild::Result result =
            tools::VltfBuild::build(std::string(VORLEN_FIXTURES_DIR) + "/lists", destination);
        for (const std::string& error : result.errors)
            ADD_FAILURE() << error;
        // The list's scroll bar: 6 x 40 of grey.
        const std::vector<std::uint8_t> grey(6 * 40 * 4, 128);
        std::string error;
        if (!engine::Image::writePngFile(destination + "/bar_screen.png", grey.data(), 6, 40, 0, {},
                                         &error))
            ADD_FAILURE() << error;
        return destination;
    }();
    return dir;
}

class ListHeard : public VLSNotificationObserver {
public:
    void notify(const char* message) override { heard.emplace_back(message); }
    std::vector<std::string> heard;
};

class ListPageTest : public PlayerPageTest {
protected:
    void SetUp() override {
        PlayerPageTest::SetUp();
        ASSERT_FALSE(listsProjectDir().empty());
        engine::Director::shared().getOpenGLView()->setFrameSize(kListScreenWidth,
                                                                 kListScreenHeight);
        controller = VLSPageController::sharedPageController();
        ASSERT_TRUE(controller->start("lists", listsProjectDir(), ""));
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
    void touch(engine::TouchPhase phase, engine::Vec2 at, int finger = 1) {
        engine::Director::shared().queueTouches(phase,
                                                {{finger, {at.x, kListScreenHeight - at.y}}});
        frames(1);
    }
    // Down at from, then one move per frame by step, count times, and up one step further: the
    // samples are evenly spaced, so the drag speed is step x 64 points per second.
    void drag(engine::Vec2 from, engine::Vec2 step, int count) {
        touch(engine::TouchPhase::Began, from);
        engine::Vec2 at = from;
        for (int i = 0; i < count; ++i) {
            at = at + step;
            touch(engine::TouchPhase::Moved, at);
        }
        touch(engine::TouchPhase::Ended, at + step);
    }
    // Down and up at one point, a frame apart.
    void tap(engine::Vec2 at) {
        touch(engine::TouchPhase::Began, at);
        touch(engine::TouchPhase::Ended, at);
    }

    // The symbol that a page group's symbol sprite shows.
    template <typename T>
    T* shown(const std::string& box) {
        auto* group = dynamic_cast<VLSGraphicGroup*>(page->getResourceForTag(box));
        if (!group || group->getChildren()->count() != 1)
            return nullptr;
        auto* sprite = dynamic_cast<VLSSymbolSprite*>(group->getChildren()->getResourceAtIndex(0));
        return sprite ? dynamic_cast<T*>(sprite->getSymbolIfAny()) : nullptr;
    }
    std::vector<std::string> heard() const { return recorder->heard; }
    void forget() { recorder->heard.clear(); }

    VLSPageController* controller = nullptr;
    VLSPage* page = nullptr;
    ListHeard* recorder = new ListHeard;
};

using Heard = std::vector<std::string>;

} // namespace vorlen::test
