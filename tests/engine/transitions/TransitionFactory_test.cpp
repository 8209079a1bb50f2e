// Every transition type through the director at 1/64 s per frame: when the scenes get their
// notices, that both scenes' actions run during the transition, and the type each code selects.

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveActions.h"
#include "engine/scene/Scene.h"
#include "engine/transitions/CrossFadeTransition.h"
#include "engine/transitions/FadeColorTransition.h"
#include "engine/transitions/FlipTransition.h"
#include "engine/transitions/JumpZoomTransition.h"
#include "engine/transitions/MoveInTransition.h"
#include "engine/transitions/PageTurnTransition.h"
#include "engine/transitions/RadialWipeTransition.h"
#include "engine/transitions/RotateZoomTransition.h"
#include "engine/transitions/ShrinkGrowTransition.h"
#include "engine/transitions/SlideInTransition.h"
#include "engine/transitions/SplitTransition.h"
#include "engine/transitions/TileFadeTransition.h"
#include "engine/transitions/TransitionFactory.h"
#include "engine/transitions/TurnOffTilesTransition.h"
#include "tests/engine/ActionTestSupport.h"

#include <cstdint>
#include <typeinfo>

using namespace action_test;

namespace {

// A scene that records the frame of each notice it gets.
class RecordingScene : public Scene {
public:
    // Calls init() itself because the scenes here are made with plain new; Waiter below gets the
    // same set-up through this constructor.
    RecordingScene() { init(); }
    void onEnter() override {
        enters.push_back(Director::shared().getFrameCount());
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        finishes.push_back(Director::shared().getFrameCount());
        Scene::onEnterTransitionDidFinish();
    }
    void onExit() override {
        exits.push_back(Director::shared().getFrameCount());
        Scene::onExit();
    }
    // Lists rather than single numbers, so a notice that comes twice leaves two entries and fails
    // the comparison with Seq{r}. An empty list means the notice has not come yet.
    std::vector<std::uint64_t> enters, finishes, exits;
};

class TransitionFactoryTest : public ActionTest {
protected:
    // Tests that loop over cases call TearDown() and SetUp() by hand, so out and in change from
    // case to case and pointers taken earlier must not be reused.
    void SetUp() override {
        ActionTest::SetUp();
        out = new RecordingScene();
        in = new RecordingScene();
        // keep() has to take its hold before release() gives up the reference that came from new;
        // in the other order the scenes would be gone before the first frame.
        keep(out);
        keep(in);
        out->release();
        in->release();
        director().runWithScene(out);
        // Gets the entry of out over with, so the frames a test counts belong to the scene change
        // alone.
        frames(2);
    }
    // Replaces the running scene between frames; answers the frame whose scene-change stage
    // applies it.
    std::uint64_t replace(Scene* scene) {
        director().replaceScene(scene);
        // Asked for after frame 10, the change is applied in frame 11. This holds between frames
        // only: inside an action step the change lands in the current frame, as the prologue test
        // shows.
        return director().getFrameCount() + 1;
    }
    RecordingScene* out = nullptr;
    RecordingScene* in = nullptr;
};

using Seq = std::vector<std::uint64_t>;

// With r the frame in which the transition comes on stage, its first step is r + 1 and counts 0 s.
// The 0.5 s then take 32 steps of 1/64 s, which puts the end at r + 33.
TEST_F(TransitionFactoryTest, EveryAnimatedTypeEntersAtOnceAndFinishesWhenItsDurationEnds) {
    for (unsigned type = 2; type <= 30; ++type) {
        SCOPED_TRACE(type);
        // Each code needs new scenes with empty lists, or entries from the previous code would
        // break the exact comparisons.
        TearDown();
        SetUp();
        Scene* t = TransitionFactory::create(type, 0.5f, in);
        // create() answers the scene itself when no transition applies, so a different pointer
        // shows that one was made.
        ASSERT_NE(t, in);
        auto* transition = dynamic_cast<ProgressTransition*>(t);
        ASSERT_NE(transition, nullptr);
        EXPECT_EQ(transition->getTypeCode(), static_cast<int>(type));
        const std::uint64_t r = replace(t);
        frames(1);
        EXPECT_EQ(in->enters, Seq{r});
        EXPECT_TRUE(in->finishes.empty());
        EXPECT_TRUE(out->exits.empty()) << "the outgoing scene stays until the end";
        EXPECT_EQ(director().getRunningScene(), t);
        // 0.5 s after the transition's first step (the frame after it came on stage).
        frames(32);
        // This is frame r + 32: 31/64 s have counted, one step short of the end.
        EXPECT_TRUE(in->finishes.empty());
        frames(1);
        EXPECT_EQ(out->exits, Seq{r + 33});
        EXPECT_EQ(in->finishes, Seq{r + 33});
        EXPECT_EQ(director().getRunningScene(), in);
        EXPECT_EQ(in->enters.size(), 1u);
        // Runs on past the end to catch a notice that is sent a second time.
        frames(5);
        EXPECT_EQ(in->finishes.size(), 1u);
        EXPECT_EQ(out->exits.size(), 1u);
    }
}

TEST_F(TransitionFactoryTest, TypesWithoutTransitionAndZeroDurationReplaceAtOnce) {
    // The first four codes lie outside 2 to 30; the last two are valid codes whose duration is
    // zero or negative.
    const struct {
        unsigned type;
        float duration;
    } cases[] = {{0, 0.5f}, {1, 0.5f}, {31, 0.5f}, {200, 0.5f}, {3, 0.0f}, {20, -1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " duration " << c.duration);
        TearDown();
        SetUp();
        Scene* s = TransitionFactory::create(c.type, c.duration, in);
        EXPECT_EQ(s, in);
        const std::uint64_t r = replace(s);
        frames(1);
        // Exit, entry and finished notice all fall in frame r here, instead of being spread from r
        // to r + 33.
        EXPECT_EQ(out->exits, Seq{r});
        EXPECT_EQ(in->enters, Seq{r});
        EXPECT_EQ(in->finishes, Seq{r}) << "the finished notice also comes without transition";
    }
    // A null scene gives null even though the code and the duration are valid.
    EXPECT_EQ(TransitionFactory::create(3, 1.0f, nullptr), nullptr);
}

TEST_F(TransitionFactoryTest, BothScenesRunTheirActionsDuringTheTransition) {
    for (unsigned type = 2; type <= 30; ++type) {
        SCOPED_TRACE(type);
        TearDown();
        SetUp();
        Node* outChild = Node::create();
        Node* inChild = Node::create();
        out->addChild(outChild);
        in->addChild(inChild);
        // The page-turn image of type 17 animates on the outgoing scene, a prologue on the new.
        outChild->runAction(MoveBy::create(1.0f, {64.0f, 0.0f}));
        frames(1);
        replace(TransitionFactory::create(type, 0.5f, in));
        // Run on the incoming scene when it is committed, before it comes on stage.
        inChild->runAction(MoveBy::create(0.25f, {0.0f, 64.0f}));
        frames(1);
        // Read here because the child was already moving before the change. 64 points in 1 s is 1
        // point a frame, so eight frames add 8.
        const float outStart = outChild->getPositionX();
        frames(8);
        EXPECT_FLOAT_EQ(outChild->getPositionX(), outStart + 8.0f);
        // 64 points in 0.25 s is 4 a frame. The frame of the change took the step that counts 0 s,
        // so eight more frames give 32.
        EXPECT_FLOAT_EQ(inChild->getPositionY(), 32.0f);
        frames(8);
        EXPECT_FLOAT_EQ(inChild->getPositionY(), 64.0f) << "finished during the transition";
        EXPECT_TRUE(in->finishes.empty());
    }
}

TEST_F(TransitionFactoryTest, ProgressRunsFromZeroToOneOverTheDuration) {
    auto* t = dynamic_cast<ProgressTransition*>(TransitionFactory::create(3, 0.5f, in));
    ASSERT_NE(t, nullptr);
    // The transition leaves the stage when it ends, and the last checks still read it, so the test
    // needs its own hold.
    keep(t);
    replace(t);
    frames(1);
    EXPECT_EQ(t->getProgress(), 0.0f);
    frames(1);
    EXPECT_EQ(t->getProgress(), 0.0f) << "the first step counts 0 s";
    // After pass i, (i + 1)/64 s have counted and progress is (i + 1)/32: 0.5 at i = 15 and 31/32
    // at i = 30. The frame after the loop brings it to 1.
    for (int i = 0; i < 31; ++i) {
        frames(1);
        // The same value the base transition answers from its timer, frame by frame.
        EXPECT_EQ(t->getProgress(), t->TransitionScene::getProgress()) << i;
        if (i == 15) {
            EXPECT_FLOAT_EQ(t->getProgress(), 0.5f);
        }
    }
    frames(1);
    EXPECT_EQ(t->getProgress(), 1.0f);
    EXPECT_TRUE(t->isCompleted());
}

TEST_F(TransitionFactoryTest, PrologueDelaysRelativeToTheTransition) {
    // As a page change does it: inside an action step, replace the scene with the transition and
    // run the new page's prologue. Delay 0.25 with transition 0.5: the prologue fires half-way
    // through the transition. Delay 0.75 with the page waiting: run at the finished notice with
    // the remaining 0.25 s, so it fires 0.25 s after its first step, the frame after the end.
    struct Waiter : RecordingScene {
        // Must be set before the finished notice, which uses it unchecked.
        Node* waiting = nullptr;
        void onEnterTransitionDidFinish() override {
            RecordingScene::onEnterTransitionDidFinish();
            waiting->runAction(MoveBy::create(0.25f, {1.0f, 0.0f}));
        }
    };
    auto* page = new Waiter();
    keep(page);
    page->release();
    Node* early = Node::create();
    page->waiting = Node::create();
    page->addChild(early);
    page->addChild(page->waiting);
    ProgressTransition* transition =
        keep(static_cast<ProgressTransition*>(TransitionFactory::create(13, 0.5f, page)));
    // Zero means the callback has not run; the assertion after the first frame relies on that.
    std::uint64_t commit = 0;
    out->runAction(CallFunc::create([&] {
        commit = director().getFrameCount();
        director().replaceScene(transition);
        // Started in the same action step as the change, so its 0 s step falls in commit + 1
        // together with the transition's.
        early->runAction(MoveBy::create(0.25f, {1.0f, 0.0f}));
    }));
    frames(1);
    ASSERT_NE(commit, 0u);
    EXPECT_EQ(page->enters, Seq{commit}) << "enters in the frame of the commit";
    // Reaches commit + 16, with 15/64 s of the 0.25 s counted; commit + 17 completes the move.
    frames(16);
    EXPECT_LT(early->getPositionX(), 1.0f);
    frames(1);
    EXPECT_EQ(early->getPositionX(), 1.0f);
    EXPECT_FLOAT_EQ(transition->getProgress(), 0.5f) << "in step with the transition";
    frames(16);
    ASSERT_EQ(page->finishes, Seq{commit + 33});
    // The waiting move starts in commit + 33 and takes its 0 s step in commit + 34, so it is one
    // step short at commit + 49 and complete at commit + 50.
    frames(16);
    EXPECT_LT(page->waiting->getPositionX(), 1.0f);
    frames(1);
    EXPECT_EQ(page->waiting->getPositionX(), 1.0f);
    EXPECT_EQ(director().getFrameCount(), commit + 33 + 17);
}

TEST_F(TransitionFactoryTest, EachCodeSelectsItsFamily) {
    const struct {
        unsigned type;
        // A reference, because std::type_info cannot be copied.
        const std::type_info& family;
    } cases[] = {
        {2, typeid(FadeColorTransition)},     {3, typeid(CrossFadeTransition)},
        {4, typeid(TileFadeTransition)},      {7, typeid(TileFadeTransition)},
        {8, typeid(FlipTransition)},          {10, typeid(FlipTransition)},
        {11, typeid(JumpZoomTransition)},     {12, typeid(MoveInTransition)},
        {15, typeid(MoveInTransition)},       {16, typeid(PageTurnTransition)},
        {17, typeid(PageTurnTransition)},     {18, typeid(RadialWipeTransition)},
        {19, typeid(RotateZoomTransition)},   {20, typeid(ShrinkGrowTransition)},
        {21, typeid(SlideInTransition)},      {24, typeid(SlideInTransition)},
        {25, typeid(SplitTransition)},        {26, typeid(SplitTransition)},
        {27, typeid(TurnOffTilesTransition)}, {28, typeid(FlipTransition)},
        {30, typeid(FlipTransition)},
    };
    for (const auto& c : cases) {
        Scene* s = TransitionFactory::create(c.type, 1.0f, in);
        // Has to stop the test on null, since typeid of a dereferenced null pointer throws
        // std::bad_typeid.
        ASSERT_NE(s, nullptr);
        // Compares the exact dynamic type, so a class derived from the family would not match.
        EXPECT_EQ(typeid(*s), c.family) << c.type;
    }
    using Sweep = TileFadeTransition::Sweep;
    const Sweep sweeps[] = {Sweep::TowardBottomLeft, Sweep::RowsDown, Sweep::TowardTopRight,
                            Sweep::RowsUp};
    for (unsigned type = 4; type <= 7; ++type)
        EXPECT_EQ(
            static_cast<TileFadeTransition*>(TransitionFactory::create(type, 1.0f, in))->getSweep(),
            sweeps[type - 4]);
    // Both edge families use this order: codes 13 and 22 each give index 1, the left edge.
    const SceneEdge edges[] = {SceneEdge::Bottom, SceneEdge::Left, SceneEdge::Right,
                               SceneEdge::Top};
    for (unsigned type = 12; type <= 15; ++type)
        EXPECT_EQ(
            static_cast<MoveInTransition*>(TransitionFactory::create(type, 1.0f, in))->getEdge(),
            edges[type - 12]);
    for (unsigned type = 21; type <= 24; ++type)
        EXPECT_EQ(
            static_cast<SlideInTransition*>(TransitionFactory::create(type, 1.0f, in))->getEdge(),
            edges[type - 21]);
    using Axis = FlipTransition::Axis;
    const Axis axes[] = {Axis::Diagonal, Axis::Horizontal, Axis::Vertical};
    // Codes 8 to 10 and 28 to 30 share the axis order and differ in zooming: 9 and 29 are both
    // horizontal, and only 29 zooms.
    for (unsigned i = 0; i < 3; ++i) {
        auto* flip = static_cast<FlipTransition*>(TransitionFactory::create(8 + i, 1.0f, in));
        auto* zoom = static_cast<FlipTransition*>(TransitionFactory::create(28 + i, 1.0f, in));
        EXPECT_EQ(flip->getAxis(), axes[i]);
        EXPECT_FALSE(flip->isZooming());
        EXPECT_EQ(zoom->getAxis(), axes[i]);
        EXPECT_TRUE(zoom->isZooming());
    }
    EXPECT_TRUE(
        static_cast<PageTurnTransition*>(TransitionFactory::create(16, 1.0f, in))->isBackwards());
    EXPECT_FALSE(
        static_cast<PageTurnTransition*>(TransitionFactory::create(17, 1.0f, in))->isBackwards());
}

} // namespace
