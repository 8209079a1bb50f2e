// Page navigation actions on the page controller with the fixture project tests/fixtures/nav
// (pages p1, p2, p3 in the page order and q outside it; an effect "ding.wav" at index 0 of the
// project; on p1 a button whose ended linker triggers a group holding a move to the next page):
// targets of every kind with the order wrapping around, what reaches the controller (transition,
// duration, delay, snapshot and progress flags), the sound effect, project changes, pausing,
// resuming and leaving the book.

#include "engine/platform/EngineEntry.h"
#include "tests/player/PageTestSupport.h"
#include "tests/resources/ValueBuilders.h"
#include "vorlen/graphics/VLSGraphic.h"
#include "vorlen/player/JniExports.h"
#include "vorlen/player/VLSBookControlAction.h"
#include "vorlen/player/VLSChangeProjectAction.h"
#include "vorlen/player/VLSPageMoveAction.h"
#include "vorlen/player/VorlenPlayer.h"
#include "vorlen/resources/VLSAudioHolder.h"
#include "vorlen/resources/VLSNotificationObserver.h"
#include "vorlen/resources/VLSResourceArray.h"
#include "vorlen/resources/VLSResourceManager.h"

#include <initializer_list>
#include <utility>

namespace vorlen::test {
namespace {

using Props = std::initializer_list<std::pair<std::uint32_t, VLSObject*>>;

// The statics inside make this run once per process: the first call builds the project into the
// scratch folder and later calls only return the path. Build errors are therefore reported against
// whichever test calls first, and the path comes back even then.
const std::string& navProjectDir() {
    static ScratchFolder folder;
    static const std::string dir = [] {
        const std::string destination = folder.file("nav");
        const tools::VltfBuild::Result result =
            tools::VltfBuild::build(std::string(VORLEN_FIXTURES_DIR) + "/nav", destination);
        for (const std::string& error : result.errors)
            ADD_FAILURE() << error;
        return destination;
    }();
    return dir;
}

class Heard : public VLSNotificationObserver {
public:
    void notify(const char* message) override { messages.push_back({message, now()}); }
    // Counts exact matches only, each comparison adding 0 or 1: with "a", "b", "a" recorded,
    // count("a") is 2 and count("c") is 0.
    int count(const std::string& message) const {
        int c = 0;
        for (const Notice& n : messages)
            c += n.what == message;
        return c;
    }
    std::vector<Notice> messages;
};

class NavigationTest : public PlayerPageTest {
protected:
    void SetUp() override {
        PlayerPageTest::SetUp();
        ASSERT_FALSE(navProjectDir().empty());
        // Only PlayEffect calls are kept, so effects.size() is the number of effects started since
        // SetUp, and other audio calls do not disturb it.
        engine::SimAudio::shared().setListener([this](const engine::SimAudio::Call& call) {
            if (call.op == engine::SimAudio::Op::PlayEffect)
                effects.push_back(call.path);
        });
    }
    void TearDown() override {
        // make() records every action here, so tests never release one themselves. An action also
        // outlives a controller that its test has stopped.
        for (VLSAction* action : m_actions)
            action->release();
        PlayerPageTest::TearDown();
        // Released after the base teardown, so that anything still posted while it runs reaches a
        // living observer.
        heard->release();
    }

    // The nav project shown at that page, the change over.
    VLSPageController* startNav(const std::string& page = "p1") {
        // Stopping the controller discards the platform with its writable path: set it again, or
        // the project's databases would land in the working directory.
        VLSPlatform::sharedPlatform()->setWritablePath(scratch.file("data"));
        VLSPageController* controller = VLSPageController::sharedPageController();
        // Both observers are added before start(), so they also hear the opening of the first
        // page. Those notices are cleared below, and a test then sees only what its own actions
        // cause.
        controller->addPageObserver(&pages);
        controller->addNotificationObserver(heard, "");
        EXPECT_TRUE(controller->start("nav", navProjectDir(), page));
        frames(2);
        EXPECT_EQ(currentPageName(), page);
        EXPECT_FALSE(controller->isChanging());
        pages.notices.clear();
        heard->messages.clear();
        return controller;
    }
    // An action of the running project, made from its file form as the manager makes it.
    template <typename T>
    T* make(Props props) {
        // The manager is set before the properties are read, so that a property naming a project
        // resource, such as the sound in 507, can be looked up. Keep this order. With no
        // controller the manager is null, and existingPageController() avoids creating one just
        // for this.
        auto* action = new T(nullptr);
        VLSPageController* controller = VLSPageController::existingPageController();
        action->setResourceManager(controller ? controller->getResourceManager() : nullptr);
        action->initWithProperties(vorlen::test::dict(props));
        m_actions.push_back(action);
        return action;
    }
    static std::string targetOf(VLSPageMoveAction* action) {
        // The marker tells an untouched string from one set to empty: a test expecting "" passes
        // only if evaluateTargetPage() really wrote the empty string.
        std::string target = "(untouched)";
        action->evaluateTargetPage(&target);
        return target;
    }
    // Runs frames until the change ends or the limit in simulated seconds is reached, then one
    // more frame in either case. Reaching the limit is not reported, so callers check the current
    // page afterwards.
    void untilChanged(VLSPageController* controller, double limit = 3.0) {
        for (double t = 0; t < limit && controller->isChanging(); t += kDt)
            frames(1);
        frames(1);
    }

    Heard* heard = new Heard();
    std::vector<std::string> effects;
    std::vector<VLSAction*> m_actions;
};

TEST_F(NavigationTest, TargetsFollowTheKindAndThePageOrderWrapsAround) {
    struct Case {
        const char* current;
        int kind;
        const char* target;
    };
    const Case cases[] = {
        {"p1", 2, "p2"},
        {"p3", 2, "p1"},
        {"p3", 3, "p2"},
        {"p1", 3, "p3"},
        // A current page outside the order gives its first page either way.
        {"q", 2, "p1"},
        {"q", 3, "p1"},
        // The page string, for kind 0 and every unknown kind.
        {"p1", 0, "named"},
        {"p1", 9, "named"},
        // An expression the player cannot evaluate (none, or no script node) gives no target.
        {"p1", 1, ""},
    };
    // The starting page can only be chosen through start(), so each row runs the project afresh
    // and stops it at the end, before the next row starts it again.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " kind " + std::to_string(c.kind));
        startNav(c.current);
        // Every row carries the page string "named" in 502. Kinds 2 and 3 thus prove that they
        // ignore it, and kind 1 that a failed expression does not fall back on it.
        VLSPageMoveAction* move =
            make<VLSPageMoveAction>({{508, num(c.kind)}, {502, str("named")}, {509, num(1)}});
        EXPECT_EQ(targetOf(move), c.target);
        VLSPageController::existingPageController()->stop();
    }
}

TEST_F(NavigationTest, WithoutAPageOnStageNextAndPreviousHaveNoTarget) {
    VLSPageMoveAction* move = make<VLSPageMoveAction>({{508, num(2)}});
    // Called only to bring a controller into being. No project is started on it, so the evaluation
    // finds a controller but no current page.
    VLSPageController::sharedPageController();
    EXPECT_EQ(targetOf(move), "");
}

TEST_F(NavigationTest, APageMovePassesItsTransitionAndFlagsAndPlaysItsSound) {
    // Starting at p3 makes the previous page p2, a plain step back with no wrapping.
    VLSPageController* controller = startNav("p3");
    // 206 is the duration, 501 the prologue delay, 503 the transition type, 505 and 506 the two
    // flags, 507 the sound and 504 a text that is merely kept. Duration and delay differ, so
    // swapping them would fail the checks below.
    VLSPageMoveAction* move = make<VLSPageMoveAction>({{508, num(3)},
                                                       {206, real(0.5)},
                                                       {501, real(0.25)},
                                                       {503, num(3)},
                                                       {505, boolean(true)},
                                                       {506, boolean(true)},
                                                       {507, num(1)},
                                                       {504, str("kept")}});
    EXPECT_EQ(move->getClassName(), "VLSPageMoveAction");
    EXPECT_EQ(move->getActionType(), VLSAction::kActionTypeGeneral);
    EXPECT_EQ(move->getUnusedText(), "kept");
    ASSERT_NE(move->getSoundEffect(), nullptr);
    move->trigger();
    // No frame has run since trigger(), so these checks also show that the action hands everything
    // to the controller at once.
    EXPECT_TRUE(controller->isChanging());
    EXPECT_EQ(controller->getTargetPageName(), "p2");
    EXPECT_FLOAT_EQ(controller->getTransitionDuration(), 0.5f);
    EXPECT_FLOAT_EQ(controller->getPrologueDelay(), 0.25f);
    EXPECT_EQ(controller->getTransitionType(), 3u);
    EXPECT_TRUE(controller->isSnapshot());
    EXPECT_TRUE(controller->isShowProgress());
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_NE(effects[0].find("ding.wav"), std::string::npos) << effects[0];
    untilChanged(controller);
    EXPECT_EQ(currentPageName(), "p2");
    EXPECT_EQ(screenColour(), kGreen);

    // The defaults: no sound, flags cleared, prologue delay 0.8.
    VLSPageMoveAction* plain = make<VLSPageMoveAction>({{502, str("p1")}});
    EXPECT_EQ(plain->getSoundEffect(), nullptr);
    plain->trigger();
    // The same controller still held true for both flags and 0.25 for the delay from the first
    // move. A move must overwrite them with its own defaults, or settings would leak from one page
    // change into the next.
    EXPECT_FALSE(controller->isSnapshot());
    EXPECT_FALSE(controller->isShowProgress());
    EXPECT_FLOAT_EQ(controller->getPrologueDelay(), 0.8f);
    EXPECT_EQ(controller->getTransitionType(), 0u);
    untilChanged(controller);
    EXPECT_EQ(currentPageName(), "p1");
    // Still the one effect of the first move, so the second was silent.
    EXPECT_EQ(effects.size(), 1u);
}

TEST_F(NavigationTest, NoTargetMeansNoFlagsNoSoundAndNoChange) {
    VLSPageController* controller = startNav("p1");
    // Kind 1 without an expression gives an empty target. The flags and the sound are all set on
    // purpose, so their absence below shows that trigger() gives up before applying any of them.
    VLSPageMoveAction* move = make<VLSPageMoveAction>(
        {{508, num(1)}, {505, boolean(true)}, {506, boolean(true)}, {507, num(1)}});
    move->trigger();
    EXPECT_FALSE(controller->isChanging());
    EXPECT_FALSE(controller->isSnapshot());
    EXPECT_FALSE(controller->isShowProgress());
    EXPECT_TRUE(effects.empty());
    // Half a second of frames would bring out a change that was only delayed.
    seconds(0.5);
    EXPECT_EQ(currentPageName(), "p1");
    EXPECT_TRUE(pages.notices.empty());
}

TEST_F(NavigationTest, AMoveDuringAPageChangePlaysItsSoundButDoesNotChangePage) {
    VLSPageController* controller = startNav("p1");
    make<VLSPageMoveAction>({{502, str("p2")}, {206, real(0.25)}, {503, num(3)}})->trigger();
    // Triggered with no frame in between, while the move to p2 is under way. Only this action has
    // a sound, so the single effect must come from the move that is refused.
    make<VLSPageMoveAction>({{502, str("p3")}, {507, num(1)}})->trigger();
    EXPECT_EQ(effects.size(), 1u);
    EXPECT_EQ(controller->getTargetPageName(), "p2");
    untilChanged(controller);
    // Extra time after the change shows that the refused move was dropped and not queued: a later
    // turn to p3 would add notices to the two expected.
    seconds(0.5);
    EXPECT_EQ(currentPageName(), "p2");
    EXPECT_EQ(pages.names(), (std::vector<std::string>{"willEnter p2", "didExit p1"}));
}

TEST_F(NavigationTest, AProjectChangeShowsTheOtherProjectOnlyWhenItLoads) {
    VLSPageController* controller = startNav("p2");
    // Makes the second project known under kProjectId. No path is set for "nowhere", which is why
    // the first action fails. In a project change 502 holds the project id, not a page name.
    controller->setProjectPath(pagesProjectDir(), kProjectId);
    VLSResourceManager* nav = controller->getResourceManager();
    auto* unknown = make<VLSChangeProjectAction>({{502, str("nowhere")}, {507, num(1)}});
    EXPECT_EQ(unknown->getClassName(), "VLSChangeProjectAction");
    unknown->trigger();
    // The same manager pointer means the running project was never replaced, not even for a moment
    // within trigger().
    EXPECT_EQ(controller->getResourceManager(), nav);
    EXPECT_FALSE(controller->isChanging());
    seconds(0.5);
    EXPECT_EQ(currentPageName(), "p2");

    auto* change = make<VLSChangeProjectAction>({{502, str(kProjectId)}, {206, real(0.25)}});
    change->trigger();
    // The manager is swapped inside trigger(), before any frame. From here on nav serves only as
    // an address to compare, since nothing in this test keeps the old manager alive.
    EXPECT_NE(controller->getResourceManager(), nav);
    untilChanged(controller);
    EXPECT_EQ(controller->getResourceManager()->getProjectId(), kProjectId);
    // The action names no page, and the old project stood at p2, so p1 cannot be a leftover.
    EXPECT_EQ(currentPageName(), "p1");
    EXPECT_EQ(screenColour(), kRed);
}

TEST_F(NavigationTest, PauseHoldsThePagesTimelineUntilResume) {
    VLSPageController* controller = startNav("p1");
    // "later" posts "p1 later" one second after it starts.
    controller->getCurrentPage()->triggerAction(std::string("later"));
    seconds(0.5);
    // Command 1 pauses, with half of the one second already gone. In this class 501 is the
    // command, while in a page move it is the delay: property numbers have a meaning per class.
    make<VLSBookControlAction>({{501, num(1)}})->trigger();
    // Unknown commands do nothing: the page stays paused.
    make<VLSBookControlAction>({{501, num(7)}})->trigger();
    // Four times the half second still missing, so a timeline that kept running would have posted
    // by now.
    seconds(2.0);
    EXPECT_EQ(heard->count("p1 later"), 0);
    const double resumedAt = now();
    make<VLSBookControlAction>({{501, num(2)}})->trigger();
    seconds(1.0);
    ASSERT_EQ(heard->count("p1 later"), 1);
    // 0.5 s ran before the pause, so 0.5 s remains after it. A timeline restarted by the resume
    // would post after 1.0 s instead. Two frames of tolerance cover the rounding to whole frames.
    EXPECT_NEAR(heard->messages.back().time - resumedAt, 0.5, 2 * kDt);
    EXPECT_TRUE(pages.notices.empty());
}

TEST_F(NavigationTest, CommandSevenNeitherPausesNorLeaves) {
    VLSPageController* controller = startNav("p1");
    auto* seven = make<VLSBookControlAction>({{501, num(7)}});
    EXPECT_EQ(seven->getCommand(), 7);
    EXPECT_EQ(seven->getActionType(), VLSAction::kActionTypePlain);
    // Started before the command, so that a pause would hold the message back. The 1.5 s below is
    // enough for the one second it needs, and leaving the book would show up as a page notice.
    controller->getCurrentPage()->triggerAction(std::string("later"));
    seven->trigger();
    seconds(1.5);
    EXPECT_EQ(heard->count("p1 later"), 1);
    EXPECT_TRUE(pages.notices.empty());
}

TEST_F(NavigationTest, AButtonsEndedLinkerTurnsToTheNextPageThroughItsGroup) {
    VLSPageController* controller = startNav("p1");
    VLSSymbol* page = controller->getCurrentPage();
    auto* button = dynamic_cast<VLSGraphic*>(page->getResource(8));
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->getName(), "button");
    VLSResourceArray* ended = button->getLinkersForEvent(VLSGraphic::kTouchEventEnded);
    ASSERT_NE(ended, nullptr);
    // Fires the linkers directly, without simulating a touch. The whole chain from linker through
    // group to move runs within this call, as the checks before the next frame show. The expected
    // transition values come from the project file.
    page->triggerLinkers(ended);
    EXPECT_TRUE(controller->isChanging());
    EXPECT_EQ(controller->getTargetPageName(), "p2");
    EXPECT_EQ(controller->getTransitionType(), 3u);
    EXPECT_FLOAT_EQ(controller->getTransitionDuration(), 0.5f);
    untilChanged(controller);
    EXPECT_EQ(currentPageName(), "p2");
    EXPECT_EQ(screenColour(), kGreen);
    EXPECT_EQ(pages.names(), (std::vector<std::string>{"willEnter p2", "didExit p1"}));
}

// Leaving goes through the player: its page observer stops it on the next frame.
class LeavingTest : public NavigationTest {
protected:
    void TearDown() override {
        // After a normal exit the controller is already gone. This stop is for a test that ended
        // early on a failed assertion with the player still running.
        if (VLSPageController::existingPageController())
            VorlenPlayer::stop();
        engine::EngineEntry::reset();
        NavigationTest::TearDown();
    }
    jstring text(const std::string& s) { return engine::JniLookup::newString(jvm.getEnv(), s); }
    // Returns the result of the last frame only, and true for a count of 0. Use a count of 1 where
    // the exact frame at which the player ends matters.
    bool render(int frameCount) {
        bool alive = true;
        for (int i = 0; i < frameCount; ++i)
            alive = engine::EngineEntry::renderFrame(kDt);
        return alive;
    }
};

TEST_F(LeavingTest, ExitLeavesTheBookOneFrameLater) {
    JNIEnv* env = jvm.getEnv();
    // The player is brought up through its JNI entry points: project path, player status, then the
    // surface, and only after that the first frames.
    Java_com_vorlensoft_vorlenlib_JniCommunicator_setProjectPath(
        env, nullptr, text(navProjectDir()), text("nav"));
    Java_com_vorlensoft_vorlenlib_JniCommunicator_SetVorlenPlayerStatus(
        env, nullptr, text(navProjectDir()), text("nav"), text(""), static_cast<jint>(kScreenWidth),
        static_cast<jint>(kScreenHeight), JNI_FALSE, text("ignored"), text(scratch.file("data")));
    engine::EngineEntry::surfaceCreated(static_cast<int>(kScreenWidth),
                                        static_cast<int>(kScreenHeight));
    ASSERT_TRUE(render(3));
    VLSPageController* controller = VLSPageController::existingPageController();
    ASSERT_NE(controller, nullptr);
    controller->addPageObserver(&pages);
    // Without properties the command is kCommandExit, so exit is the default.
    VLSBookControlAction* exit = make<VLSBookControlAction>({});
    EXPECT_EQ(exit->getCommand(), VLSBookControlAction::kCommandExit);
    // Queued so that the action runs inside the next frame, as input would. The lambda holds a
    // bare pointer, which stays valid because m_actions keeps the action until TearDown.
    engine::Director::shared().queueInput([exit] { exit->trigger(); });
    // The first frame runs the action and sends "exitBook", yet the controller survives it. The
    // second frame stops the player, returns false and leaves no controller.
    EXPECT_TRUE(render(1));
    EXPECT_EQ(pages.names(), std::vector<std::string>{"exitBook"});
    EXPECT_NE(VLSPageController::existingPageController(), nullptr);
    EXPECT_FALSE(render(1));
    EXPECT_EQ(VLSPageController::existingPageController(), nullptr);
}

} // namespace
} // namespace vorlen::test
