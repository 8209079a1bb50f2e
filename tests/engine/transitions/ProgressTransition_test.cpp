// How each transition family describes the two scenes at a given progress.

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
#include "engine/transitions/TurnOffTilesTransition.h"
#include "tests/engine/ActionTestSupport.h"

#include <algorithm>
#include <set>

using namespace action_test;

namespace {

class ProgressTransitionTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        in = keep(Scene::create());
        const Size s = director().getWinSize();
        w = s.width;
        h = s.height;
    }
    Scene* in = nullptr;
    float w = 0.0f;
    float h = 0.0f;
};

using Look = ProgressTransition::SceneLook;

TEST_F(ProgressTransitionTest, ProgressIsHeldToZeroOneAndSizeIsTheWindow) {
    CrossFadeTransition* t = CrossFadeTransition::create(1.0f, in);
    EXPECT_EQ(t->getProgress(), 0.0f);
    EXPECT_EQ(t->getWindowSize(), Size(w, h));
    t->updateProgress(1.5f);
    EXPECT_EQ(t->getProgress(), 1.0f);
    t->updateProgress(-0.5f);
    EXPECT_EQ(t->getProgress(), 0.0f);
    EXPECT_EQ(t->getTypeCode(), -1);
}

TEST_F(ProgressTransitionTest, FadeThroughColourCoversTheOutgoingThenUncoversTheIncoming) {
    FadeColorTransition* t = FadeColorTransition::create(1.0f, in);
    EXPECT_EQ(t->getColor(), Color3B(0, 0, 0));
    const struct {
        float p;
        float alpha;
        bool outShown;
        bool inShown;
    } cases[] = {{0.0f, 0.0f, true, false},
                 {0.25f, 0.5f, true, false},
                 {0.5f, 1.0f, false, true},
                 {0.75f, 0.5f, false, true},
                 {1.0f, 0.0f, false, true}};
    for (const auto& c : cases) {
        t->updateProgress(c.p);
        EXPECT_FLOAT_EQ(t->getColorAlpha(), c.alpha) << c.p;
        EXPECT_EQ(t->getOutLook().visible, c.outShown) << c.p;
        EXPECT_EQ(t->getInLook().visible, c.inShown) << c.p;
    }
}

TEST_F(ProgressTransitionTest, CrossFadeShowsTheIncomingSceneWithOpacityProgress) {
    CrossFadeTransition* t = CrossFadeTransition::create(0.5f, in);
    t->updateProgress(0.3f);
    EXPECT_FLOAT_EQ(t->getInLook().opacity, 0.3f);
    EXPECT_EQ(t->getOutLook(), Look{});
    EXPECT_TRUE(t->isInSceneOnTop());
}

TEST_F(ProgressTransitionTest, MoveInComesFromBeyondTheEdgeAndSlideInPushesTheOldSceneOut) {
    const struct {
        SceneEdge edge;
        Vec2 beyond;
    } cases[] = {{SceneEdge::Bottom, {0.0f, -h}},
                 {SceneEdge::Left, {-w, 0.0f}},
                 {SceneEdge::Right, {w, 0.0f}},
                 {SceneEdge::Top, {0.0f, h}}};
    for (const auto& c : cases) {
        MoveInTransition* move = MoveInTransition::create(1.0f, in, c.edge);
        SlideInTransition* slide = SlideInTransition::create(1.0f, in, c.edge);
        move->updateProgress(0.0f);
        EXPECT_EQ(move->getInLook().offset, c.beyond);
        move->updateProgress(0.25f);
        slide->updateProgress(0.25f);
        EXPECT_EQ(move->getInLook().offset, c.beyond * 0.75f);
        EXPECT_EQ(move->getOutLook().offset, Vec2());
        EXPECT_EQ(slide->getInLook().offset, c.beyond * 0.75f);
        EXPECT_EQ(slide->getOutLook().offset, -c.beyond * 0.25f);
        move->updateProgress(1.0f);
        slide->updateProgress(1.0f);
        EXPECT_EQ(move->getInLook().offset, Vec2());
        EXPECT_EQ(slide->getInLook().offset, Vec2());
        EXPECT_EQ(slide->getOutLook().offset, -c.beyond);
    }
}

TEST_F(ProgressTransitionTest, ShrinkGrowScalesBothScenesAtOnce) {
    ShrinkGrowTransition* t = ShrinkGrowTransition::create(1.0f, in);
    t->updateProgress(0.5f);
    EXPECT_FLOAT_EQ(t->getOutLook().scaleX, 0.6f);
    EXPECT_FLOAT_EQ(t->getInLook().scaleY, 0.85f);
    EXPECT_TRUE(t->getOutLook().visible && t->getInLook().visible);
    t->updateProgress(1.0f);
    EXPECT_EQ(t->getInLook().scaleX, 1.0f);
    EXPECT_FLOAT_EQ(t->getOutLook().scaleX, 0.2f);
}

TEST_F(ProgressTransitionTest, RotateZoomTurnsTheOldSceneAwayThenTheNewSceneIn) {
    RotateZoomTransition* t = RotateZoomTransition::create(1.0f, in);
    t->updateProgress(0.25f);
    EXPECT_TRUE(t->getOutLook().visible);
    EXPECT_FALSE(t->getInLook().visible);
    EXPECT_FLOAT_EQ(t->getOutLook().scaleX, 0.5f);
    EXPECT_FLOAT_EQ(t->getOutLook().rotation, 360.0f);
    t->updateProgress(0.75f);
    EXPECT_FALSE(t->getOutLook().visible);
    EXPECT_TRUE(t->getInLook().visible);
    EXPECT_FLOAT_EQ(t->getInLook().scaleX, 0.5f);
    EXPECT_FLOAT_EQ(t->getInLook().rotation, -360.0f);
    t->updateProgress(1.0f);
    EXPECT_EQ(t->getInLook(), Look{});
}

TEST_F(ProgressTransitionTest, JumpZoomShrinksHopsAcrossAndGrows) {
    JumpZoomTransition* t = JumpZoomTransition::create(1.0f, in);
    t->updateProgress(0.125f);
    EXPECT_FLOAT_EQ(t->getOutLook().scaleX, 0.75f);
    EXPECT_EQ(t->getOutLook().offset, Vec2());
    EXPECT_EQ(t->getInLook().offset, Vec2(w, 0.0f));
    t->updateProgress(0.375f); // a quarter of the hops: the top of the first of two
    EXPECT_FLOAT_EQ(t->getOutLook().offset.x, -w * 0.25f);
    EXPECT_FLOAT_EQ(t->getOutLook().offset.y, h * 0.25f);
    EXPECT_FLOAT_EQ(t->getInLook().offset.x, w * 0.75f);
    EXPECT_FLOAT_EQ(t->getInLook().scaleX, 0.5f);
    t->updateProgress(0.5f); // between the hops, on the ground
    EXPECT_EQ(t->getOutLook().offset, Vec2(-w * 0.5f, 0.0f));
    t->updateProgress(0.875f);
    EXPECT_EQ(t->getInLook().offset, Vec2());
    EXPECT_FLOAT_EQ(t->getInLook().scaleX, 0.75f);
    t->updateProgress(1.0f);
    EXPECT_EQ(t->getInLook(), Look{});
    EXPECT_EQ(t->getOutLook().offset, Vec2(-w, 0.0f));
}

TEST_F(ProgressTransitionTest, FlipTurnsTheOldSceneEdgeOnThenTheNewSceneFlat) {
    for (bool zoom : {false, true}) {
        FlipTransition* t = FlipTransition::create(1.0f, in, FlipTransition::Axis::Vertical, zoom);
        t->updateProgress(0.25f);
        EXPECT_FLOAT_EQ(t->getOutAngle(), 45.0f);
        EXPECT_FLOAT_EQ(t->getInAngle(), -90.0f);
        EXPECT_TRUE(t->getOutLook().visible);
        EXPECT_FALSE(t->getInLook().visible);
        EXPECT_FLOAT_EQ(t->getOutLook().scaleX, zoom ? 0.75f : 1.0f);
        t->updateProgress(0.5f);
        EXPECT_FLOAT_EQ(t->getInLook().scaleY, zoom ? 0.5f : 1.0f);
        t->updateProgress(0.75f);
        EXPECT_FLOAT_EQ(t->getOutAngle(), 90.0f);
        EXPECT_FLOAT_EQ(t->getInAngle(), -45.0f);
        EXPECT_FALSE(t->getOutLook().visible);
        EXPECT_TRUE(t->getInLook().visible);
        t->updateProgress(1.0f);
        EXPECT_EQ(t->getInAngle(), 0.0f);
        EXPECT_EQ(t->getInLook(), Look{});
    }
}

TEST_F(ProgressTransitionTest, TileFadesSweepFromTheirStartCornerOrRow) {
    using Sweep = TileFadeTransition::Sweep;
    const struct {
        Sweep sweep;
        int firstCol, firstRow, lastCol, lastRow; // the first tile to go, the last
    } cases[] = {{Sweep::TowardTopRight, 0, 0, 15, 11},
                 {Sweep::TowardBottomLeft, 15, 11, 0, 0},
                 {Sweep::RowsUp, 0, 0, 0, 11},
                 {Sweep::RowsDown, 0, 11, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.sweep));
        TileFadeTransition* t = TileFadeTransition::create(1.0f, in, c.sweep);
        EXPECT_FALSE(t->isInSceneOnTop());
        const bool rows = c.sweep == Sweep::RowsUp || c.sweep == Sweep::RowsDown;
        EXPECT_EQ(t->getColumns(), rows ? 1 : 16);
        EXPECT_EQ(t->getRows(), 12);
        t->updateProgress(0.0f);
        for (int col = 0; col < t->getColumns(); ++col)
            for (int row = 0; row < t->getRows(); ++row)
                ASSERT_EQ(t->getTileAlpha(col, row), 1.0f);
        t->updateProgress(0.5f);
        EXPECT_LT(t->getTileAlpha(c.firstCol, c.firstRow), 1.0f);
        EXPECT_EQ(t->getTileAlpha(c.firstCol, c.firstRow), 0.0f);
        EXPECT_EQ(t->getTileAlpha(c.lastCol, c.lastRow), 1.0f);
        // Along the sweep, alpha never decreases.
        float previous = -1.0f;
        for (int i = 0; i < 12; ++i) {
            const int col = rows ? 0 : (c.firstCol == 0 ? i : 15 - i);
            const int row = c.firstRow == 0 ? i : 11 - i;
            const float a = t->getTileAlpha(col, row);
            EXPECT_GE(a, previous) << i;
            previous = a;
        }
        t->updateProgress(1.0f);
        for (int col = 0; col < t->getColumns(); ++col)
            for (int row = 0; row < t->getRows(); ++row)
                ASSERT_EQ(t->getTileAlpha(col, row), 0.0f);
    }
}

TEST_F(ProgressTransitionTest, SplitStripsCoverTheWindowAndMoveApart) {
    SplitTransition* cols = SplitTransition::create(1.0f, in, SplitTransition::Cut::Columns);
    SplitTransition* rows = SplitTransition::create(1.0f, in, SplitTransition::Cut::Rows);
    ASSERT_EQ(cols->getStripCount(), 3);
    float covered = 0.0f;
    for (int i = 0; i < 3; ++i)
        covered += cols->getStripRect(i).size.width;
    EXPECT_FLOAT_EQ(covered, w);
    EXPECT_EQ(cols->getStripRect(2).getMaxX(), w);
    EXPECT_EQ(rows->getStripRect(1).size.height, h / 3.0f);
    cols->updateProgress(0.5f);
    rows->updateProgress(0.5f);
    EXPECT_EQ(cols->getStripOffset(0), Vec2(0.0f, -h * 0.5f));
    EXPECT_EQ(cols->getStripOffset(1), Vec2(0.0f, h * 0.5f));
    EXPECT_EQ(rows->getStripOffset(2), Vec2(-w * 0.5f, 0.0f));
    EXPECT_EQ(rows->getStripOffset(1), Vec2(w * 0.5f, 0.0f));
}

TEST_F(ProgressTransitionTest, RadialWipeAndPageCurlFollowTheProgress) {
    RadialWipeTransition* wipe = RadialWipeTransition::create(1.0f, in);
    wipe->updateProgress(0.25f);
    EXPECT_FLOAT_EQ(wipe->getSweptDegrees(), 90.0f);
    EXPECT_FLOAT_EQ(wipe->getRemainingDegrees(), 270.0f);
    EXPECT_FALSE(wipe->isInSceneOnTop());
    PageTurnTransition* forward = PageTurnTransition::create(1.0f, in, false);
    PageTurnTransition* backward = PageTurnTransition::create(1.0f, in, true);
    forward->updateProgress(0.25f);
    backward->updateProgress(0.25f);
    EXPECT_FLOAT_EQ(forward->getCurl(), 0.25f);
    EXPECT_FLOAT_EQ(backward->getCurl(), 0.75f);
    EXPECT_FALSE(forward->isInSceneOnTop()) << "the old page curls away on top";
    EXPECT_TRUE(backward->isInSceneOnTop()) << "the new page uncurls over the old";
}

TEST_F(ProgressTransitionTest, TurnOffTilesUsesASeededOrderOfEveryTileOnce) {
    TurnOffTilesTransition* a = TurnOffTilesTransition::create(1.0f, in);
    TurnOffTilesTransition* b = TurnOffTilesTransition::create(1.0f, in);
    TurnOffTilesTransition* other = TurnOffTilesTransition::create(1.0f, in, 12345);
    const int n = a->getColumns() * a->getRows();
    ASSERT_EQ(static_cast<int>(a->getOrder().size()), n);
    std::set<int> seen(a->getOrder().begin(), a->getOrder().end());
    EXPECT_EQ(static_cast<int>(seen.size()), n);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), n - 1);
    EXPECT_EQ(a->getOrder(), b->getOrder()) << "same seed, same order";
    EXPECT_NE(a->getOrder(), other->getOrder());
    std::vector<int> sorted = a->getOrder();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_NE(sorted, a->getOrder()) << "shuffled";

    for (float p : {0.0f, 0.3f, 0.999f, 1.0f}) {
        a->updateProgress(p);
        const int off = a->getTilesOff();
        EXPECT_EQ(off, p >= 1.0f ? n : static_cast<int>(p * n)) << p;
        int on = 0;
        for (int col = 0; col < a->getColumns(); ++col)
            for (int row = 0; row < a->getRows(); ++row)
                on += a->isTileOn(col, row) ? 1 : 0;
        EXPECT_EQ(on, n - off) << p;
        if (off > 0) {
            const int firstOff = a->getOrder()[0];
            EXPECT_FALSE(a->isTileOn(firstOff % a->getColumns(), firstOff / a->getColumns()));
        }
        if (off < n) {
            const int nextOff = a->getOrder()[static_cast<std::size_t>(off)];
            EXPECT_TRUE(a->isTileOn(nextOff % a->getColumns(), nextOff / a->getColumns()));
        }
    }
    EXPECT_FALSE(a->isTileOn(-1, 0));
    EXPECT_FALSE(a->isTileOn(0, a->getRows()));
}

} // namespace
