// The player's entry: the host's native entry points (called with the JNI environment without a
// JVM, answered by the desktop host), the launch through the engine's entry points, the
// notifications that reach the host, quitting and leaving the book, background and foreground.

#include "engine/platform/EngineEntry.h"
#include "tests/player/PageTestSupport.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/player/JniExports.h"
#include "vorlen/player/MyPageObserver.h"
#include "vorlen/player/VorlenPlayer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vorlen::test {
namespace {

using engine::EngineEntry;
using engine::JniLookup;

// Drives the player as a host would: configure it through the native entry points, launch it
// through the engine's surface and frame calls, then look at the page shown and at what the host
// was told.
class PlayerTest : public PlayerPageTest {
protected:
    void TearDown() override {
        // Some tests have already stopped the player, so it is stopped only while a controller
        // still exists. This comes before the engine entry is reset.
        if (VLSPageController::existingPageController())
            VorlenPlayer::stop();
        EngineEntry::reset();
        PlayerPageTest::TearDown();
    }

    JNIEnv* env() { return jvm.getEnv(); }
    jstring text(const std::string& s) { return JniLookup::newString(env(), s); }

    // What the host does before the launch: the project's path and the player's status.
    jint hostConfigures(const std::string& statusPath, const std::string& projectId,
                        const std::string& startPage, const std::string& projectDir) {
        // Records the project's directory under its id. When the status below carries an empty
        // path, this is where the project is found.
        Java_com_vorlensoft_vorlenlib_JniCommunicator_setProjectPath(
            env(), nullptr, text(projectDir), text(projectId));
        // Called directly as a C function, so the class argument may be null here. The last
        // argument ends up in VorlenPlayer::msWpath.
        return Java_com_vorlensoft_vorlenlib_JniCommunicator_SetVorlenPlayerStatus(
            env(), nullptr, text(statusPath), text(projectId), text(startPage),
            static_cast<jint>(kScreenWidth), static_cast<jint>(kScreenHeight), JNI_FALSE,
            text("ignored"), text(scratch.file("data")));
    }
    // The engine launches on the host's first surface and renders a few frames.
    void launch(int frameCount = 3) {
        // The player's status has to be set by now, because the launch takes the project id, path
        // and start page from it.
        EngineEntry::surfaceCreated(static_cast<int>(kScreenWidth),
                                    static_cast<int>(kScreenHeight));
        render(frameCount);
    }
    // Gives the answer of the last frame, where false means the player has ended. It goes on
    // asking for frames after a false one, and a count of 0 gives true.
    bool render(int frameCount) {
        bool alive = true;
        for (int i = 0; i < frameCount; ++i)
            alive = EngineEntry::renderFrame(kDt);
        return alive;
    }
    // Counts exact matches, so a message delivered twice shows up as 2 instead of passing
    // unnoticed.
    int notified(const std::string& message) const {
        const auto& all = host.getNotifications();
        return static_cast<int>(std::count(all.begin(), all.end(), message));
    }
};

TEST_F(PlayerTest, TheHostsStatusStartsTheProjectAtItsOwnOrTheHostsStartPage) {
    struct Case {
        const char* what;
        bool pathInStatus;
        const char* startPage;
        const char* shown;
    };
    // The first case leaves the start page empty, so the project's own "p1" is shown. The second
    // leaves the status path empty and names "p2", so both the recorded path and the host's choice
    // are put to use.
    const Case cases[] = {
        {"the project's own start page, path from the status", true, "", "p1"},
        {"the host's start page, path recorded by setProjectPath", false, "p2", "p2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string statusPath = c.pathInStatus ? pagesProjectDir() : "";
        EXPECT_EQ(hostConfigures(statusPath, kProjectId, c.startPage, pagesProjectDir()), 1);
        EXPECT_EQ(VorlenPlayer::msProjectID, kProjectId);
        EXPECT_EQ(VorlenPlayer::msStartPage, c.startPage);
        EXPECT_EQ(VorlenPlayer::msiWidth, static_cast<int>(kScreenWidth));
        EXPECT_EQ(VorlenPlayer::msWpath, scratch.file("data"));
        launch();
        EXPECT_EQ(currentPageName(), c.shown);
        // The two cases show different pages, so the first one's notification can't add to the
        // second one's count.
        EXPECT_EQ(notified(std::string(c.shown) + " prologue"), 1);
        EXPECT_EQ(VLSPlatform::sharedPlatform()->getOrientationCode(),
                  VorlenPlayer::kOrientationCodeDefault);
        // Player, entry and engine caches are shared state. Clearing them in this order makes the
        // next case a real first launch.
        VorlenPlayer::stop();
        EngineEntry::reset();
        resetEngine();
    }
}

TEST_F(PlayerTest, EveryNotificationReachesTheHostExactlyOnce) {
    hostConfigures(pagesProjectDir(), kProjectId, "", pagesProjectDir());
    launch();
    // Covers an empty text, a space, a two-byte UTF-8 character and a text between dollar signs,
    // all of which must arrive unchanged.
    const std::string messages[] = {"hello", "", "two words", "caf\xc3\xa9", "$TEMP$"};
    for (const std::string& message : messages)
        Java_com_vorlensoft_vorlenlib_JniCommunicator_notifyMessage(env(), nullptr, text(message));
    // One more frame before counting, so that a second, delayed delivery would be caught as well.
    render(1);
    for (const std::string& message : messages)
        EXPECT_EQ(notified(message), 1) << "message \"" << message << "\"";
    // The page's own prologue notification too.
    EXPECT_EQ(notified("p1 prologue"), 1);
    const auto& lines = engine::Log::lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "notifyMessage2 : hello"), lines.end());
}

// Decision: the player's observer follows a project change, so the host keeps hearing the
// running project.
TEST_F(PlayerTest, NotificationsStillReachTheHostOnceAfterAProjectChange) {
    hostConfigures(pagesProjectDir(), kProjectId, "", pagesProjectDir());
    launch();
    VLSPageController* controller = VLSPageController::existingPageController();
    // Going to the project already running loads it anew, so its first page runs its prologue
    // again.
    ASSERT_TRUE(controller->gotoProject(kProjectId, 0.0f, 0.0f, 0));
    render(3);
    // One from the launch and one from the reload. The second reaches the host only if the
    // observer is still registered after the change.
    EXPECT_EQ(notified("p1 prologue"), 2);
    Java_com_vorlensoft_vorlenlib_JniCommunicator_notifyMessage(env(), nullptr, text("after"));
    // Exactly 1 also rules out an observer registered twice, once by the launch and once by the
    // change.
    EXPECT_EQ(notified("after"), 1);
    // Removed through the controller, it hears nothing more.
    controller->removeNotificationObserver(VorlenPlayer::getPageObserver(), "");
    Java_com_vorlensoft_vorlenlib_JniCommunicator_notifyMessage(env(), nullptr, text("later"));
    EXPECT_EQ(notified("later"), 0);
}

TEST_F(PlayerTest, TheUICodeEntryPointsLogTheirCode) {
    hostConfigures(pagesProjectDir(), kProjectId, "", pagesProjectDir());
    launch();
    Java_com_vorlensoft_vorlenlib_JniCommunicator_jniTouchBeganForUICode(env(), nullptr, 7,
                                                                         text(""));
    // The text may be null: the code is still logged, and the logged line does not include the
    // text.
    Java_com_vorlensoft_vorlenlib_JniCommunicator_jniTouchEndedForUICode(env(), nullptr, 8,
                                                                         nullptr);
    Java_com_vorlensoft_vorlenlib_JniCommunicator_didCompleteEditText(env(), nullptr, 9,
                                                                      text("typed"));
    const auto& lines = engine::Log::lines();
    for (const char* line :
         {"jniTouchBeganForUICode videoid : 7", "jniTouchEndedForUICode videoid : 8"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
}

TEST_F(PlayerTest, QuitProcessStopsThePlayer) {
    hostConfigures(pagesProjectDir(), kProjectId, "", pagesProjectDir());
    launch();
    ASSERT_NE(VLSPageController::existingPageController(), nullptr);
    // Takes effect within the call. The controller is already gone before another frame is
    // rendered, unlike when the book is left from inside a frame.
    Java_com_vorlensoft_vorlenlib_JniCommunicator_QuitProcess(env(), nullptr);
    EXPECT_EQ(VLSPageController::existingPageController(), nullptr);
    EXPECT_FALSE(render(1));
}

TEST_F(PlayerTest, LeavingTheBookStopsThePlayerOnTheNextFrame) {
    hostConfigures(pagesProjectDir(), kProjectId, "", pagesProjectDir());
    launch();
    VLSPageController* controller = VLSPageController::existingPageController();
    ASSERT_NE(controller, nullptr);
    // Queued as input, so exitBook runs in the middle of a frame, as it would after a touch. The
    // controller has to outlive that frame because its own method is running; the frame still
    // answers true, and the next one stops the player and answers false.
    engine::Director::shared().queueInput([controller] { controller->exitBook(); });
    EXPECT_TRUE(render(1));
    EXPECT_NE(VLSPageController::existingPageController(), nullptr);
    EXPECT_FALSE(render(1));
    EXPECT_EQ(VLSPageController::existingPageController(), nullptr);
}

TEST_F(PlayerTest, AnEmptyProjectIdStopsAtOnce) {
    // Configuring still answers 1 for an empty id. The refusal comes at launch, when the director
    // is ended without a scene.
    EXPECT_EQ(hostConfigures(pagesProjectDir(), "", "", pagesProjectDir()), 1);
    launch(1);
    EXPECT_TRUE(engine::Director::shared().isEnded());
    EXPECT_FALSE(render(1));
    EXPECT_FALSE(engine::Director::shared().hasScene());
}

TEST_F(PlayerTest, AProjectThatFailsToLoadLeavesNoSceneButTheObserverRegistered) {
    // The status and setProjectPath get the same directory, which does not exist, so there is no
    // second place to load from.
    hostConfigures(scratch.file("nowhere"), "missing", "", scratch.file("nowhere"));
    launch();
    VLSPageController* controller = VLSPageController::existingPageController();
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(engine::Director::shared().hasScene());
    // The controller outlives a failed load with the player's observer in place, so callers can't
    // take an existing controller as proof that a page is showing.
    EXPECT_EQ(controller->getPageObservers().count(VorlenPlayer::getPageObserver()), 1u);
    EXPECT_EQ(VLSPlatform::sharedPlatform()->getOrientationCode(),
              VorlenPlayer::kOrientationCodeDefault);
}

TEST_F(PlayerTest, ARotatedProjectSetsTheOrientationCode) {
    // The fixture with its code 110 setting raised above 1.
    const std::string source = scratch.file("rotated-src");
    std::filesystem::copy(std::string(VORLEN_FIXTURES_DIR) + "/pages", source);
    const std::string projectFile = source + "/pages_RM.json";
    std::string json;
    {
        // The inner block closes the input before the same file is opened for writing below.
        std::ifstream in(projectFile);
        json.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::size_t at = json.find("\"110\": 1");
    ASSERT_NE(at, std::string::npos);
    // 8 is the length of the text searched for, quotes and space included. The check above matters
    // because replace throws when given npos.
    json.replace(at, 8, "\"110\": 2");
    // The temporary stream closes at the end of this statement, so the build reads the complete
    // file.
    std::ofstream(projectFile) << json;
    const std::string built = scratch.file("rotated");
    ASSERT_TRUE(tools::VltfBuild::build(source, built).ok());

    hostConfigures(built, kProjectId, "", built);
    launch();
    EXPECT_EQ(VLSPlatform::sharedPlatform()->getOrientationCode(),
              VorlenPlayer::kOrientationCodeRotated);
}

TEST_F(PlayerTest, BackgroundAndForegroundPauseAndResumeTheFrameLoopAndSound) {
    hostConfigures(pagesProjectDir(), kProjectId, "", pagesProjectDir());
    launch();
    engine::SimAudio& audio = engine::SimAudio::shared();
    const unsigned effect = audio.playEffect("click.wav", true);
    // One call has to reach both the director and the sound engine; each is checked separately,
    // here and after resume.
    EngineEntry::pause();
    EXPECT_FALSE(engine::Director::shared().isAnimating());
    EXPECT_TRUE(audio.isEffectPaused(effect));
    // Read after pausing, so frames rendered during the launch can't satisfy the comparison at the
    // end.
    const std::uint64_t framesBefore = engine::Director::shared().getFrameCount();
    render(3);
    EngineEntry::resume();
    EXPECT_TRUE(engine::Director::shared().isAnimating());
    EXPECT_FALSE(audio.isEffectPaused(effect));
    render(1);
    EXPECT_GT(engine::Director::shared().getFrameCount(), framesBefore);
}

TEST_F(PlayerTest, EveryRenderedFrameDrainsTheValueObjectPool) {
    hostConfigures(pagesProjectDir(), kProjectId, "", pagesProjectDir());
    launch();
    // Made outside any frame, so it lands in the bottom pool. The pool owns it, and the pointer
    // must not be used once a frame has been rendered.
    VLSString* value = VLSString::stringWithString("left over");
    // Without this check, the empty pool expected below could also mean that the value never got
    // there.
    ASSERT_TRUE(VLSAutoreleasePool::bottomPool().contains(value));
    render(1);
    EXPECT_EQ(VLSAutoreleasePool::bottomPool().size(), 0u);
}

} // namespace
} // namespace vorlen::test
