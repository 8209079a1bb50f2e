#pragma once

// Shared pieces of the page controller, player and page touch tests: the three-page fixture
// project built once per test program, a fresh director, clock, audio and desktop host for every
// test, frames on the virtual clock, and recorders of page notices and notifications.
//
// Pages of tests/fixtures/pages (project "pages"): p1 (start page, red layer), p2 (green layer,
// swipe-right actions), p3 (blue layer). Each page's prologue posts "<page> prologue" at time 0.

#include "engine/audio/SimAudio.h"
#include "engine/base/ReleasePool.h"
#include "engine/platform/jni/FakeJvm.h"
#include "engine/platform/jni/JniLookup.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/RenderTexture.h"
#include "engine/system/Clock.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"
#include "host/DesktopHost.h"
#include "tests/support/ScratchFolder.h"
#include "tools/vltf/VltfBuild.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/player/VLSPageController.h"
#include "vorlen/player/VLSPageObserver.h"
#include "vorlen/player/VLSPlatform.h"
#include "vorlen/player/VLSUtil.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace vorlen::test {

// 1/64 s: exact in binary.
inline constexpr float kDt = 1.0f / 64.0f;
inline constexpr const char* kProjectId = "pages";
// A small screen keeps the pictures of the colour checks cheap.
inline constexpr float kScreenWidth = 64.0f;
inline constexpr float kScreenHeight = 48.0f;

// The fixture project, built once into a folder that lives as long as the test program.
inline const std::string& pagesProjectDir() {
    static ScratchFolder folder;
    static const std::string dir = [] {
        const std::string destination = folder.file("pages");
        const tools::VltfBuild::Result result =
            tools::VltfBuild::build(std::string(VORLEN_FIXTURES_DIR) + "/pages", destination);
        for (const std::string& error : result.errors)
            ADD_FAILURE() << error;
        return destination;
    }();
    return dir;
}

// One notice with the simulated time it arrived at.
struct Notice {
    std::string what;
    double time = 0.0;
};

inline double now() {
    return engine::Clock::shared().getSimulatedTime();
}

// Records "willEnter NAME" and "didExit NAME".
class PageNoticeRecorder : public VLSPageObserver {
public:
    void willEnterPage(VLSSymbol* page) override { add("willEnter", page); }
    void didExitPage(VLSSymbol* page) override { add("didExit", page); }
    void didCallExitBook() override { notices.push_back({"exitBook", now()}); }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Notice& n : notices)
            out.push_back(n.what);
        return out;
    }
    // The time of the first notice named so; negative when none came.
    double timeOf(const std::string& what) const {
        for (const Notice& n : notices)
            if (n.what == what)
                return n.time;
        return -1.0;
    }

    std::vector<Notice> notices;

private:
    void add(const char* kind, VLSSymbol* page) {
        notices.push_back({std::string(kind) + " " + (page ? page->getName() : "(none)"), now()});
    }
};

// Every test: fresh director with a small screen, clock, audio and log; the desktop host
// answering the player's Java calls; the writable path in a scratch folder. At the end the
// controller is stopped and everything purged.
class PlayerPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(pagesProjectDir().empty());
        engine::Log::clear();
        engine::Log::setSink(nullptr);
        resetEngine();
        engine::JniLookup::setJavaVM(jvm.getJavaVM());
        VLSPlatform::sharedPlatform()->setWritablePath(scratch.file("data"));
        // A platform made again after a stop takes the engine's writable path: keep that in the
        // scratch folder too, so no test writes beside the test program.
        engine::FileUtils::shared().setWritablePath(scratch.file("data"));
    }
    void TearDown() override {
        if (VLSPageController* controller = VLSPageController::existingPageController())
            controller->stop();
        resetEngine();
        VLSPlatform::purgeSharedPlatform();
        engine::FileUtils::shared().setWritablePath("");
        engine::JniLookup::setJavaVM(nullptr);
        engine::Log::setSink(stderr);
    }

    static void resetEngine() {
        engine::Director::purgeShared();
        engine::ReleasePool::current().drain();
        VLSAutoreleasePool::drainBottomPool();
        engine::Clock::shared().reset();
        engine::SimAudio::purgeShared();
        engine::Director::shared().getOpenGLView()->setFrameSize(kScreenWidth, kScreenHeight);
    }

    // The controller with the fixture project started at that page ("" for its own) and the
    // recorder observing it.
    VLSPageController* startPages(const std::string& startPage = "") {
        VLSPageController* controller = VLSPageController::sharedPageController();
        controller->addPageObserver(&pages);
        EXPECT_TRUE(controller->start(kProjectId, pagesProjectDir(), startPage));
        return controller;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Director::shared().stepFrame(kDt);
            VLSAutoreleasePool::drainBottomPool();
        }
    }
    void seconds(double s) { frames(static_cast<int>(s / kDt + 0.5)); }

    static std::string currentPageName() {
        VLSPageController* controller = VLSPageController::existingPageController();
        VLSSymbol* page = controller ? controller->getCurrentPage() : nullptr;
        return page ? page->getName() : "";
    }
    // The colour (r, g, b) at the centre of the screen as the director shows it.
    static std::string screenColour() {
        engine::RenderTexture* picture = VLSUtil::sharedUtil()->captureScreen(
            engine::Rect(0.0f, 0.0f, kScreenWidth, kScreenHeight));
        if (!picture)
            return "no picture";
        engine::Image* image = picture->newImage();
        const auto pixel =
            image->pixelAt(static_cast<int>(kScreenWidth / 2), static_cast<int>(kScreenHeight / 2));
        return std::to_string(pixel.r) + "," + std::to_string(pixel.g) + "," +
               std::to_string(pixel.b);
    }

    engine::FakeJvm jvm;
    host::DesktopHost host{jvm};
    ScratchFolder scratch;
    PageNoticeRecorder pages;
};

inline constexpr const char* kRed = "255,0,0";
inline constexpr const char* kGreen = "0,255,0";
inline constexpr const char* kBlue = "0,0,255";

} // namespace vorlen::test
