// Fading a group's running opacity: from its value at the start to the target, truncated, passed
// down through the group's updateAccOpacity, on the group's own node.

#include "tests/actions/GroupTestSupport.h"
#include "tests/engine/ActionTestSupport.h"
#include "vorlen/actions/VLSCCFadeChildrenTo.h"

namespace {

using namespace action_test;
using group_test::RecordingGroup;
using vorlen::VLSCCFadeChildrenTo;

class FadeChildren : public ActionTest {};

TEST_F(FadeChildren, OpacityAtProgressIsTruncatedAndHeldInsideTheByteRange) {
    struct Case {
        std::uint8_t start;
        std::uint8_t target;
        float t;
        std::uint8_t opacity;
    } cases[] = {
        {255, 0, 0.5f, 127}, // 127.5 converted down
        {0, 255, 0.5f, 127},
        {100, 200, 0.25f, 125},
        {255, 0, 1.0f, 0},
        {30, 30, 0.7f, 30},
        // An overshooting ease: held at the ends instead of wrapping to the low 8 bits.
        {0, 255, 1.1f, 255}, // 280.5 would wrap to 24
        {255, 0, 1.1f, 0},   // −25.5
        {200, 100, -0.2f, 220},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VLSCCFadeChildrenTo::opacityAt(c.start, c.target, c.t), c.opacity)
            << int(c.start) << " to " << int(c.target) << " at " << c.t;
    }
}

TEST_F(FadeChildren, FadesFromTheRunningOpacityAtStartOnTheGroupsNode) {
    RecordingGroup group;
    group.setRunningOpacity(255);
    NodeHolder other(new RecordingNode());
    VLSCCFadeChildrenTo* fade = keep(VLSCCFadeChildrenTo::create(1.0f, 0, &group));
    ASSERT_NE(fade, nullptr);
    other.node->runAction(fade);
    EXPECT_EQ(fade->getTarget(), group.getNode());
    EXPECT_EQ(fade->getStartOpacity(), 255);

    frames(1 + 32);
    EXPECT_EQ(group.getRunningOpacity(), 127u);
    ASSERT_FALSE(group.opacities.empty());
    EXPECT_EQ(group.opacities.back(), 127u);
    frames(32);
    EXPECT_EQ(group.getRunningOpacity(), 0u);
}

TEST_F(FadeChildren, NewTargetOpacityTakesEffectFromTheNextStart) {
    RecordingGroup group;
    group.setRunningOpacity(0);
    VLSCCFadeChildrenTo* fade = keep(VLSCCFadeChildrenTo::create(0.5f, 200, &group));
    group.getNode()->runAction(fade);
    frames(1 + 32);
    ASSERT_EQ(group.getRunningOpacity(), 200u);

    fade->setTargetOpacity(100);
    group.getNode()->runAction(fade);
    EXPECT_EQ(fade->getStartOpacity(), 200);
    frames(1 + 16);
    EXPECT_EQ(group.getRunningOpacity(), 150u);
    frames(16);
    EXPECT_EQ(group.getRunningOpacity(), 100u);
}

} // namespace
