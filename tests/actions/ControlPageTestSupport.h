#pragma once

// The player with the control fixture project on stage, for the tests of control actions that
// reach the page controller, the host or an embedded symbol. Project "control"
// (tests/fixtures/control):
// - page c1 (start page): its prologue opens an address at 0 s and has an action with an empty
//   address at 0.25 s; a symbol sprite "sprite" shows the symbol "inner", and the symbol linkers
//   "startInner" and "resetInner" trigger inner's built-in control actions 2 (start) and 1
//   (reset);
// - symbol inner: a graphic "dot" and a prologue group "timeline" of 10 s that posts
//   "inner started" at 0 s;
// - page c2: empty;
// - the project itself: the touch-enable actions "silence" (enable false, answers the message
//   "silence") and "speak" (enable true, answers "speak").

#include "tests/player/PageTestSupport.h"

#include <string>

namespace control_test {

using namespace vorlen;
using namespace vorlen::test;

inline constexpr const char* kControlProjectId = "control";

// The fixture project, built once into a folder that lives as long as the test program.
inline const std::string& controlProjectDir() {
    static ScratchFolder folder;
    static const std::string dir = [] {
        const std::string destination = folder.file("control");
        const tools::VltfBuild::Result result =
            tools::VltfBuild::build(std::string(VORLEN_FIXTURES_DIR) + "/control", destination);
        for (const std::string& error : result.errors)
            ADD_FAILURE() << error;
        return destination;
    }();
    return dir;
}

class ControlPageTest : public PlayerPageTest {
protected:
    // The controller with the control project's start page on stage and the change over.
    VLSPageController* startControl() {
        VLSPageController* controller = VLSPageController::sharedPageController();
        controller->addPageObserver(&pages);
        EXPECT_TRUE(controller->start(kControlProjectId, controlProjectDir(), ""));
        frames(2);
        EXPECT_EQ(currentPageName(), "c1");
        EXPECT_FALSE(controller->isChanging());
        return controller;
    }
    // Frames until the change is over (at most `limit` seconds).
    void untilChanged(VLSPageController* controller, double limit = 3.0) {
        for (double t = 0; t < limit && controller->isChanging(); t += kDt)
            frames(1);
        frames(1);
    }
};

} // namespace control_test
