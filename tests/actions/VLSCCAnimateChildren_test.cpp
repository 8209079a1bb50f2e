// Stepping a group's sprite-sheet frames, fitted to the duration or one frame per interval,
// cycling; the group is told to show each frame.

#include "tests/actions/GroupTestSupport.h"
#include "tests/engine/ActionTestSupport.h"
#include "vorlen/actions/VLSCCAnimateChildren.h"

namespace {

using namespace action_test;
using group_test::RecordingGroup;
using vorlen::VLSCCAnimateChildren;

// Checks frame stepping at two levels: first the pure calculation from progress to frame index,
// then the action running on a group that records the frames it is told to show. In the running
// tests the first step counts 0 seconds and later ones 1/64 s, hence the frame counts written as 1
// + n.
class AnimateChildren : public ActionTest {};

TEST_F(AnimateChildren, FrameAtProgress) {
    struct Case {
        const char* what;
        bool fit;
        std::uint32_t frames;
        float duration;
        float interval;
        std::uint32_t start;
        float t;
        std::uint32_t frame;
    } cases[] = {
        {"fit, middle", true, 4, 1.0f, 0.1f, 0, 0.5f, 2},
        {"fit, just before the end", true, 4, 1.0f, 0.1f, 0, 0.99f, 3},
        {"fit, the end shows the last frame, not one past it", true, 4, 1.0f, 0.1f, 0, 1.0f, 3},
        {"fit, overshoot below 0", true, 4, 1.0f, 0.1f, 0, -0.2f, 0},
        {"interval, 4.005 steps at the end", false, 3, 1.0f, 0.25f, 0, 1.0f, 1},
        {"interval, middle", false, 3, 1.0f, 0.25f, 0, 0.5f, 2},
        {"interval, from a start frame", false, 3, 1.0f, 0.25f, 2, 0.5f, 1},
        {"interval, cycles over a long duration", false, 5, 3.0f, 0.1f, 0, 0.5f, 0},
        {"interval of 0 keeps the start frame", false, 3, 1.0f, 0.0f, 1, 0.5f, 1},
        {"no frames", true, 0, 1.0f, 0.1f, 0, 0.5f, 0},
        {"no frames by interval", false, 0, 1.0f, 0.25f, 0, 0.5f, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            VLSCCAnimateChildren::frameFor(c.t, c.frames, c.fit, c.duration, c.interval, c.start),
            c.frame)
            << c.what;
    }
}

TEST_F(AnimateChildren, RunSetsTheGroupsFrameAndShowsIt) {
    RecordingGroup group;
    VLSCCAnimateChildren* animate = keep(VLSCCAnimateChildren::actionWithDuration(1.0f, 4, &group));
    ASSERT_NE(animate, nullptr);
    EXPECT_TRUE(animate->getFitToDuration());
    group.getNode()->runAction(animate);
    // 32 counted steps are 0.5 s, so ⌊0.5 · 4⌋ = 2.
    frames(1 + 32);
    EXPECT_EQ(group.getCurrentFrameIndex(), 2u);
    ASSERT_FALSE(group.frames.empty());
    EXPECT_EQ(group.frames.back(), 2u);
    frames(32);
    EXPECT_EQ(group.getCurrentFrameIndex(), 3u);
}

TEST_F(AnimateChildren, ByIntervalCyclesThroughTheFrames) {
    RecordingGroup group;
    VLSCCAnimateChildren* animate =
        keep(VLSCCAnimateChildren::actionWithDuration(1.0f, 3, &group, 0.25f));
    EXPECT_FALSE(animate->getFitToDuration());
    group.getNode()->runAction(animate);
    frames(1 + 64);
    std::vector<std::uint32_t> shown;
    for (std::uint32_t f : group.frames) {
        // Repeats of the frame already showing are folded, leaving just the changes. The closing 1
        // is the fourth step, reached at the very end: 4 mod 3 = 1.
        if (shown.empty() || shown.back() != f)
            shown.push_back(f);
    }
    EXPECT_EQ(shown, (std::vector<std::uint32_t>{0, 1, 2, 0, 1}));
}

TEST_F(AnimateChildren, WithoutFramesTheGroupIsLeftAlone) {
    RecordingGroup group;
    // 7 is a marker that any write by the action would replace; 40 steps run past the 0.5 s
    // duration, so the end is covered too.
    group.setCurrentFrameIndex(7);
    group.getNode()->runAction(VLSCCAnimateChildren::actionWithDuration(0.5f, 0, &group));
    frames(40);
    EXPECT_EQ(group.getCurrentFrameIndex(), 7u);
    EXPECT_TRUE(group.frames.empty());
}

} // namespace
