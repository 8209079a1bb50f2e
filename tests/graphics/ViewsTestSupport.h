#pragma once

// The external-view tests: the fixture project tests/fixtures/views played by the page
// controller on a 1024 x 768 screen (the project's own size, so frames are the file's points),
// with the desktop host answering every Java call, and the view calls the host received.
//
// Page p1 of the fixture: a video layer "movie" (400 x 300 at 100,400, percent mode, duration
// 20 s; its touch-began and touch-ended linkers post "movie touched" and "movie released"), a
// text edit "name field" bound to the global "name" (initially "Ann"), a web view "web" that the
// prologue fades out from 1 s to 1.5 s, an advertisement "ad", a "next button" (a page move to
// p2) and a "pause button" (video actions pausing the movie and, doing nothing, the web view).

#include "engine/audio/SimAudio.h"
#include "engine/base/Ref.h"
#include "engine/base/ReleasePool.h"
#include "engine/platform/jni/FakeJvm.h"
#include "engine/platform/jni/JniLookup.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/system/Clock.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"
#include "host/DesktopHost.h"
#include "tests/support/ScratchFolder.h"
#include "tools/vltf/VltfBuild.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/graphics/VLSExternalViewLayer.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/player/VLSPageController.h"
#include "vorlen/player/VLSPlatform.h"
#include "vorlen/resources/VLSNotificationObserver.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace vorlen::test {

inline const std::string& viewsProjectDir() {
    static ScratchFolder folder;
    static const std::string dir = [] {
        const std::string destination = folder.file("views");
        const tools::VltfBuild::Result result =
            tools::VltfBuild::build(std::string(VORLEN_FIXTURES_DIR) + "/views", destination);
        for (const std::string& error : result.errors)
            ADD_FAILURE() << error;
        return destination;
    }();
    return dir;
}

// Every notification of the project, in order.
class HeardMessages : public VLSNotificationObserver {
public:
    void notify(const char* message) override { heard.emplace_back(message); }
    std::vector<std::string> heard;
};

class ViewsPageTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 64.0f;

    void SetUp() override {
        ASSERT_FALSE(viewsProjectDir().empty());
        engine::Log::clear();
        engine::Log::setSink(nullptr);
        resetEngine();
        engine::JniLookup::setJavaVM(jvm.getJavaVM());
        VLSPlatform::sharedPlatform()->setWritablePath(scratch.file("data"));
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
        engine::Director::shared().getOpenGLView()->setFrameSize(1024.0f, 768.0f);
    }

    void start() {
        VLSPageController* controller = VLSPageController::sharedPageController();
        ASSERT_TRUE(controller->start("views", viewsProjectDir(), ""));
        controller->addNotificationObserver(messages.get(), "");
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Director::shared().stepFrame(kDt);
            VLSAutoreleasePool::drainBottomPool();
        }
    }
    void seconds(double s) { frames(static_cast<int>(s / kDt + 0.5)); }

    static VLSSymbol* page() {
        VLSPageController* controller = VLSPageController::existingPageController();
        return controller ? controller->getCurrentPage() : nullptr;
    }
    // The external view layer of the current page with that name, or null.
    static VLSExternalViewLayer* view(const std::string& name) {
        VLSSymbol* p = page();
        auto* views = p ? p->getExternalViews(false) : nullptr;
        if (!views)
            return nullptr;
        for (VLSExternalViewLayer* layer : *views)
            if (layer->getName() == name)
                return layer;
        return nullptr;
    }
    static int codeOf(const std::string& name) {
        VLSExternalViewLayer* layer = view(name);
        return layer ? static_cast<int>(layer->getUICode()) : -1;
    }

    // The host calls so far as "Method [args]", those of the named methods only, from call
    // number `from` on.
    std::vector<std::string> calls(const std::set<std::string>& methods, std::size_t from = 0) {
        std::vector<std::string> out;
        const auto& all = jvm.getCalls();
        for (std::size_t i = from; i < all.size(); ++i) {
            if (!methods.empty() && !methods.count(all[i].method))
                continue;
            const std::string json = all[i].toJson();
            const std::size_t args = json.find("\"args\":");
            out.push_back(
                all[i].method + " " +
                (args == std::string::npos ? "" : json.substr(args + 7, json.size() - args - 8)));
        }
        return out;
    }
    std::size_t callCount() const { return jvm.getCalls().size(); }
    // How many times the project posted that message.
    int notified(const std::string& message) const {
        return static_cast<int>(
            std::count(messages->heard.begin(), messages->heard.end(), message));
    }

    engine::FakeJvm jvm;
    host::DesktopHost host{jvm};
    ScratchFolder scratch;
    engine::Ref<HeardMessages> messages = engine::adoptRef(new HeardMessages());
};

} // namespace vorlen::test
