#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRenderer.h"
#include "engine/transitions/CrossFadeTransition.h"
#include "engine/transitions/FadeColorTransition.h"
#include "engine/transitions/FlipTransition.h"
#include "engine/transitions/MoveInTransition.h"
#include "engine/transitions/PageTurnTransition.h"
#include "engine/transitions/RadialWipeTransition.h"
#include "engine/transitions/RotateZoomTransition.h"
#include "engine/transitions/ShrinkGrowTransition.h"
#include "engine/transitions/SlideInTransition.h"
#include "engine/transitions/SplitTransition.h"
#include "engine/transitions/TileFadeTransition.h"
#include "engine/transitions/TurnOffTilesTransition.h"
#include "tests/engine/RenderTestSupport.h"

#include <cstdio>

namespace {

using namespace render_test;

const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kBlack{0, 0, 0, 255};

// The outgoing scene is red (its right half green where asked), the incoming one blue, both
// opaque over the whole 64 x 48 window.
class TransitionDrawTest : public RenderTest {
protected:
    // A retained scene (the fixture releases it), so frames that drain the pool keep it.
    Scene* makeScene(const Color4F& color, bool greenRightHalf = false) {
        Scene* scene = Scene::create();
        scene->retain();
        m_kept.push_back(scene);
        auto* fill = new FillNode({float(kWidth), float(kHeight)}, color);
        scene->addChild(fill);
        fill->release();
        if (greenRightHalf) {
            auto* right = new FillNode({kWidth / 2.0f, float(kHeight)}, Color4F(0, 1, 0, 1));
            right->setPosition({kWidth / 2.0f, 0});
            scene->addChild(right);
            right->release();
        }
        return scene;
    }
    // Puts the transition on stage over the outgoing scene and shows it at progress p.
    template <typename T>
    T* start(T* transition, float p) {
        // Made before the frames below drain the pool: keep it until the fixture ends.
        transition->retain();
        m_kept.push_back(transition);
        Director& d = Director::shared();
        d.runWithScene(m_out);
        d.stepFrame(1.0f / 64);
        d.replaceScene(transition);
        d.stepFrame(1.0f / 64);
        EXPECT_EQ(d.getRunningScene(), transition);
        EXPECT_EQ(transition->getOutScene(), m_out);
        show(transition, p);
        return transition;
    }
    void show(ProgressTransition* transition, float p) {
        transition->updateProgress(p);
        SceneRenderer(renderer()).renderScene(Director::shared().getRunningScene());
    }
    Color4B at(int x, int yGL) { return screen().pixelAtGL(x, yGL); }

    void SetUp() override {
        RenderTest::SetUp();
        m_out = makeScene(Color4F(1, 0, 0, 1));
        m_in = makeScene(Color4F(0, 0, 1, 1));
    }
    void TearDown() override {
        RenderTest::TearDown();
        for (Scene* s : m_kept)
            s->release();
        m_kept.clear();
    }
    Scene* m_out = nullptr;
    Scene* m_in = nullptr;
    std::vector<Scene*> m_kept;
};

TEST_F(TransitionDrawTest, ACrossFadeAtHalfTimeIsTheHalfwayMixEverywhere) {
    start(CrossFadeTransition::create(1.0f, m_in), 0.5f);
    const Rgba want = mix(kRed, kBlue, 0.5);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_TRUE(near(at(x, y), want)) << x << "," << y;
    // And at the ends: all out, all in.
    show(static_cast<ProgressTransition*>(Director::shared().getRunningScene()), 0.0f);
    EXPECT_TRUE(near(at(10, 10), kRed, 0));
    show(static_cast<ProgressTransition*>(Director::shared().getRunningScene()), 1.0f);
    EXPECT_TRUE(near(at(10, 10), kBlue, 0));
}

TEST_F(TransitionDrawTest, FadingThroughAColourCoversTheShowingSceneWithItsAlpha) {
    auto* t = start(FadeColorTransition::create(1.0f, m_in, Color3B(0, 255, 0)), 0.25f);
    // First half: the outgoing scene under green at alpha 2p = 0.5.
    EXPECT_TRUE(near(at(30, 20), mix(kRed, kGreen, 0.5)));
    show(t, 0.75f);
    // Second half: the incoming scene under green at alpha 2(1 - p) = 0.5.
    EXPECT_TRUE(near(at(30, 20), mix(kBlue, kGreen, 0.5)));
}

TEST_F(TransitionDrawTest, MovingInFromTheLeftShiftsTheIncomingSceneByTheRemainingWindow) {
    start(MoveInTransition::create(1.0f, m_in, SceneEdge::Left), 0.25f);
    // The incoming scene's left edge is at -64 * 0.75 = -48: it covers x < 16.
    for (int x = 0; x < kWidth; ++x) {
        if (x == 15 || x == 16)
            continue; // the filtered edge
        EXPECT_TRUE(near(at(x, 20), x < 16 ? kBlue : kRed, 0)) << x;
    }
}

TEST_F(TransitionDrawTest, SlidingInFromTheRightPushesTheOutgoingSceneOutLeft) {
    start(SlideInTransition::create(1.0f, m_in, SceneEdge::Right), 0.5f);
    EXPECT_TRUE(near(at(5, 5), kRed, 0));
    EXPECT_TRUE(near(at(30, 40), kRed, 0));
    EXPECT_TRUE(near(at(33, 5), kBlue, 0));
    EXPECT_TRUE(near(at(60, 40), kBlue, 0));
}

TEST_F(TransitionDrawTest, RotateZoomTurnsAndScalesTheOutgoingSceneAboutTheCentre) {
    m_out = makeScene(Color4F(1, 0, 0, 1), true);
    // p = 1/8: scale 0.75, turned 180 degrees: the green right half is now on the left, and the
    // picture covers x 8..56, y 6..42.
    start(RotateZoomTransition::create(1.0f, m_in), 0.125f);
    EXPECT_TRUE(near(at(12, 24), kGreen));
    EXPECT_TRUE(near(at(51, 24), kRed));
    EXPECT_TRUE(near(at(12, 10), kGreen));
    EXPECT_TRUE(near(at(4, 24), kBlack));
    EXPECT_TRUE(near(at(60, 24), kBlack));
    EXPECT_TRUE(near(at(30, 2), kBlack));
    EXPECT_TRUE(near(at(30, 45), kBlack));
}

TEST_F(TransitionDrawTest, ShrinkGrowDrawsTheIncomingSceneSmallOverTheOutgoingOne) {
    // p = 0: the outgoing scene at full size, the incoming one at 0.7 about the centre: it
    // covers x 9.6..54.4 and y 7.2..40.8.
    start(ShrinkGrowTransition::create(1.0f, m_in), 0.0f);
    EXPECT_TRUE(near(at(32, 24), kBlue));
    EXPECT_TRUE(near(at(11, 9), kBlue));
    EXPECT_TRUE(near(at(8, 24), kRed));
    EXPECT_TRUE(near(at(56, 24), kRed));
    EXPECT_TRUE(near(at(32, 5), kRed));
    EXPECT_TRUE(near(at(32, 42), kRed));
}

class TileFadeDrawTest : public TransitionDrawTest,
                         public ::testing::WithParamInterface<TileFadeTransition::Sweep> {};

TEST_P(TileFadeDrawTest, EachTileOfTheOutgoingSceneShowsAtItsOwnAlpha) {
    auto* t = start(TileFadeTransition::create(1.0f, m_in, GetParam()), 0.4f);
    const int cols = t->getColumns(), rows = t->getRows();
    int between = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const double alpha = t->getTileAlpha(c, r);
            between += alpha > 0.0 && alpha < 1.0;
            // The tile's centre pixel (tile (0, 0) at the bottom left).
            const int x = int((c + 0.5) * kWidth / cols);
            const int y = int((r + 0.5) * kHeight / rows);
            EXPECT_TRUE(near(at(x, y), mix(kBlue, kRed, std::round(alpha * 255) / 255)))
                << c << "," << r;
        }
    EXPECT_GT(between, 0); // the soft front is somewhere on the window at p = 0.4
}

INSTANTIATE_TEST_SUITE_P(Sweeps, TileFadeDrawTest,
                         ::testing::Values(TileFadeTransition::Sweep::TowardBottomLeft,
                                           TileFadeTransition::Sweep::RowsDown,
                                           TileFadeTransition::Sweep::TowardTopRight,
                                           TileFadeTransition::Sweep::RowsUp));

TEST_F(TransitionDrawTest, TurnedOffTilesShowTheIncomingScene) {
    auto* t = start(TurnOffTilesTransition::create(1.0f, m_in), 0.5f);
    int off = 0;
    for (int r = 0; r < t->getRows(); ++r)
        for (int c = 0; c < t->getColumns(); ++c) {
            const bool on = t->isTileOn(c, r);
            off += !on;
            const int x0 = c * kWidth / t->getColumns(), y0 = r * kHeight / t->getRows();
            EXPECT_TRUE(near(at(x0 + 1, y0 + 1), on ? kRed : kBlue, 0)) << c << "," << r;
        }
    EXPECT_EQ(off, t->getTilesOff());
    EXPECT_GT(off, 0);
}

TEST_F(TransitionDrawTest, TheRadialWipeRemovesTheSectorTheHandHasSwept) {
    // A quarter: the hand has turned from twelve to nine o'clock counter-clockwise, so the upper
    // left quadrant shows the incoming scene.
    auto* t = start(RadialWipeTransition::create(1.0f, m_in), 0.25f);
    EXPECT_TRUE(near(at(10, 40), kBlue, 0));
    EXPECT_TRUE(near(at(30, 46), kBlue, 0));
    EXPECT_TRUE(near(at(54, 40), kRed, 0));
    EXPECT_TRUE(near(at(10, 8), kRed, 0));
    EXPECT_TRUE(near(at(54, 8), kRed, 0));
    show(t, 0.75f); // only the upper-right quadrant is left
    EXPECT_TRUE(near(at(54, 40), kRed, 0));
    EXPECT_TRUE(near(at(10, 8), kBlue, 0));
    EXPECT_TRUE(near(at(54, 8), kBlue, 0));
    EXPECT_TRUE(near(at(10, 40), kBlue, 0));
}

TEST_F(TransitionDrawTest, SplitColumnsMoveEvenStripsDownAndOddStripsUp) {
    start(SplitTransition::create(1.0f, m_in, SplitTransition::Cut::Columns), 0.5f);
    // Strips 0 and 2 (x < 21 and x >= 43) have moved down by 24, strip 1 up by 24.
    EXPECT_TRUE(near(at(5, 10), kRed, 0));
    EXPECT_TRUE(near(at(5, 36), kBlue, 0));
    EXPECT_TRUE(near(at(32, 10), kBlue, 0));
    EXPECT_TRUE(near(at(32, 36), kRed, 0));
    EXPECT_TRUE(near(at(60, 10), kRed, 0));
    EXPECT_TRUE(near(at(60, 36), kBlue, 0));
}

TEST_F(TransitionDrawTest, AFlipSqueezesTheShowingSceneAcrossItsAxis) {
    // At p = 1/4 the outgoing scene has turned 45 degrees: its width is 64 cos 45 = 45.25 about
    // the centre (x 9.4 .. 54.6); the incoming scene does not show yet.
    auto* t =
        start(FlipTransition::create(1.0f, m_in, FlipTransition::Axis::Horizontal, false), 0.25f);
    EXPECT_TRUE(near(at(32, 24), kRed, 0));
    EXPECT_TRUE(near(at(11, 3), kRed, 0));
    EXPECT_TRUE(near(at(7, 24), kBlack, 0));
    EXPECT_TRUE(near(at(57, 24), kBlack, 0));
    show(t, 0.75f); // the incoming scene at -45 degrees
    EXPECT_TRUE(near(at(32, 24), kBlue, 0));
    EXPECT_TRUE(near(at(7, 24), kBlack, 0));
}

TEST_F(TransitionDrawTest, APageCurlRevealsTheNextPageBehindAMovingDiagonalEdge) {
    // Forwards at p = 1/2: the outgoing page still shows where x + y / 2 < (64 + 24) / 2 = 44.
    auto* t = start(PageTurnTransition::create(1.0f, m_in, false), 0.5f);
    EXPECT_TRUE(near(at(10, 10), kRed, 0));
    EXPECT_TRUE(near(at(38, 4), kRed, 0));
    EXPECT_TRUE(near(at(60, 40), kBlue, 0));
    EXPECT_TRUE(near(at(30, 40), kBlue, 0));
    show(t, 1.0f);
    EXPECT_TRUE(near(at(1, 1), kBlue, 0));
}

TEST_F(TransitionDrawTest, ASnapshotShowsTheRunningTransitionAsItLooksNow) {
    auto* t = start(CrossFadeTransition::create(1.0f, m_in), 0.5f);
    screen().clear(Color4F(0, 0, 0, 0));
    t->updateProgress(0.25f);
    Image* snap = SceneRenderer(renderer()).snapshot();
    ASSERT_NE(snap, nullptr);
    ASSERT_EQ(snap->getWidth(), kWidth);
    ASSERT_EQ(snap->getHeight(), kHeight);
    const Image::Pixel p = snap->pixelAt(10, 10);
    EXPECT_TRUE(near(Color4B(p.r, p.g, p.b, p.a), mix(kRed, kBlue, 0.25)));
    const std::string path = testing::TempDir() + "transition_snapshot.png";
    std::string error;
    ASSERT_TRUE(SceneRenderer(renderer()).saveSnapshotPng(path, &error)) << error;
    std::remove(path.c_str());
}

TEST_F(TransitionDrawTest, ATransitionCapturedIntoASmallerTargetKeepsItsCentre) {
    // Drawn into a pushed target of another size, the looks still work in window points.
    auto* t = start(CrossFadeTransition::create(1.0f, m_in), 0.5f);
    RenderTarget small(16, 16);
    renderer().pushTarget(&small);
    SceneRenderer(renderer()).visitNode(t);
    renderer().popTarget();
    EXPECT_TRUE(near(small.pixelAt(8, 8), mix(kRed, kBlue, 0.5)));
}

} // namespace
