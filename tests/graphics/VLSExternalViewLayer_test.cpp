/*
 * Runs a page with a video, a text edit, a web view and an ad against a fake JVM, and checks what
 * the layers and the host tell each other. A test calls start(), finds a layer's UI code with
 * codeOf, notes callCount() as a mark, acts, and compares the calls recorded after that mark. The
 * way back goes through HostCallsBack, which enters the exported JNI functions directly. Effects
 * that need the page to advance are read after frames() or seconds(). The two frame tests at the
 * end call static functions on plain rectangles and need no page.
 */
#include "engine/platform/jni/JniLookup.h"
#include "tests/graphics/ViewsTestSupport.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/graphics/VLSTextEditLayer.h"
#include "vorlen/graphics/VLSVideoLayer.h"
#include "vorlen/player/JniExports.h"
#include "vorlen/player/VLSUIEventManager.h"
#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/scripts/VLSFuncValue.h"
#include "vorlen/scripts/VLSObjectValue.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace vorlen::test {
namespace {

// The filter handed to calls(): a host method that is not named here stays out of the exact
// comparisons, so a new view call has to be added for these tests to notice it.
const std::set<std::string> kViewMethods = {
    "PreloadVideoData", "SetupVideoPlayer", "PlayVideo",     "StopVideo",    "PauseVideo",
    "ResumeVideo",      "seekVideoToTime",  "SetupWebView",  "LoadWebURL",   "SetupTextEdit",
    "setupAdView",      "RemoveView",       "setViewHidden", "setViewAlpha",
};

// Gives the printed form of a recorded call, with the UI code as the first argument. The rest must
// bring its own leading comma: method seekVideoToTime, code 7 and rest ",10" give "seekVideoToTime
// [7,10]".
std::string withCode(const std::string& method, int code, const std::string& rest = "") {
    return method + " [" + std::to_string(code) + rest + "]";
}

// Reads a local variable of the running page's instance as text. A missing controller, manager or
// variable gives "(none)", which keeps a variable that does not exist apart from one that was
// emptied and prints as "".
std::string variable(const std::string& name) {
    VLSPageController* controller = VLSPageController::existingPageController();
    VLSResourceManager* manager = controller ? controller->getResourceManager() : nullptr;
    VLSObjectValue* value =
        manager ? manager->getInstance()->getLocals().getValueForName(name) : nullptr;
    return value ? value->printed() : "(none)";
}

// The host's calls back into the player, as the Java host makes them.
class HostCallsBack {
public:
    // Keeps a bare pointer to the JVM's environment and owns nothing, so the JVM has to outlive
    // this object.
    explicit HostCallsBack(engine::FakeJvm& jvm) : m_env(jvm.getEnv()) {}
    void touchBegan(int code) {
        jstring unused = engine::JniLookup::newString(m_env, "");
        // Called from C++ and not from Java, so there is no Java class or object to pass and the
        // second argument is null.
        Java_com_vorlensoft_vorlenlib_JniCommunicator_jniTouchBeganForUICode(m_env, nullptr, code,
                                                                             unused);
        // JNI frees local references when a native method returns to Java. No such return happens
        // here, so the string is released by hand, and after the call that uses it.
        m_env->DeleteLocalRef(unused);
    }
    void touchEnded(int code) {
        jstring unused = engine::JniLookup::newString(m_env, "");
        Java_com_vorlensoft_vorlenlib_JniCommunicator_jniTouchEndedForUICode(m_env, nullptr, code,
                                                                             unused);
        m_env->DeleteLocalRef(unused);
    }
    void editDone(int code, const std::string& text) {
        jstring value = engine::JniLookup::newString(m_env, text);
        Java_com_vorlensoft_vorlenlib_JniCommunicator_didCompleteEditText(m_env, nullptr, code,
                                                                          value);
        m_env->DeleteLocalRef(value);
    }

private:
    JNIEnv* m_env;
};

// Compares the complete list of setup calls, so a missing, repeated, reordered or extra call
// fails, and so does a changed argument order. The layers come in the order movie, text edit, web
// view, ad; the movie is preloaded before its player is set up and played only after that.
TEST_F(ViewsPageTest, ShowingThePageSetsEveryViewUpInTheHostsArgumentOrder) {
    start();
    const int movie = codeOf("movie"), field = codeOf("name field"), web = codeOf("web"),
              ad = codeOf("ad");
    ASSERT_GT(movie, 0);
    // Four different codes, each naming its layer.
    EXPECT_EQ(std::set<int>({movie, field, web, ad}).size(), 4u);
    EXPECT_EQ(VLSUIEventManager::sharedUIEventManager()->getGraphicForUICode(movie), view("movie"));

    // String arguments are recorded in quotes, so the expected path carries them too.
    const std::string clip = "\"" + viewsProjectDir() + "/clip.mp4\"";
    const std::vector<std::string> expected = {
        withCode("PreloadVideoData", movie, "," + clip),
        withCode("SetupVideoPlayer", movie, ",false,100,400,400,300"),
        withCode("PlayVideo", movie),
        withCode("SetupTextEdit", field, ",\"Ann\",true,100,100,300,40"),
        withCode("SetupWebView", web, ",false,600,100,300,200"),
        withCode("LoadWebURL", web, ",\"https://example.org/\""),
        withCode("setupAdView", ad, ",\"unit-1\",2,false,0,700,1024,68"),
    };
    std::vector<std::string> setups;
    // A prefix test that drops setViewHidden and setViewAlpha, which are not part of the setup
    // compared here. It is case-sensitive and needs "setView" in full, so setupAdView and
    // SetupWebView stay in the list.
    for (const std::string& call : calls(kViewMethods))
        if (call.rfind("setView", 0) != 0)
            setups.push_back(call);
    EXPECT_EQ(setups, expected);
    EXPECT_EQ(host.getViewCount(), 4u);
    ASSERT_NE(host.findView(web), nullptr);
    EXPECT_EQ(host.findView(web)->url, "https://example.org/");
}

TEST_F(ViewsPageTest, TouchesReportedByUICodeTriggerThatLayersLinkersOnly) {
    start();
    HostCallsBack back(jvm);
    back.touchBegan(codeOf("movie"));
    // The linkers' messages are counted after two frames, which gives the reported touch time to
    // run through the page.
    frames(2);
    EXPECT_EQ(notified("movie touched"), 1);
    EXPECT_EQ(notified("movie released"), 0);
    back.touchEnded(codeOf("movie"));
    frames(2);
    EXPECT_EQ(notified("movie released"), 1);

    // Another view's code, a code that names no view, and the "no code" value change nothing.
    const std::size_t before = messages->heard.size();
    // Both views exist, but the page's listener hears nothing for these two touches. Comparing the
    // total number of messages catches a stray message of whatever name, not just the movie's.
    back.touchBegan(codeOf("web"));
    back.touchEnded(codeOf("name field"));
    back.touchBegan(987654);
    back.touchEnded(static_cast<int>(kVLSNoUICode));
    frames(2);
    EXPECT_EQ(messages->heard.size(), before);
}

TEST_F(ViewsPageTest, AFinishedEditWritesItsTextIntoTheBoundVariable) {
    start();
    HostCallsBack back(jvm);
    EXPECT_EQ(variable("name"), "Ann");
    // No frame runs between the callback and the check, so the text has to reach the variable
    // within the call itself.
    back.editDone(codeOf("name field"), "Bea");
    EXPECT_EQ(variable("name"), "Bea");
    // The layer's own running text must change along with the variable. The static_cast checks
    // nothing, so "name field" has to stay a text edit layer.
    EXPECT_EQ(static_cast<VLSTextEditLayer*>(view("name field"))->getRunningText(), "Bea");
    // An emptied field empties the variable (a label would keep the old text).
    back.editDone(codeOf("name field"), "");
    EXPECT_EQ(variable("name"), "");
    // An edit reported for a layer that is no text edit, or for no view, is ignored.
    back.editDone(codeOf("movie"), "Cy");
    back.editDone(424242, "Dee");
    EXPECT_EQ(variable("name"), "");
}

// The fade ends in two separate host calls, alpha 0 and hidden true, and both have to arrive. For
// the movie, an alpha whose text starts with 0 fails the test, while a call with alpha 1 would
// pass.
TEST_F(ViewsPageTest, AFadeAndTheVisibilityItBringsReachTheHost) {
    start();
    const int web = codeOf("web");
    const std::size_t before = callCount();
    // Long enough for the fade to reach its end: the final alpha and the hiding that follows must
    // both lie within this time.
    seconds(1.7);
    const std::vector<std::string> seen = calls({"setViewAlpha", "setViewHidden"}, before);
    // Looks for the call anywhere in the list, because the number of alpha steps in between
    // depends on the frames and is not fixed here.
    auto has = [&](const std::string& call) {
        return std::find(seen.begin(), seen.end(), call) != seen.end();
    };
    EXPECT_TRUE(has(withCode("setViewAlpha", web, ",0"))) << testing::PrintToString(seen);
    EXPECT_TRUE(has(withCode("setViewHidden", web, ",true")));
    // Half way the view was half transparent and still shown.
    bool halfway = false;
    // Matches a fractional alpha such as 0.5 by its beginning "0."; the final call ends in ",0]"
    // without a point and so cannot pass for the half-way state.
    for (const std::string& call : seen)
        halfway |= call.rfind("setViewAlpha [" + std::to_string(web) + ",0.", 0) == 0;
    EXPECT_TRUE(halfway);
    ASSERT_NE(host.findView(web), nullptr);
    EXPECT_TRUE(host.findView(web)->hidden);
    EXPECT_EQ(host.findView(web)->alpha, 0.0f);
    // The other views were not touched by the fade.
    for (const std::string& call : seen)
        EXPECT_EQ(call.rfind("setViewAlpha [" + std::to_string(codeOf("movie")) + ",0", 0),
                  std::string::npos);
}

TEST_F(ViewsPageTest, AVisibilityActionHidesAndShowsTheView) {
    start();
    const int ad = codeOf("ad");
    std::size_t before = callCount();
    page()->triggerAction("hide the ad");
    frames(2);
    // The whole list is compared: one action must give exactly one call, with no repeat in the
    // second frame.
    EXPECT_EQ(calls({"setViewHidden"}, before),
              std::vector<std::string>{withCode("setViewHidden", ad, ",true")});
    ASSERT_NE(host.findView(ad), nullptr);
    EXPECT_TRUE(host.findView(ad)->hidden);
    // A new mark, so that the second list holds the show call without the hide call before it.
    before = callCount();
    page()->triggerAction("show the ad");
    frames(2);
    EXPECT_EQ(calls({"setViewHidden"}, before),
              std::vector<std::string>{withCode("setViewHidden", ad, ",false")});
    EXPECT_FALSE(host.findView(ad)->hidden);
}

TEST_F(ViewsPageTest, LeavingThePageRemovesEveryViewAndStopsTheVideo) {
    start();
    // The codes are read before the page turns, because afterwards the layers they belong to are
    // gone.
    const int movie = codeOf("movie"), field = codeOf("name field"), web = codeOf("web"),
              ad = codeOf("ad");
    const std::size_t before = callCount();
    page()->triggerAction("turn");
    frames(4);
    // Stops the test if the turn has not happened, since the calls compared below are those of
    // leaving the first page.
    ASSERT_EQ(page()->getName(), "p2");
    const std::vector<std::string> expected = {
        withCode("RemoveView", movie), withCode("RemoveView", field), withCode("RemoveView", web),
        withCode("RemoveView", ad), withCode("StopVideo", movie)};
    // The views are removed in the order they were set up, and StopVideo for the movie comes after
    // all four removals.
    EXPECT_EQ(calls({"RemoveView", "StopVideo"}, before), expected);
    EXPECT_EQ(host.getViewCount(), 0u);
    // The old page's layers are gone with their codes.
    frames(4);
    EXPECT_EQ(VLSUIEventManager::sharedUIEventManager()->getGraphicForUICode(movie), nullptr);
    EXPECT_EQ(VLSUIEventManager::sharedUIEventManager()->getGraphicForUICode(ad), nullptr);
    // A touch for a code of the old page now reaches nothing.
    HostCallsBack back(jvm);
    back.touchBegan(movie);
    frames(2);
    EXPECT_EQ(notified("movie touched"), 0);
}

TEST_F(ViewsPageTest, AVideoActionControlsTheVideoLayerAndNothingElse) {
    start();
    const int movie = codeOf("movie"), web = codeOf("web");
    const std::size_t before = callCount();
    page()->triggerAction("pause");
    frames(2);
    EXPECT_EQ(calls(kViewMethods, before), std::vector<std::string>{withCode("PauseVideo", movie)});
    const host::NativeView* shown = host.findView(movie);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->playback, host::NativeView::Playback::Paused);
    // The web view never played, so Stopped shows that the pause did not reach it.
    ASSERT_NE(host.findView(web), nullptr);
    EXPECT_EQ(host.findView(web)->playback, host::NativeView::Playback::Stopped);
}

TEST_F(ViewsPageTest, PercentSeeksAndTheTimeCheckerFollowTheDuration) {
    start();
    auto* movie = dynamic_cast<VLSVideoLayer*>(view("movie"));
    ASSERT_NE(movie, nullptr);
    const int code = codeOf("movie");
    // Duration 20 s, times in percent: 50 % is 10 s; 99.6 % is within 0.1 s of the end.
    std::size_t before = callCount();
    // The three seeks take three paths. 50 % of 20 s is sent as 10. 99.6 % is 19.92 s, 0.08 s
    // before the end, and becomes StopVideo instead of a seek. Not-a-number becomes a seek to 0.
    movie->seekVideoToTime(50.0f);
    movie->seekVideoToTime(99.6f);
    movie->seekVideoToTime(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(calls(kViewMethods, before),
              (std::vector<std::string>{withCode("seekVideoToTime", code, ",10"),
                                        withCode("StopVideo", code),
                                        withCode("seekVideoToTime", code, ",0")}));

    // Playing for two seconds moves the bound variable to 10 % of the duration.
    movie->playVideo();
    EXPECT_TRUE(movie->isTimeCheckerRunning());
    seconds(2.0);
    // The variable holds percent, not seconds: 2 s of 20 s is 10, and the margin of 2.5 allows for
    // frame timing. std::stod throws on "(none)", so an unbound variable fails here as well.
    EXPECT_NEAR(std::stod(variable("movieTime")), 10.0, 2.5);
    EXPECT_GT(std::stod(variable("movieTime")), 5.0);
}

TEST_F(ViewsPageTest, AFrameThatIsNotANumberOrHugeIsClampedBeforeTheHostSeesIt) {
    start();
    auto* movie = dynamic_cast<VLSVideoLayer*>(view("movie"));
    ASSERT_NE(movie, nullptr);
    // One axis gets a scale far beyond the limit and the other one that is not a number, so both
    // kinds of bad value run into the same frame.
    movie->setScale({1e30f, std::numeric_limits<float>::quiet_NaN()});
    const std::size_t before = callCount();
    movie->setupView();
    const auto& all = jvm.getCalls();
    // The page's own setup was recorded earlier; without a new call after the mark, back() would
    // return an old one and the test would prove nothing.
    ASSERT_GT(all.size(), before);
    const engine::HostCall& setup = all.back();
    ASSERT_EQ(setup.method, "SetupVideoPlayer");
    ASSERT_EQ(setup.args.size(), 6u);
    // Arguments 0 and 1 are the UI code and a flag; 2 to 5 are the four numbers of the frame.
    for (std::size_t i = 2; i < 6; ++i) {
        const double v = setup.args[i].asDouble();
        EXPECT_TRUE(std::isfinite(v)) << i;
        EXPECT_LE(std::fabs(v), kVLSViewFrameMax) << i;
    }
}

TEST(VLSVideoLayerFrame, TheFrameShrinksToTheContentsAspectRatioAndStaysCentred) {
    struct Case {
        engine::Rect frame;
        engine::Size content;
        int orientation;
        engine::Rect expected;
    };
    // In the first case a height of 300 at 4:3 gives a width of 400, and x becomes (800 - 400) / 2
    // = 200. In the second a width of 400 gives a height of 300, and y becomes 20 + (600 - 300) /
    // 2 = 170. A zero width in the frame or the content leaves no ratio to work with, so the frame
    // comes back as it was.
    const Case cases[] = {
        // Wider frame than content: narrower, centred horizontally.
        {{0, 0, 800, 300}, {400, 300}, 0, {200, 0, 400, 300}},
        // Taller frame than content: lower, centred vertically.
        {{10, 20, 400, 600}, {400, 300}, 0, {10, 170, 400, 300}},
        // The same ratio: unchanged.
        {{5, 5, 800, 600}, {400, 300}, 0, {5, 5, 800, 600}},
        // Orientation 2 swaps the roles of width and height.
        {{0, 0, 300, 800}, {300, 400}, 2, {0, 200, 300, 400}},
        {{0, 0, 600, 400}, {300, 400}, 2, {150, 0, 300, 400}},
        // Nothing to fit: unchanged.
        {{1, 2, 0, 300}, {400, 300}, 0, {1, 2, 0, 300}},
        {{1, 2, 800, 300}, {0, 300}, 0, {1, 2, 800, 300}},
    };
    for (const Case& c : cases) {
        const engine::Rect r = VLSVideoLayer::fitFrameToContent(c.frame, c.content, c.orientation);
        SCOPED_TRACE(testing::Message()
                     << c.frame.size.width << "x" << c.frame.size.height << " o=" << c.orientation);
        EXPECT_NEAR(r.origin.x, c.expected.origin.x, 1e-3);
        EXPECT_NEAR(r.origin.y, c.expected.origin.y, 1e-3);
        EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-3);
        EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-3);
    }
}

TEST(VLSExternalViewLayerFrame, ValuesAreClampedToFiniteNumbersWithinTheLimit) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Four inputs, four outcomes: not-a-number becomes 0, minus infinity the negative limit, 1e20
    // the positive limit, and 12.5 passes unchanged. Not-a-number needs a rule of its own because
    // it compares false with both limits.
    const engine::Rect r = VLSExternalViewLayer::clampFrame({nan, -inf, 1e20f, 12.5f});
    EXPECT_EQ(r.origin.x, 0.0f);
    EXPECT_EQ(r.origin.y, -kVLSViewFrameMax);
    EXPECT_EQ(r.size.width, kVLSViewFrameMax);
    EXPECT_EQ(r.size.height, 12.5f);
}

} // namespace
} // namespace vorlen::test
