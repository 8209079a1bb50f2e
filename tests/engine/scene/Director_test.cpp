/*
 * Drives the director frame by frame and checks in which frame, and in which order, scene changes,
 * input, actions, rendering and shutdown take effect. Many tests build scenes with makeScene,
 * whose enter, finished and exit notices land in a log stamped with the frame number; they trigger
 * a change, step some frames and compare the log. A scene requested between frames goes on stage
 * during the next step, after that frame's actions and timers. A step lasts 1/64 s, and an action
 * or transition spends its first step at zero elapsed time, so a length of N steps ends N frames
 * after that first step.
 */
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/render/Image.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"
#include "engine/transitions/TransitionScene.h"
#include "tests/engine/SceneTestSupport.h"

namespace {

using namespace scene_test;

class DirectorTest : public EngineTest {
protected:
    // A scene that logs its notices, with one logging child.
    NoticeScene* makeScene(const std::string& name, EventLog* log) {
        // The scene keeps the child alive once it is added, so the creating reference is released.
        // The scene itself is autoreleased: a test that steps a frame before handing it to the
        // director must retain it first.
        auto* scene = new NoticeScene(name, log);
        auto* child = new NoticeNode(name + ".layer", log);
        scene->addChild(child);
        child->release();
        scene->autorelease();
        return scene;
    }
};

// --- Window ------------------------------------------------------------------------------------

TEST_F(DirectorTest, WindowSizeIsTheFrameSizeOverTheContentScaleFactorReadLive) {
    // 2048 x 1536 pixels at factor 2 are 1024 x 768 points. The later resize shows up without
    // setting the factor again, so the point size must not be cached.
    director().getOpenGLView()->setFrameSize(2048, 1536);
    director().setContentScaleFactor(2.0f);
    EXPECT_EQ(director().getWinSizeInPixels(), Size(2048, 1536));
    EXPECT_EQ(director().getWinSize(), Size(1024, 768));
    director().getOpenGLView()->setFrameSize(640, 480);
    EXPECT_EQ(director().getWinSize(), Size(320, 240));
    // A factor of zero would make the size a division by zero, so the previous factor of 2 stays
    // in force.
    director().setContentScaleFactor(0.0f); // ignored
    EXPECT_EQ(director().getContentScaleFactor(), 2.0f);
}

// The vertical axis is flipped within the window height: y becomes 600 - y, so 150 turns into 450,
// while x is unchanged.
TEST_F(DirectorTest, ViewPointsTurnIntoGLPointsWithYFromTheBottom) {
    director().setOpenGLView(GLView::create({800, 600}));
    EXPECT_EQ(director().convertToGL({10, 0}), Vec2(10, 600));
    EXPECT_EQ(director().convertToGL({10, 600}), Vec2(10, 0));
    EXPECT_EQ(director().convertToGL({0, 150}), Vec2(0, 450));
}

TEST_F(DirectorTest, ScenesAreWindowSizedAndPositionedByTheirCorner) {
    director().setOpenGLView(GLView::create({800, 600}));
    Scene* scene = Scene::create();
    EXPECT_EQ(scene->getContentSize(), Size(800, 600));
    EXPECT_TRUE(scene->isIgnoreAnchorPointForPosition());
    // Because the anchor point is ignored, the position places the scene's origin corner directly,
    // and local (0, 0) maps to the position itself.
    scene->setPosition({-10, -20});
    EXPECT_EQ(scene->convertToWorldSpace({0, 0}), Vec2(-10, -20));
}

// --- Scenes and notices --------------------------------------------------------------------------

TEST_F(DirectorTest, FirstSceneEntersAndFinishesAtTheNextFramesSceneChange) {
    director().runWithScene(makeScene("A", &log));
    // runWithScene only notes the scene for the next change. Until a frame runs, hasScene() is
    // already true while the running scene is still null.
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_TRUE(director().hasScene());
    EXPECT_TRUE(log.events.empty());
    // The second frame proves that the notices are sent once: every entry is stamped with frame 1.
    frames(2);
    EXPECT_EQ(log.events, (std::vector<std::string>{"A enter @1", "A.layer enter @1",
                                                    "A finished @1", "A.layer finished @1"}));
    EXPECT_NE(director().getRunningScene(), nullptr);
}

// The old scene is completely off stage before the new one enters, and parents are told before
// their children.
TEST_F(DirectorTest, PlainReplaceExitsTheOldSceneThenEntersAndFinishesTheNewOne) {
    director().runWithScene(makeScene("A", &log));
    frames(3);
    log.events.clear();
    director().replaceScene(makeScene("B", &log));
    frames(1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"A exit @4", "A.layer exit @4", "B enter @4",
                                                    "B.layer enter @4", "B finished @4",
                                                    "B.layer finished @4"}));
}

TEST_F(DirectorTest, WaitingWorkScheduledAfterRunWithSceneSeesTheFinishedNotice) {
    // The page controller runs the first scene and only then arranges what waits for the
    // enter-transition-finished notice: the notice must come later.
    struct Layer : Node {
        bool waiting = false;
        bool ranWaiting = false;
        void onEnterTransitionDidFinish() override {
            Node::onEnterTransitionDidFinish();
            if (waiting)
                ranWaiting = true;
        }
    };
    Scene* scene = Scene::create();
    auto* layer = new Layer();
    scene->addChild(layer);
    layer->release();
    director().runWithScene(scene);
    // Set after runWithScene has returned. If that call sent the notice itself, the layer would
    // see waiting as false and ranWaiting would stay false.
    layer->waiting = true;
    frames(1);
    EXPECT_TRUE(layer->ranWaiting);
}

TEST_F(DirectorTest, SecondReplaceBeforeTheChangeSupersedesTheFirst) {
    director().runWithScene(makeScene("A", &log));
    frames(1);
    log.events.clear();
    director().replaceScene(makeScene("B", &log));
    director().replaceScene(makeScene("C", &log));
    frames(1);
    // B was replaced while still pending, so it must get no notice at all, not even an exit.
    EXPECT_TRUE(log.with("B").empty());
    EXPECT_EQ(log.with("C enter").size(), 1u);
}

// Asking for the scene already on stage must not send it through exit and enter again.
TEST_F(DirectorTest, ReplaceWithTheRunningSceneChangesNothing) {
    Scene* a = makeScene("A", &log);
    director().runWithScene(a);
    frames(1);
    log.events.clear();
    director().replaceScene(a);
    frames(2);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(director().getRunningScene(), a);
}

TEST_F(DirectorTest, ReplaceFromInsideAnActionHappensInThatFrame) {
    Scene* a = makeScene("A", &log);
    Scene* b = makeScene("B", &log);
    // B is handed to the director only in frame 2, but the pool drains at the end of frame 1, so
    // the test needs its own reference until then.
    b->retain();
    director().runWithScene(a);
    frames(1);
    // The zero delay lets the sequence reach its callback in its very first step. Actions run
    // ahead of the scene change, so the replacement still happens in frame 2.
    a->runAction(Sequence::createWithTwoActions(
        DelayTime::create(0.0f), CallFunc::create([b] { Director::shared().replaceScene(b); })));
    frames(1);
    EXPECT_EQ(log.with("B enter"), (std::vector<std::string>{"B enter @2"}));
    EXPECT_EQ(log.with("A exit"), (std::vector<std::string>{"A exit @2"}));
    b->release();
}

TEST_F(DirectorTest, TransitionTimesEveryNotice) {
    director().runWithScene(makeScene("A", &log));
    frames(1);
    log.events.clear();
    Scene* b = makeScene("B", &log);
    director().replaceScene(TransitionScene::create(0.5f, b));
    frames(2);
    // Frame 2: the transition comes on stage and B enters; A stays.
    EXPECT_EQ(log.events, (std::vector<std::string>{"B enter @2", "B.layer enter @2"}));
    // While the transition lasts, it is itself the running scene; B takes that place once it
    // completes.
    EXPECT_NE(dynamic_cast<TransitionScene*>(director().getRunningScene()), nullptr);
    // Its timer's first step is frame 3; 0.5 s later is frame 35.
    frames(31);
    EXPECT_EQ(log.events.size(), 2u);
    frames(2);
    EXPECT_EQ(log.events, (std::vector<std::string>{"B enter @2", "B.layer enter @2", "A exit @35",
                                                    "A.layer exit @35", "B finished @35",
                                                    "B.layer finished @35"}));
    EXPECT_EQ(director().getRunningScene(), b);
}

TEST_F(DirectorTest, BothScenesRunTheirActionsDuringTheTransition) {
    Scene* a = makeScene("A", &log);
    director().runWithScene(a);
    frames(1);
    Scene* b = makeScene("B", &log);
    // These collect frame numbers, so a callback that fired twice would show up as a second entry.
    std::vector<std::uint64_t> outFired, inFired;
    a->runAction(Sequence::createWithTwoActions(
        DelayTime::create(0.25f),
        CallFunc::create([&] { outFired.push_back(Director::shared().getFrameCount()); })));
    // B is not on stage yet, but its action starts in frame 2 together with A's, before that
    // frame's scene change. 0.25 s is 16 steps, so both fire in frame 18.
    b->runAction(Sequence::createWithTwoActions(
        DelayTime::create(0.25f),
        CallFunc::create([&] { inFired.push_back(Director::shared().getFrameCount()); })));
    director().replaceScene(TransitionScene::create(1.0f, b));
    frames(30);
    EXPECT_EQ(outFired, (std::vector<std::uint64_t>{18}));
    EXPECT_EQ(inFired, (std::vector<std::uint64_t>{18}));
    // The transition takes 64 steps and the test stops at frame 31, so A must still be on stage.
    EXPECT_TRUE(log.with("A exit").empty());
}

// With no time to fill, the transition never has both scenes on stage: A exits before B enters,
// and B is finished in the same frame.
TEST_F(DirectorTest, ZeroLengthTransitionIsAPlainReplace) {
    director().runWithScene(makeScene("A", &log));
    frames(1);
    log.events.clear();
    Scene* b = makeScene("B", &log);
    director().replaceScene(TransitionScene::create(0.0f, b));
    frames(1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"A exit @2", "A.layer exit @2", "B enter @2",
                                                    "B.layer enter @2", "B finished @2",
                                                    "B.layer finished @2"}));
    EXPECT_EQ(director().getRunningScene(), b);
}

TEST_F(DirectorTest, TransitionAsTheFirstSceneHasNoOutgoingScene) {
    Scene* a = makeScene("A", &log);
    director().runWithScene(TransitionScene::create(0.25f, a));
    // The scene enters in frame 1 and the timer's first step is frame 2. 0.25 s is 16 steps, so
    // the finished notice comes in frame 18.
    frames(1 + 17);
    EXPECT_EQ(log.events, (std::vector<std::string>{"A enter @1", "A.layer enter @1",
                                                    "A finished @18", "A.layer finished @18"}));
    EXPECT_EQ(director().getRunningScene(), a);
}

// The replacement first closes the open transition, so A gets its exit and B its finished notice
// before B exits in turn. Each scene thereby sees a complete sequence of notices, all within frame
// 7.
TEST_F(DirectorTest, ReplaceDuringATransitionCompletesItFirst) {
    director().runWithScene(makeScene("A", &log));
    frames(1);
    director().replaceScene(TransitionScene::create(1.0f, makeScene("B", &log)));
    frames(5);
    log.events.clear();
    director().replaceScene(makeScene("C", &log));
    frames(1);
    EXPECT_EQ(log.events, (std::vector<std::string>{
                              "A exit @7", "A.layer exit @7", "B finished @7",
                              "B.layer finished @7", "B exit @7", "B.layer exit @7", "C enter @7",
                              "C.layer enter @7", "C finished @7", "C.layer finished @7"}));
    // Left alone, the transition would have ended in frame 67. Running on to frame 87 passes that
    // point.
    frames(80); // the abandoned transition's timer must not fire into the new scene
    EXPECT_EQ(log.events.size(), 10u);
}

// Both scenes are on stage during a transition, so ending has to send an exit to the outgoing
// scene as well as the incoming one, once each.
TEST_F(DirectorTest, EndDuringATransitionSendsBothScenesTheirExit) {
    director().runWithScene(makeScene("A", &log));
    frames(1);
    director().replaceScene(TransitionScene::create(1.0f, makeScene("B", &log)));
    frames(5);
    log.events.clear();
    director().end();
    EXPECT_EQ(log.with("A exit").size(), 1u);
    EXPECT_EQ(log.with("B exit").size(), 1u);
}

TEST_F(DirectorTest, TransitionProgressRunsFromZeroAtItsFirstStepToOne) {
    director().runWithScene(makeScene("A", &log));
    frames(1);
    auto* transition = TransitionScene::create(0.5f, makeScene("B", &log));
    director().replaceScene(transition);
    EXPECT_EQ(transition->getProgress(), 0.0f);
    frames(2); // on stage in frame 2, first step in frame 3
    EXPECT_EQ(transition->getProgress(), 0.0f);
    // 16 steps are 0.25 s, half of the 0.5 s length. All these values are exact in binary, which
    // allows comparing with EXPECT_EQ.
    frames(16);
    EXPECT_EQ(transition->getProgress(), 0.5f);
    // The director moves on to B when the transition completes, so the test holds its own
    // reference to read the final state afterwards.
    transition->retain();
    frames(16);
    EXPECT_EQ(transition->getProgress(), 1.0f);
    EXPECT_TRUE(transition->isCompleted());
    transition->release();
}

// --- Frame order --------------------------------------------------------------------------------

TEST_F(DirectorTest, StepRunsInputClockActionsTimersAudioSceneRenderAndPoolInOrder) {
    struct TimerHost : Node {
        std::vector<std::string>* order = nullptr;
        void tick(float) { order->push_back("timer"); }
    };
    // Its destructor marks the moment the pool drains. The action creates it and autoreleases it,
    // so it has to outlive the rest of the frame.
    struct PoolProbe : Object {
        std::vector<std::string>* order = nullptr;
        ~PoolProbe() override { order->push_back("pool"); }
    };
    std::vector<std::string> order;
    Owned<TimerHost> host(new TimerHost());
    host->order = &order;
    // An interval of zero makes the timer fire on every frame, including this first one.
    director().getScheduler().schedule(host.get(), &TimerHost::tick, 0.0f);
    host->runAction(CallFunc::create([&] {
        order.push_back("action clock=" + std::to_string(Clock::shared().getSimulatedTime()));
        auto* probe = new PoolProbe();
        probe->order = &order;
        probe->autorelease();
    }));
    // Input is delivered before the clock advances, so it still reads 0, while the action later in
    // the frame reads 1/64 s = 0.015625.
    director().queueInput([&] {
        order.push_back("input clock=" + std::to_string(Clock::shared().getSimulatedTime()));
    });
    struct EnterProbe : Scene {
        std::vector<std::string>* order = nullptr;
        void onEnter() override {
            order->push_back("scene");
            Scene::onEnter();
        }
    };
    auto* scene = new EnterProbe();
    // A scene made with new has to be initialised by hand. The creating reference is released
    // after runWithScene, and the director keeps the scene from there on.
    scene->init();
    scene->order = &order;
    director().runWithScene(scene);
    scene->release();
    director().setAudioHook([&](float dt) { order.push_back("audio " + std::to_string(dt)); });
    // The hook receives the scene that entered a moment earlier in the same frame, which shows
    // that rendering follows the scene change.
    director().setRenderHook(
        [&](Scene* s) { order.push_back(s == scene ? "render running" : "render other"); });
    // Without a request the frame would not render and the list would lack its render entry.
    director().requestRender();
    frames(1);
    EXPECT_EQ(order,
              (std::vector<std::string>{"input clock=0.000000", "action clock=0.015625", "timer",
                                        "audio 0.015625", "scene", "render running", "pool"}));
}

// An event queued by a handler goes to the next frame, so input that keeps queuing more input
// cannot hold a frame open forever.
TEST_F(DirectorTest, InputQueuedDuringDeliveryWaitsForTheNextFrame) {
    std::vector<std::string> got;
    director().queueInput([&] {
        got.push_back("first @" + std::to_string(frame()));
        director().queueInput([&] { got.push_back("second @" + std::to_string(frame())); });
    });
    frames(2);
    EXPECT_EQ(got, (std::vector<std::string>{"first @1", "second @2"}));
}

TEST_F(DirectorTest, QueuedTouchesReachTheDispatcherInGLPoints) {
    // Copies the locations during the callback, so the test does not depend on the touch objects
    // afterwards.
    struct Delegate : StandardTouchDelegate {
        std::vector<Vec2> began;
        void touchesBegan(const TouchSet& touches) override {
            for (Touch* t : touches)
                began.push_back(t->getLocation());
        }
    };
    director().setOpenGLView(GLView::create({800, 600}));
    director().setContentScaleFactor(2.0f); // a 400 x 300 point window
    Delegate d;
    director().getTouchDispatcher().addStandardDelegate(&d, 0);
    // View points have their origin at the top. The window is 300 points high, so y = 100 arrives
    // as 300 - 100 = 200.
    director().queueTouches(TouchPhase::Began, {{1, {10, 100}}});
    EXPECT_TRUE(d.began.empty());
    frames(1);
    ASSERT_EQ(d.began.size(), 1u);
    EXPECT_EQ(d.began[0], Vec2(10, 200));
    EXPECT_EQ(director().convertToGL({10, 100}), d.began[0]);
    // The delegate lives on the stack and the dispatcher holds its address, so it is removed
    // before it goes out of scope.
    director().getTouchDispatcher().removeDelegate(&d);
}

TEST_F(DirectorTest, RendersOnlyWhenAskedOrEveryFrameIsOn) {
    int renders = 0;
    director().setRenderHook([&](Scene*) { ++renders; });
    frames(3);
    EXPECT_EQ(renders, 0);
    // One request pays for one frame: of the next three, a single one renders. With every-frame
    // rendering on, three more bring the count to 4.
    director().requestRender();
    frames(3);
    EXPECT_EQ(renders, 1);
    director().setRenderEveryFrame(true);
    frames(3);
    EXPECT_EQ(renders, 4);
}

// A stopped loop still takes steps: queued input arrives and simulated time grows by 5/64 s, while
// the action and the pending scene wait.
TEST_F(DirectorTest, StoppedLoopDeliversInputAndTimeButNoActionsTimersOrSceneChanges) {
    Owned<Node> node(new Node());
    Owned<ProbeAction> probe(new ProbeAction(10.0f));
    node->runAction(probe);
    director().stopAnimation();
    director().runWithScene(makeScene("A", &log));
    int inputs = 0;
    director().queueInput([&] { ++inputs; });
    frames(5);
    EXPECT_EQ(inputs, 1);
    EXPECT_TRUE(probe->steps.empty());
    EXPECT_TRUE(log.events.empty());
    EXPECT_DOUBLE_EQ(Clock::shared().getSimulatedTime(), 5 * kDt);
    director().startAnimation();
    frames(1);
    // The action begins with a zero step after the restart, so the time that passed while the loop
    // was stopped is not made up.
    EXPECT_EQ(probe->steps, (std::vector<float>{0.0f}));
    EXPECT_EQ(log.with("A enter").size(), 1u);
}

// --- End
// ------------------------------------------------------------------------------------------

TEST_F(DirectorTest, EndFromInsideACallbackFinishesTheFrameThenStops) {
    director().runWithScene(makeScene("A", &log));
    frames(1);
    Owned<Node> node(new Node());
    int laterActions = 0, audio = 0, ended = 0;
    // Calling end() within a frame only marks the director as ending. The second action and the
    // audio hook still run, and the shutdown follows at the end of that same frame.
    node->runAction(CallFunc::create([] { Director::shared().end(); }));
    node->runAction(CallFunc::create([&] { ++laterActions; }));
    director().setAudioHook([&](float) { ++audio; });
    director().setEndHook([&] { ++ended; });
    // The step in which the end takes place still returns true; the next one returns false and
    // does no work, so audio stays at 1.
    EXPECT_TRUE(director().stepFrame(kDt));
    EXPECT_EQ(laterActions, 1); // the rest of the frame ran
    EXPECT_EQ(audio, 1);
    EXPECT_TRUE(director().isEnded());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(log.with("A exit"), (std::vector<std::string>{"A exit @2"}));
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_FALSE(director().stepFrame(kDt));
    EXPECT_EQ(audio, 1);
}

// Ending stops the unfinished action through its own stop, exactly once, and leaves no timer or
// action registered for the host, which outlives the director's run.
TEST_F(DirectorTest, EndStopsEveryActionAndTimer) {
    struct Host : Node {
        int ticks = 0;
        void tick(float) { ++ticks; }
    };
    Owned<Host> host(new Host());
    Owned<ProbeAction> probe(new ProbeAction(10.0f));
    host->runAction(probe);
    director().getScheduler().schedule(host.get(), &Host::tick, 0.0f);
    frames(2);
    director().end();
    EXPECT_EQ(probe->stops, 1);
    EXPECT_EQ(director().getScheduler().getTimerCount(), 0u);
    EXPECT_EQ(director().getActionManager().getNumberOfRunningActions(), 0u);
}

TEST_F(DirectorTest, EndReleasesTheCachedTextures) {
    const std::uint8_t pixels[4] = {255, 0, 0, 255};
    Image* image = Image::createWithPixels(pixels, 1, 1);
    ASSERT_NE(image, nullptr);
    Texture* texture = TextureCache::shared().addImage(image, "red");
    ASSERT_NE(texture, nullptr);
    texture->retain();
    // The count includes the test's own reference, which keeps the texture alive for reading after
    // end(). A drop of exactly one is therefore the cache's share.
    const int held = texture->getReferenceCount();
    director().end();
    EXPECT_EQ(texture->getReferenceCount(), held - 1); // the cache let go
    EXPECT_EQ(TextureCache::shared().getTextureCount(), 0u);
    texture->release();
}

// With no frame in progress there is nothing to finish, so the end takes effect inside the call,
// and the event still in the queue is discarded without being run.
TEST_F(DirectorTest, EndOutsideAFrameIsImmediateAndDropsQueuedInput) {
    int inputs = 0;
    director().queueInput([&] { ++inputs; });
    director().end();
    EXPECT_TRUE(director().isEnded());
    EXPECT_FALSE(director().stepFrame(kDt));
    EXPECT_EQ(inputs, 0);
}

// Input is the first stage of a frame, so this is the earliest point at which end() can be called
// from inside one. The second event must still be delivered before the director stops.
TEST_F(DirectorTest, EndFromAnInputEventStillDeliversTheRestOfTheFrame) {
    int inputs = 0;
    director().queueInput([&] { director().end(); });
    director().queueInput([&] { ++inputs; });
    frames(1);
    EXPECT_EQ(inputs, 1);
    EXPECT_TRUE(director().isEnded());
}

} // namespace
