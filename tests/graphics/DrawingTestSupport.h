#pragma once

// Shared by the drawing layer tests: the "drawing" fixture project on a 480 x 320 screen whose
// model device has the same size, touches through the engine's touch dispatcher (one event per
// frame), and the picture of the page as the screen shows it.
//
// Page d (grey, 128): "board", a drawing layer at (40, 40), 300 x 200, white, retaining its
// touches, with drawing actions on its linkers (began: begin, moved: drag, ended: end). Buttons
// (40 x 40, a began linker each): "pen" (360, 40) sets a red pen of width 30; "clear" (360, 100)
// resets the board; "zero" (360, 160) sets a blue pen of width 0; "huge" (420, 160) a black pen
// of width 1000000; "undo" (420, 40) and "redo" (420, 100) send commands 4 and 5.
// "follow board" (40, 250), 200 x 60, follows the held graphic; "crayon" (360, 220), 40 x 40,
// retaining its touches, has drawing actions for the follow board on its linkers.

#include "engine/input/Touch.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderTexture.h"
#include "tests/player/PageTestSupport.h"
#include "vorlen/graphics/VLSDrawingLayer.h"
#include "vorlen/graphics/VLSPage.h"
#include "vorlen/player/VLSUtil.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace vorlen::test {

inline constexpr float kDrawingScreenWidth = 480.0f;
inline constexpr float kDrawingScreenHeight = 320.0f;
// The board's bottom-left corner on the page.
inline constexpr float kBoardX = 40.0f;
inline constexpr float kBoardY = 40.0f;

inline const std::string& drawingProjectDir() {
    static ScratchFolder folder;
    static const std::string dir = [] {
        const std::string destination = folder.file("drawing");
        const tools::VltfBuild::Result result =
            tools::VltfBuild::build(std::string(VORLEN_FIXTURES_DIR) + "/drawing", destination);
        for (const std::string& error : result.errors)
            ADD_FAILURE() << error;
        return destination;
    }();
    return dir;
}

// One pixel as r, g, b, a (premultiplied, as the screen holds it).
struct Pixel {
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 0;
    bool operator==(const Pixel&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Pixel& p) {
    return out << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

class DrawingTest : public PlayerPageTest {
protected:
    void SetUp() override {
        PlayerPageTest::SetUp();
        ASSERT_FALSE(drawingProjectDir().empty());
        engine::Director::shared().getOpenGLView()->setFrameSize(kDrawingScreenWidth,
                                                                 kDrawingScreenHeight);
        controller = VLSPageController::sharedPageController();
        ASSERT_TRUE(controller->start("drawing", drawingProjectDir(), ""));
        frames(2);
        page = dynamic_cast<VLSPage*>(controller->getCurrentPage());
        ASSERT_NE(page, nullptr);
        ASSERT_FALSE(controller->isChanging());
        board = dynamic_cast<VLSDrawingLayer*>(page->getResourceForTag("board"));
        ASSERT_NE(board, nullptr);
    }

    // One touch event of one finger at a point of the page (GL coordinates, bottom-left
    // origin), delivered in the next frame.
    void touch(engine::TouchPhase phase, engine::Vec2 at, int finger = 1) {
        engine::Director::shared().queueTouches(phase,
                                                {{finger, {at.x, kDrawingScreenHeight - at.y}}});
        frames(1);
    }
    // Down at from, through every move, up at the last point.
    void stroke(engine::Vec2 from, const std::vector<engine::Vec2>& moves) {
        touch(engine::TouchPhase::Began, from);
        for (const engine::Vec2& at : moves)
            touch(engine::TouchPhase::Moved, at);
        touch(engine::TouchPhase::Ended, moves.empty() ? from : moves.back());
    }
    // A straight stroke from a to b, moving every `step` points.
    void line(engine::Vec2 a, engine::Vec2 b, float step = 10.0f) {
        std::vector<engine::Vec2> moves;
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        const int n = std::max(1, static_cast<int>(length / step));
        for (int i = 1; i <= n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n);
            moves.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
        stroke(a, moves);
    }
    void tap(engine::Vec2 at) { stroke(at, {}); }
    void tapButton(const std::string& name) {
        auto* button = dynamic_cast<VLSGraphic*>(page->getResourceForTag(name));
        ASSERT_NE(button, nullptr) << name;
        const engine::Vec2 p = button->getPosition();
        tap({p.x + 20.0f, p.y + 20.0f});
    }

    // Takes a picture of the screen; pixel() reads it.
    void snapshot() {
        engine::RenderTexture* picture = VLSUtil::sharedUtil()->captureScreen(
            engine::Rect(0.0f, 0.0f, kDrawingScreenWidth, kDrawingScreenHeight));
        ASSERT_NE(picture, nullptr);
        image = engine::retainRef(picture->newImage());
        ASSERT_NE(image.get(), nullptr);
    }
    // The pixel whose lower-left corner is at (x, y) of the page (GL coordinates).
    Pixel pixel(float x, float y) const {
        const engine::Image::Pixel c = image->pixelAt(
            static_cast<int>(x), static_cast<int>(kDrawingScreenHeight) - 1 - static_cast<int>(y));
        return {c.r, c.g, c.b, c.a};
    }

    VLSPageController* controller = nullptr;
    VLSPage* page = nullptr;
    VLSDrawingLayer* board = nullptr;
    engine::Ref<engine::Image> image;
};

inline constexpr Pixel kWhitePixel{255, 255, 255, 255};
inline constexpr Pixel kBlackPixel{0, 0, 0, 255};
inline constexpr Pixel kRedPixel{255, 0, 0, 255};
inline constexpr Pixel kGreyPixel{128, 128, 128, 255};

} // namespace vorlen::test
