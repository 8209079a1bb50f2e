// The page controller on the three-page fixture project: starting, page changes with every
// transition type, observers, blocked touches, prologue timing, failures, snapshots, pausing,
// drag speed, the shared store and the tables registry.

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/transitions/TransitionScene.h"
#include "tests/player/PageTestSupport.h"
#include "tests/resources/ValueBuilders.h"
#include "vorlen/actions/VLSAction.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/graphics/VLSCCPageScene.h"
#include "vorlen/graphics/VLSCCPageTouchDelegate.h"
#include "vorlen/resources/VLSNotificationObserver.h"
#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/scripts/VLSFuncValue.h"
#include "vorlen/tables/VLSEnvDBManager.h"

#include <cmath>
#include <filesystem>

namespace vorlen::test {
namespace {

// Records every notification of the project with its time.
class NotificationRecorder : public VLSNotificationObserver {
public:
    // The text is copied into the notice, so the record does not depend on the sender's buffer
    // after the call.
    void notify(const char* message) override { heard.push_back({message, now()}); }
    // Gives the first match, or -1 when the message was not heard. Simulated time does not go
    // below 0, so callers test for >= 0 before they use the result.
    double timeOf(const std::string& message) const {
        for (const Notice& n : heard)
            if (n.what == message)
                return n.time;
        return -1.0;
    }
    // Counts whole-text matches, each comparison adding 0 or 1; used to show that a prologue ran
    // exactly once.
    int count(const std::string& message) const {
        int c = 0;
        for (const Notice& n : heard)
            c += n.what == message;
        return c;
    }
    std::vector<Notice> heard;
};

// Brings the controller to a settled p1 with empty recorders, so what a test reads afterwards
// comes from its own page change. SetUp runs once per test, not once per case, so tests that loop
// over cases stop the controller, reset the engine and clear the page notices themselves at the
// end of each pass.
class PageControllerTest : public PlayerPageTest {
protected:
    // The base class stops the controller first, while the fixture still holds its reference to
    // the recorder. The reference is given up only afterwards, when that controller can no longer
    // notify it.
    void TearDown() override {
        PlayerPageTest::TearDown();
        notifications->release();
    }
    // Started at p1, the first page on stage, the change over.
    VLSPageController* startAtP1() {
        // Registers the page recorder before the start, so it also hears p1 enter; that notice is
        // cleared below.
        VLSPageController* controller = startPages();
        controller->addNotificationObserver(notifications, "");
        frames(2);
        EXPECT_EQ(currentPageName(), "p1");
        EXPECT_FALSE(controller->isChanging());
        // The start's own notices and p1's prologue would otherwise mix with those of the change
        // under test.
        pages.notices.clear();
        notifications->heard.clear();
        return controller;
    }
    // Frames until the change is over (at most `limit` seconds).
    void untilChanged(VLSPageController* controller, double limit = 3.0) {
        // The limit is simulated time: 3 seconds are 192 frames, and as 1/64 is exact in binary
        // the sum does not drift. Reaching the limit is not reported here, so callers check the
        // page or the state afterwards.
        for (double t = 0; t < limit && controller->isChanging(); t += kDt)
            frames(1);
        // Runs even when the change was already over, so at least one frame passes in any case.
        frames(1);
    }
    // During an animated change the running scene is the transition and not the page's scene, so
    // this is false then. The null check keeps two missing scenes from counting as equal.
    bool pageOnStage(VLSPageController* controller) {
        return engine::Director::shared().getRunningScene() == controller->getCurrentScene() &&
               controller->getCurrentScene() != nullptr;
    }

    // Made with new because it is reference counted; the matching release is in TearDown.
    NotificationRecorder* notifications = new NotificationRecorder();
};

TEST_F(PageControllerTest, StartsAtTheProjectsStartPageOrTheHostsOne) {
    struct Case {
        const char* hostStartPage;
        const char* shown;
        const char* colour;
    };
    for (const Case& c : {Case{"", "p1", kRed}, Case{"p3", "p3", kBlue}}) {
        SCOPED_TRACE(c.hostStartPage);
        VLSPageController* controller = startPages(c.hostStartPage);
        frames(2);
        EXPECT_EQ(currentPageName(), c.shown);
        EXPECT_TRUE(pageOnStage(controller));
        EXPECT_EQ(screenColour(), c.colour);
        // A single notice: there was no page before this one that could have exited.
        EXPECT_EQ(pages.names(), std::vector<std::string>{std::string("willEnter ") + c.shown});
        EXPECT_FALSE(controller->isTouchesDisabled());
        // The next case needs a controller that was not started yet, a clock at 0 and a director
        // without a scene.
        controller->stop();
        resetEngine();
        pages.notices.clear();
    }
}

TEST_F(PageControllerTest, AProjectThatDoesNotLoadShowsNothing) {
    VLSPageController* controller = VLSPageController::sharedPageController();
    EXPECT_FALSE(controller->start("nosuchproject", scratch.file("nowhere"), ""));
    frames(2);
    EXPECT_EQ(controller->getCurrentScene(), nullptr);
    // Checked after two frames, so a scene queued by the failed start would have shown up by then.
    EXPECT_FALSE(engine::Director::shared().hasScene());
    EXPECT_TRUE(pages.notices.empty());
}

// Decision: a start that fails leaves a running project as it is.
TEST_F(PageControllerTest, AFailedStartKeepsTheRunningProject) {
    VLSPageController* controller = startAtP1();
    VLSResourceManager* manager = controller->getResourceManager();
    EXPECT_FALSE(controller->start("nosuchproject", scratch.file("nowhere"), ""));
    frames(2);
    // The same manager pointer shows that the running project was not unloaded and loaded again.
    EXPECT_EQ(controller->getResourceManager(), manager);
    EXPECT_EQ(currentPageName(), "p1");
    EXPECT_TRUE(pageOnStage(controller));
}

TEST_F(PageControllerTest, EveryTransitionTypeEndsWithTheNewPageOnStage) {
    // Types 2 to 30 animate; 0, 1, 31 and above switch at once.
    std::vector<std::uint32_t> types;
    // 0 to 32 takes in both edges of the animated range (1 and 2, 30 and 31); 100 stands for types
    // far above it.
    for (std::uint32_t type = 0; type <= 32; ++type)
        types.push_back(type);
    types.push_back(100);
    for (std::uint32_t type : types) {
        SCOPED_TRACE("transition type " + std::to_string(type));
        VLSPageController* controller = startAtP1();
        const bool animated = type >= 2 && type <= 30;
        controller->gotoPage("p2", 0.25f, 0.0f, type);
        // Both flags are set within the call, before a frame has run, for types that switch at
        // once as well.
        EXPECT_TRUE(controller->isChanging());
        EXPECT_TRUE(controller->isTouchesDisabled());
        if (animated) {
            // Halfway through the transition touches are still blocked.
            seconds(0.125);
            EXPECT_TRUE(controller->isTouchesDisabled());
            EXPECT_TRUE(controller->isChanging());
        }
        untilChanged(controller);
        EXPECT_FALSE(controller->isChanging());
        EXPECT_FALSE(controller->isTouchesDisabled());
        EXPECT_EQ(currentPageName(), "p2");
        EXPECT_TRUE(pageOnStage(controller));
        EXPECT_EQ(screenColour(), kGreen);
        // In a plain change the new page enters before the old one has exited; the snapshot tests
        // below see the reverse order.
        EXPECT_EQ(pages.names(), (std::vector<std::string>{"willEnter p2", "didExit p1"}));
        // An animated change ends when its transition does: a quarter second after the commit.
        const double length = pages.timeOf("didExit p1") - pages.timeOf("willEnter p2");
        if (animated)
            EXPECT_NEAR(length, 0.25, 2 * kDt);
        else
            EXPECT_LE(length, kDt);
        controller->stop();
        resetEngine();
        pages.notices.clear();
    }
}

// The longest transition plays as long as it asks; a longer one is cut to it with one log line.
TEST_F(PageControllerTest, ATransitionBeyondTheLongestIsCutToIt) {
    for (const float duration :
         {kVLSTransitionDurationMax, std::nextafter(kVLSTransitionDurationMax, INFINITY)}) {
        SCOPED_TRACE(duration);
        // Lines left from the first pass must not count as a cut in the second, or the other way
        // round.
        engine::Log::clear();
        VLSPageController* controller = startAtP1();
        controller->gotoPage("p2", duration, 0.0f, 2);
        // The limit is taken from the constant, so the loop outlasts the transition whatever the
        // longest duration is set to.
        untilChanged(controller, kVLSTransitionDurationMax + 1.0);
        EXPECT_EQ(currentPageName(), "p2");
        EXPECT_NEAR(pages.timeOf("didExit p1") - pages.timeOf("willEnter p2"),
                    kVLSTransitionDurationMax, 2 * kDt);
        bool cut = false;
        for (const std::string& line : engine::Log::lines())
            cut |= line.find("page move to p2: a transition of") != std::string::npos;
        // The played length is the same in both passes; just the float one step above the longest
        // must leave the log line.
        EXPECT_EQ(cut, duration > kVLSTransitionDurationMax);
        controller->stop();
        resetEngine();
        pages.notices.clear();
    }
}

TEST_F(PageControllerTest, TouchesAreBlockedDuringAChangeAndBackAfterItEvenIfSwitchedOffBefore) {
    VLSPageController* controller = startAtP1();
    engine::TouchDispatcher& touches = engine::Director::shared().getTouchDispatcher();
    ASSERT_TRUE(touches.hasDelegate(controller->getTouchDelegate()));
    // A touch-enable action had switched page touches off.
    controller->setTouchesDisabled(true);
    controller->gotoPage("p2", 0.25f, 0.0f, 3);
    // Three of the sixteen frames of the transition, so the touch below arrives while it is still
    // playing.
    frames(3);
    ASSERT_TRUE(controller->isChanging());
    EXPECT_TRUE(controller->isTouchesDisabled());
    // Queued touches are handled in the next frame, so a frame must run before the touch stack is
    // looked at.
    engine::Director::shared().queueTouches(engine::TouchPhase::Began, {{1, {10, 10}}});
    frames(1);
    EXPECT_TRUE(controller->getTouchDelegate()->getTouchStack().empty());
    // Ends the blocked touch, so no finger is still down when the later touch, with a new id,
    // begins.
    engine::Director::shared().queueTouches(engine::TouchPhase::Ended, {{1, {10, 10}}});
    untilChanged(controller);
    // The end of a change switches touches on and does not restore the state from before it, which
    // was off here.
    EXPECT_FALSE(controller->isTouchesDisabled());
    engine::Director::shared().queueTouches(engine::TouchPhase::Began, {{2, {10, 10}}});
    frames(1);
    EXPECT_EQ(controller->getTouchDelegate()->getTouchStack().size(), 1u);
}

TEST_F(PageControllerTest, ThePrologueStartsAfterTheTransitionOrDuringItByTheDelay) {
    struct Case {
        float delay;
        float duration;
        // Expected start: this long after the transition ended, or after the commit.
        bool afterTransitionEnd;
        double wait;
    };
    // A delay of at least the duration runs on past the transition for the rest: 0.8 - 0.5 = 0.3 s
    // after its end. A shorter one counts in full from the commit, so 0.3 s falls inside the 0.5 s
    // transition. Equal values start the prologue right at the end.
    const Case cases[] = {
        {0.8f, 0.5f, true, 0.3}, {0.3f, 0.5f, false, 0.3}, {0.5f, 0.5f, true, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("delay " + std::to_string(c.delay) + " duration " +
                     std::to_string(c.duration));
        VLSPageController* controller = startAtP1();
        controller->gotoPage("p2", c.duration, c.delay, 3);
        // 128 frames, enough for the latest prologue here, which starts about 0.8 s after the
        // commit.
        seconds(2.0);
        const double committed = pages.timeOf("willEnter p2");
        const double transitionEnd = pages.timeOf("didExit p1");
        const double prologue = notifications->timeOf("p2 prologue");
        // A missing time reads as -1, and two missing ones would differ by 0, just what the case
        // with equal values expects. These checks rule that out.
        ASSERT_GE(committed, 0.0);
        ASSERT_GE(prologue, 0.0) << "the prologue never started";
        EXPECT_EQ(notifications->count("p2 prologue"), 1);
        const double from = c.afterTransitionEnd ? transitionEnd : committed;
        EXPECT_NEAR(prologue - from, c.wait, 2 * kDt);
        if (!c.afterTransitionEnd) {
            // Strictly before the end: the prologue really ran while the transition was still
            // playing.
            EXPECT_LT(prologue, transitionEnd);
        }
        controller->stop();
        resetEngine();
        pages.notices.clear();
        notifications->heard.clear();
    }
}

// A type that does not animate still counts the duration it is given: the page enters at once,
// and a delay of at least the duration leaves only the rest of it.
TEST_F(PageControllerTest, WithoutAnAnimatedTransitionThePrologueWaitsTheDelayLessTheDuration) {
    struct Case {
        unsigned type;
        float delay;
        float duration;
        double wait;
    };
    // For type 40 the wait is 1.0 - 0.25 = 0.75 s. With delay 0.3 and duration 0.5 the delay is
    // the shorter, so all of it counts and the wait is 0.3 s.
    const Case cases[] = {{0, 0.8f, 0.5f, 0.3},    {1, 0.8f, 0.5f, 0.3}, {31, 0.8f, 0.5f, 0.3},
                          {40, 1.0f, 0.25f, 0.75}, {0, 0.3f, 0.5f, 0.3}, {0, 0.5f, 0.5f, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " delay " + std::to_string(c.delay) +
                     " duration " + std::to_string(c.duration));
        VLSPageController* controller = startAtP1();
        controller->gotoPage("p2", c.duration, c.delay, c.type);
        seconds(2.0);
        const double committed = pages.timeOf("willEnter p2");
        const double prologue = notifications->timeOf("p2 prologue");
        ASSERT_GE(committed, 0.0);
        ASSERT_GE(prologue, 0.0) << "the prologue never started";
        EXPECT_EQ(notifications->count("p2 prologue"), 1);
        // Measured from the commit in every case, because here the page is fully on stage at that
        // moment.
        EXPECT_NEAR(prologue - committed, c.wait, 2 * kDt);
        controller->stop();
        resetEngine();
        pages.notices.clear();
        notifications->heard.clear();
    }
}

TEST_F(PageControllerTest, AMissingPageFileAbandonsTheChangeAndKeepsTheOldPage) {
    VLSPageController* controller = startAtP1();
    // Kept to show by pointer that the old scene itself stays, not a newly loaded p1.
    VLSCCPageScene* before = controller->getCurrentScene();
    controller->gotoPage("nosuchpage", 0.25f, 0.0f, 3);
    // Far longer than the 0.25 s asked for, so a change that was merely slow would be over as
    // well.
    seconds(1.0);
    EXPECT_FALSE(controller->isChanging());
    EXPECT_FALSE(controller->isTouchesDisabled());
    EXPECT_EQ(controller->getCurrentScene(), before);
    EXPECT_EQ(currentPageName(), "p1");
    EXPECT_TRUE(pageOnStage(controller));
    EXPECT_EQ(screenColour(), kRed);
    // The old page was not told that it exits: the failure came to light before anything was
    // announced.
    EXPECT_TRUE(pages.notices.empty());
    // The next change goes through.
    controller->gotoPage("p3", 0.0f, 0.0f, 0);
    untilChanged(controller);
    EXPECT_EQ(currentPageName(), "p3");
}

TEST_F(PageControllerTest, AChangeAskedForDuringAnotherIsDropped) {
    VLSPageController* controller = startAtP1();
    controller->gotoPage("p2", 0.25f, 0.0f, 3);
    // Comes before a frame has run, so the first change has not loaded its page yet but already
    // holds the controller.
    controller->gotoPage("p3", 0.0f, 0.0f, 0);
    untilChanged(controller);
    EXPECT_EQ(currentPageName(), "p2");
    EXPECT_EQ(pages.names(), (std::vector<std::string>{"willEnter p2", "didExit p1"}));
    // Leaves time for the second request to run if it had been queued instead of dropped.
    seconds(0.5);
    EXPECT_EQ(currentPageName(), "p2");
}

TEST_F(PageControllerTest, TheFirstPageComesOnStageAtOnceWhateverTheTransition) {
    VLSPageController* controller = VLSPageController::sharedPageController();
    controller->addPageObserver(&pages);
    // gotoProject finds a project by its recorded path, so the path has to be set first.
    controller->setProjectPath(pagesProjectDir(), kProjectId);
    // Asks for a one second animated transition, yet with no page on stage there is nothing to
    // change from, and the request is carried out without one.
    ASSERT_TRUE(controller->gotoProject(kProjectId, 1.0f, 0.0f, 3));
    // Committed within the call, not on a later frame.
    ASSERT_NE(controller->getCurrentScene(), nullptr);
    EXPECT_EQ(pages.names(), std::vector<std::string>{"willEnter p1"});
    frames(1);
    engine::Scene* running = engine::Director::shared().getRunningScene();
    EXPECT_EQ(running, controller->getCurrentScene());
    // A null cast means that the running scene is the page itself and not a transition around it.
    EXPECT_EQ(dynamic_cast<engine::TransitionScene*>(running), nullptr);
    EXPECT_FALSE(controller->isChanging());
}

TEST_F(PageControllerTest, GoingToAnotherProjectOnlyWhenItLoads) {
    VLSPageController* controller = startAtP1();
    VLSResourceManager* manager = controller->getResourceManager();
    // No path was recorded for this name, so the call fails at once and the running project keeps
    // its manager.
    EXPECT_FALSE(controller->gotoProject("unknown", 0.0f, 0.0f, 0));
    EXPECT_EQ(controller->getResourceManager(), manager);
    EXPECT_FALSE(controller->isChanging());
    // The same project again, from its recorded path: a new manager and its start page.
    EXPECT_TRUE(controller->gotoProject(kProjectId, 0.0f, 0.0f, 0));
    EXPECT_NE(controller->getResourceManager(), manager);
    untilChanged(controller);
    // Both notices name p1 because the project is replaced by itself: the new p1 enters, then the
    // old one exits.
    EXPECT_EQ(pages.names(), (std::vector<std::string>{"willEnter p1", "didExit p1"}));
    // Not during a page change: the change goes on in the running project.
    manager = controller->getResourceManager();
    controller->gotoPage("p2", 0.0f, 0.0f, 0);
    // Refused because the page change has begun, although the same call succeeded a moment ago.
    EXPECT_FALSE(controller->gotoProject(kProjectId, 0.0f, 0.0f, 0));
    EXPECT_EQ(controller->getResourceManager(), manager);
    untilChanged(controller);
    EXPECT_EQ(currentPageName(), "p2");
}

// Decision: with a snapshot the old page is told didExitPage once, when its scene leaves the
// stage for the snapshot scene.
TEST_F(PageControllerTest, ASnapshotShowsTheOldPageWhileTheNextLoads) {
    VLSPageController* controller = startAtP1();
    controller->setSnapshot(true);
    // Asked for inside a frame, as a touch or an action does.
    engine::Director::shared().queueInput(
        [controller] { controller->gotoPage("p2", 0.25f, 0.0f, 3); });
    // One frame runs the request and puts the snapshot on stage; the next page is not shown yet.
    frames(1);
    VLSCCPageScene* snapshot = controller->getCurrentScene();
    ASSERT_NE(snapshot, nullptr);
    // The snapshot scene carries no page symbol, which tells it apart from the scene of p1 or p2.
    EXPECT_EQ(snapshot->getSymbol(), nullptr);
    EXPECT_EQ(engine::Director::shared().getRunningScene(), snapshot);
    // Still p1's red, though p1's own scene has left the stage: the colour comes from the picture
    // taken of it.
    EXPECT_EQ(screenColour(), kRed);
    untilChanged(controller);
    EXPECT_EQ(currentPageName(), "p2");
    EXPECT_EQ(screenColour(), kGreen);
    EXPECT_EQ(pages.names(), (std::vector<std::string>{"didExit p1", "willEnter p2"}));
}

// Decision: when the next page cannot be loaded, the page the snapshot stood in for comes back.
TEST_F(PageControllerTest, AMissingPageAfterASnapshotBringsTheOldPageBack) {
    VLSPageController* controller = startAtP1();
    VLSCCPageScene* before = controller->getCurrentScene();
    controller->setSnapshot(true);
    engine::Director::shared().queueInput(
        [controller] { controller->gotoPage("nosuchpage", 0.25f, 0.0f, 3); });
    seconds(0.5);
    EXPECT_FALSE(controller->isChanging());
    // The very scene from before returns, so the old page was kept alive behind the snapshot and
    // not loaded again.
    EXPECT_EQ(controller->getCurrentScene(), before);
    EXPECT_EQ(currentPageName(), "p1");
    EXPECT_TRUE(pageOnStage(controller));
    // The old page was already told that it exits when the snapshot took over, so it has to hear
    // that it enters again.
    EXPECT_EQ(pages.names(), (std::vector<std::string>{"didExit p1", "willEnter p1"}));
    // Its touches work again.
    engine::Director::shared().queueTouches(engine::TouchPhase::Began, {{1, {10, 10}}});
    frames(1);
    EXPECT_EQ(controller->getTouchDelegate()->getTouchStack().size(), 1u);
}

TEST_F(PageControllerTest, TheProgressIndicatorShowsWhileAPageLoads) {
    VLSPageController* controller = startAtP1();
    controller->setShowProgress(true);
    controller->gotoPage("p2", 0.0f, 0.0f, 0);
    // Shown within the call, before the first frame, so it is up before the loading starts.
    EXPECT_TRUE(host.getProgressIndicator().shown);
    untilChanged(controller);
    EXPECT_FALSE(host.getProgressIndicator().shown);
    // Also hidden when the change is abandoned.
    controller->gotoPage("nosuchpage", 0.0f, 0.0f, 0);
    // No frame has run, so the missing file is not noticed yet and the indicator comes up as for a
    // good page.
    EXPECT_TRUE(host.getProgressIndicator().shown);
    frames(2);
    EXPECT_FALSE(host.getProgressIndicator().shown);
}

TEST_F(PageControllerTest, PausingTheBookHoldsThePrologueUntilResumed) {
    VLSPageController* controller = startAtP1();
    controller->gotoPage("p2", 0.0f, 0.5f, 0);
    // Takes just a few frames, well short of the half second delay, so the pause comes before the
    // prologue is due.
    untilChanged(controller);
    controller->pauseBook();
    // Twice the delay: without the pause the prologue would have run by now.
    seconds(1.0);
    EXPECT_EQ(notifications->count("p2 prologue"), 0);
    controller->resumeBook();
    // Covers the whole delay again, so the check holds however much of it had passed before the
    // pause.
    seconds(1.0);
    EXPECT_EQ(notifications->count("p2 prologue"), 1);
}

TEST_F(PageControllerTest, BackgroundStopsTheFrameLoopAndSoundForegroundRestartsThem) {
    VLSPageController* controller = startAtP1();
    engine::SimAudio& audio = engine::SimAudio::shared();
    const unsigned effect = audio.playEffect("click.wav", true);
    // Both sounds are started on the audio engine directly, so the project knows of no music
    // action for this one; the last check depends on that.
    audio.playMusic("theme.mp3", true);
    controller->applicationDidEnterBackground();
    EXPECT_FALSE(engine::Director::shared().isAnimating());
    EXPECT_TRUE(audio.isEffectPaused(effect));
    EXPECT_EQ(audio.getMusicState(), engine::SimAudio::MusicState::Paused);
    controller->applicationWillEnterForeground();
    EXPECT_TRUE(engine::Director::shared().isAnimating());
    EXPECT_FALSE(audio.isEffectPaused(effect));
    // Without a current music action of the project the music stays paused.
    EXPECT_EQ(audio.getMusicState(), engine::SimAudio::MusicState::Paused);
}

TEST_F(PageControllerTest, TheCurrentMusicPlaysAgainBackInTheForeground) {
    VLSPageController* controller = startAtP1();
    VLSResourceManager* manager = controller->getResourceManager();
    ASSERT_NE(manager, nullptr);
    engine::SimAudio::installDirectorHook();
    // A music holder and a music action playing it, made from their file form.
    VLSResource* holder = manager->newResourceWithProperties(
        dict({{1, num(3001)}, {201, str("theme.wav")}, {301, boolean(true)}}), nullptr, true);
    ASSERT_NE(holder, nullptr);
    // The action names its holder under code 401 by this index plus 1, so the holder has to be
    // added before the action's properties can be written.
    const std::uint32_t index = manager->addRuntimeResource(holder);
    VLSResource* action = manager->newResourceWithProperties(
        dict({{1, num(2030)}, {401, num(static_cast<int>(index) + 1)}, {403, num(0)}}), nullptr,
        true);
    ASSERT_NE(action, nullptr);
    manager->addRuntimeResource(action);
    dynamic_cast<VLSAction*>(action)->trigger();
    engine::SimAudio& audio = engine::SimAudio::shared();
    ASSERT_TRUE(audio.isMusicPlaying());
    // Lets the music advance to about half a second, so that a restart can be told from a resume
    // below.
    seconds(0.5);
    controller->applicationDidEnterBackground();
    EXPECT_EQ(audio.getMusicState(), engine::SimAudio::MusicState::Paused);
    controller->applicationWillEnterForeground();
    // It continues where it paused.
    EXPECT_TRUE(audio.isMusicPlaying());
    // No frame has run since the pause, so music started anew would stand near 0.
    EXPECT_GT(audio.getMusicPosition(), 0.25);
}

TEST_F(PageControllerTest, ExitBookReachesEveryObserverEvenOneRemovingItself) {
    VLSPageController* controller = VLSPageController::sharedPageController();
    // Removes itself from the set of observers while the controller is going through it.
    struct SelfRemover : PageNoticeRecorder {
        void didCallExitBook() override {
            PageNoticeRecorder::didCallExitBook();
            VLSPageController::sharedPageController()->removePageObserver(this);
        }
    };
    SelfRemover first, second;
    PageNoticeRecorder third;
    for (VLSPageObserver* observer :
         std::initializer_list<VLSPageObserver*>{&first, &second, &third, &first})
        controller->addPageObserver(observer);
    // Four additions give three observers, since adding the same one twice keeps a single entry.
    EXPECT_EQ(controller->getPageObservers().size(), 3u);
    controller->exitBook();
    // The casts give the list one element type, as the two first observers are of the derived
    // struct.
    for (PageNoticeRecorder* observer : {static_cast<PageNoticeRecorder*>(&first),
                                         static_cast<PageNoticeRecorder*>(&second), &third})
        EXPECT_EQ(observer->names(), std::vector<std::string>{"exitBook"});
    // The two that removed themselves are gone and the third remains.
    EXPECT_EQ(controller->getPageObservers().size(), 1u);
}

TEST_F(PageControllerTest, AnObserverRemovedByAnotherBeforeItsTurnIsNotTold) {
    VLSPageController* controller = VLSPageController::sharedPageController();
    PageNoticeRecorder* removed = nullptr;
    struct Remover : PageNoticeRecorder {
        // Points at the test's variable, so the observer to remove can be chosen after this one is
        // built.
        PageNoticeRecorder** other = nullptr;
        void didCallExitBook() override {
            PageNoticeRecorder::didCallExitBook();
            VLSPageController::sharedPageController()->removePageObserver(*other);
        }
    };
    // The set is ordered by address: the remover must come first.
    auto pair = std::make_unique<std::pair<Remover, PageNoticeRecorder>>();
    // Members of a pair lie in memory in the order they are declared, so the remover has the lower
    // address; the assertion below checks it.
    Remover& remover = pair->first;
    removed = &pair->second;
    remover.other = &removed;
    ASSERT_LT(static_cast<void*>(&remover), static_cast<void*>(removed));
    controller->addPageObserver(&remover);
    controller->addPageObserver(removed);
    controller->exitBook();
    EXPECT_EQ(remover.names(), std::vector<std::string>{"exitBook"});
    // It was still registered when the notice began and was removed before its turn, so it must
    // hear nothing.
    EXPECT_TRUE(removed->names().empty());
}

// Needs no fixture: the speed comes from a static method that works on the records and the
// transform alone.
TEST(PageControllerDragSpeed, SpeedFromTheRecordsOfTheLastTenthOfASecond) {
    using engine::Affine;
    using engine::Vec2;
    struct Case {
        const char* what;
        std::vector<VLSTouch> records;
        Affine transform;
        Vec2 speed;
    };
    const VLSTouch start(VLSTouch::kBegan, {0, 0}, 1.0f);
    // At time 0 the next record's time is the span itself. Adding a limit to 1.0 would round it,
    // and the cases that sit exactly on a limit would miss it.
    const VLSTouch zero(VLSTouch::kBegan, {0, 0}, 0.0f);
    // 10 units in 0.05 s give 200 per second, and a y movement of 2 falls in the dead zone. Under
    // a scale of 2 the distances are 20 and 4, giving 400 and 80: the dead zone applies after the
    // transform. The record at 0.9 is 0.15 s older than the newest, so it drops out and the start
    // at 1.0 counts.
    const Case cases[] = {
        {"no records", {}, Affine::identity(), {0, 0}},
        {"one record", {start}, Affine::identity(), {0, 0}},
        {"small y movement counts as none",
         {start, VLSTouch(VLSTouch::kMoved, {10, 2}, 1.05f)},
         Affine::identity(),
         {200, 0}},
        {"distances are taken through the transform",
         {start, VLSTouch(VLSTouch::kMoved, {10, 2}, 1.05f)},
         Affine::scaling(2, 2),
         {400, 80}},
        {"records older than a tenth of a second are left out",
         {VLSTouch(VLSTouch::kBegan, {-100, 0}, 0.9f), start,
          VLSTouch(VLSTouch::kMoved, {10, 0}, 1.05f)},
         Affine::identity(),
         {200, 0}},
        {"only the newest record is recent",
         {start, VLSTouch(VLSTouch::kMoved, {10, 0}, 1.5f)},
         Affine::identity(),
         {0, 0}},
        {"a span too short for a speed",
         {start, VLSTouch(VLSTouch::kMoved, {10, 0}, 1.0005f)},
         Affine::identity(),
         {0, 0}},
        {"a span of exactly the shortest is too short",
         {zero, VLSTouch(VLSTouch::kMoved, {10, 0}, kVLSDragSpeedMinSpan)},
         Affine::identity(),
         {0, 0}},
        {"a span of twice the shortest gives a speed",
         {zero, VLSTouch(VLSTouch::kMoved, {10, 0}, 2 * kVLSDragSpeedMinSpan)},
         Affine::identity(),
         {10 / (2 * kVLSDragSpeedMinSpan), 0}},
        {"a record exactly a tenth of a second old is left out",
         {zero, VLSTouch(VLSTouch::kMoved, {10, 0}, kVLSDragSpeedWindow)},
         Affine::identity(),
         {0, 0}},
        {"a record just inside the tenth counts",
         {zero, VLSTouch(VLSTouch::kMoved, {9, 0}, 0.09f)},
         Affine::identity(),
         {100, 0}},
        {"a movement of exactly the dead zone counts",
         {start,
          VLSTouch(VLSTouch::kMoved, {kVLSDragSpeedDeadZone, -kVLSDragSpeedDeadZone}, 1.05f)},
         Affine::identity(),
         {kVLSDragSpeedDeadZone / 0.05f, -kVLSDragSpeedDeadZone / 0.05f}},
        {"a movement just inside the dead zone counts as none",
         {start, VLSTouch(VLSTouch::kMoved, {kVLSDragSpeedDeadZone - 0.01f, 2.99f}, 1.05f)},
         Affine::identity(),
         {0, 0}},
    };
    for (const Case& c : cases) {
        const Vec2 speed = VLSPageController::calculateDragSpeed(c.records, c.transform);
        // The tolerance takes up float rounding: 1.05f - 1.0f is not exactly 0.05.
        EXPECT_NEAR(speed.x, c.speed.x, 0.01f) << c.what;
        EXPECT_NEAR(speed.y, c.speed.y, 0.01f) << c.what;
    }
}

TEST_F(PageControllerTest, VariablesByNameAreTheProjectsGlobals) {
    VLSPageController* controller = startAtP1();
    EXPECT_EQ(controller->getDoubleValueForName("missing", 7.0), 7.0);
    EXPECT_TRUE(controller->getBooleanValueForName("missing", true));
    EXPECT_EQ(controller->getStringValueForName("missing", "fallback"), "fallback");

    // The value comes first and the name second, the other way round from the getters, which take
    // the name and then the fallback.
    controller->setDoubleValueForName(3.0, "score");
    EXPECT_EQ(controller->getDoubleValueForName("score", 7.0), 3.0) << "the set creates it";
    // One variable is read as three kinds: 3 is true as a boolean and "3" as text, without
    // decimals.
    EXPECT_TRUE(controller->getBooleanValueForName("score", false));
    EXPECT_EQ(controller->getStringValueForName("score", "fallback"), "3");
    controller->setBooleanValueForName(false, "flag");
    EXPECT_FALSE(controller->getBooleanValueForName("flag", true));
    EXPECT_EQ(controller->getDoubleValueForName("flag", 7.0), 0.0);
    controller->setStringValueForName("12px", "text");
    // Text read as a number gives its leading digits, so "12px" is 12 and the fallback is not
    // used.
    EXPECT_EQ(controller->getDoubleValueForName("text", 7.0), 12.0);
    EXPECT_EQ(controller->getStringValueForName("text", ""), "12px");
    ASSERT_NE(controller->getResourceManager(), nullptr);
    EXPECT_EQ(controller->getResourceManager()
                  ->getInstance()
                  ->getLocals()
                  .getValueForName("score")
                  ->printed(),
              "3")
        << "the variables are the project's global variables";
}

TEST_F(PageControllerTest, TheSharedStoreLivesUnderTheWritablePathAcrossControllers) {
    // The folder must exist before the store is opened; the next test shows that opening fails
    // without it.
    std::filesystem::create_directories(scratch.file("data"));
    VLSPageController* controller = VLSPageController::sharedPageController();
    ASSERT_NE(controller->getEnvManager(), nullptr);
    // Two calls give the same object: the store is opened once and then kept.
    EXPECT_EQ(controller->getEnvManager(), controller->getEnvManager());
    // The value "kept" is stored under the key "across"; the read at the end uses that key.
    EXPECT_TRUE(controller->getEnvManager()->setString("kept", "across"));
    controller->stop();
    EXPECT_EQ(VLSPageController::existingPageController(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(scratch.file("data/vorlen_share.db")));

    // Points the platform at the same folder again after the stop, so the second controller opens
    // the file the first one wrote.
    VLSPlatform::sharedPlatform()->setWritablePath(scratch.file("data"));
    VLSPageController* next = VLSPageController::sharedPageController();
    EXPECT_NE(next->getEnvManager(), nullptr);
    EXPECT_EQ(next->getEnvManager()->getString("across").value_or(""), "kept");
}

TEST_F(PageControllerTest, AnUnopenableSharedDatabaseIsRetriedLater) {
    // Replaces the path given in SetUp with a folder that does not exist yet.
    VLSPlatform::sharedPlatform()->setWritablePath(scratch.file("missing/folder"));
    VLSPageController* controller = VLSPageController::sharedPageController();
    EXPECT_EQ(controller->getDBManager(), nullptr);
    EXPECT_EQ(controller->getEnvManager(), nullptr);
    std::filesystem::create_directories(scratch.file("missing/folder"));
    // The same controller succeeds once the folder is there, so a failed opening is not remembered
    // as final.
    EXPECT_NE(controller->getEnvManager(), nullptr);
}

TEST_F(PageControllerTest, ATableRegisteredUnderANameReplacesAndReleasesTheEarlierOne) {
    VLSPageController* controller = VLSPageController::sharedPageController();
    auto* first = new VLSResource();
    auto* second = new VLSResource();
    first->setName("scores");
    second->setName("scores");
    first->retain(); // the test's look at its count after the replacement
    controller->registerTable(first);
    // One reference from new, one from the retain above and one held by the registry.
    EXPECT_EQ(first->getReferenceCount(), 3);
    controller->registerTable(second);
    EXPECT_EQ(first->getReferenceCount(), 2);
    EXPECT_EQ(controller->getTableForName<VLSResource>("scores"), second);
    EXPECT_EQ(controller->getTableForName<VLSResource>("other"), nullptr);
    // Registering null changes nothing: the last check still finds the second table.
    controller->registerTable(nullptr);
    // Gives back the test's two references to the first table, the one from new and the one from
    // retain.
    first->release();
    first->release();
    // Gives up the test's reference to the second table; the registry's own keeps it alive for the
    // check below.
    second->release();
    EXPECT_EQ(controller->getTableForName<VLSResource>("scores"), second);
}

TEST_F(PageControllerTest, StoppingUnregistersTouchesAndDestroysTheController) {
    VLSPageController* controller = startAtP1();
    engine::TouchDispatcher& touches = engine::Director::shared().getTouchDispatcher();
    ASSERT_TRUE(touches.hasDelegate(controller->getTouchDelegate()));
    // Destroys the controller, so the pointer must not be used from here on; the dispatcher
    // belongs to the director and stays.
    controller->stop();
    EXPECT_EQ(VLSPageController::existingPageController(), nullptr);
    EXPECT_EQ(touches.getDelegateCount(), 0u);
    // Frames still run without a controller, which would bring out a callback left registered by
    // it.
    frames(2);
    // Asking for the shared controller makes a new one after a stop; TearDown stops that one in
    // turn.
    EXPECT_NE(VLSPageController::sharedPageController(), nullptr);
}

} // namespace
} // namespace vorlen::test
