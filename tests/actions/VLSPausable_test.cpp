// What every pausable engine action shares: a pause freezes its time and the node it moves until
// it is resumed, then it finishes late by the paused time; and the destination setters take
// effect from the next start, from wherever the node is then.

#include "engine/actions/MoveActions.h"
#include "engine/scene/Animation.h"
#include "tests/actions/GroupTestSupport.h"
#include "tests/engine/ActionTestSupport.h"
#include "vorlen/actions/VLSCCAnimate.h"
#include "vorlen/actions/VLSCCAnimateChildren.h"
#include "vorlen/actions/VLSCCBezierBy.h"
#include "vorlen/actions/VLSCCBezierTo.h"
#include "vorlen/actions/VLSCCDelayTime.h"
#include "vorlen/actions/VLSCCFadeChildrenTo.h"
#include "vorlen/actions/VLSCCMoveBy.h"
#include "vorlen/actions/VLSCCMoveTo.h"
#include "vorlen/actions/VLSCCRotateBy.h"
#include "vorlen/actions/VLSCCRotateTo.h"
#include "vorlen/actions/VLSCCScaleBy.h"
#include "vorlen/actions/VLSCCScaleTo.h"
#include "vorlen/actions/VLSCCSequence.h"
#include "vorlen/actions/VLSCCSkewBy.h"
#include "vorlen/actions/VLSCCSkewTo.h"
#include "vorlen/actions/VLSCCSpawn.h"
#include "vorlen/actions/VLSCCTickingAction.h"
#include "vorlen/actions/VLSPausableAction.h"
#include "vorlen/actions/VLSTimingMode.h"
#include "vorlen/graphics/VLSTickHandler.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace action_test;
using group_test::RecordingGroup;
using namespace vorlen;

// Runs pausable actions on nodes frame by frame and compares what the nodes show with values
// worked out by hand. One test takes a snapshot of everything the kinds can change, pauses for
// longer than the action has left, and then counts the frames to its end. The other runs one
// action twice, calling its setter and moving the node between the runs. Both rely on frames of
// 1/64 s, with the first frame after a start counting 0 s, so a run of 1 s takes 1 + 64 frames.
class CountingHandler : public VLSTickHandler {
public:
    int ticks = 0;
    void updateTick(float, engine::Action*) override { ++ticks; }
    void endTick(engine::Action*) override {}
};

// What a node and the group show, compared before and after a pause.
struct Shown {
    Vec2 position;
    float rotation, scaleX, scaleY, skewX;
    std::uint32_t opacity, frame;
    int ticks;
    // Exact comparison, floats included: a paused action must not write even a slightly different
    // value. A property missing from this struct goes unchecked.
    bool operator==(const Shown&) const = default;
};

class Pausable : public ActionTest {
protected:
    // The values must stand in the order of Shown's members, as they are filled by position. Group
    // opacity, group frame and handler ticks are included because some kinds change those and not
    // the node.
    Shown shown(Node* node) const {
        return Shown{node->getPosition(),
                     node->getRotationX(),
                     node->getScaleX(),
                     node->getScaleY(),
                     node->getSkewX(),
                     m_group.getRunningOpacity(),
                     m_group.getCurrentFrameIndex(),
                     m_handler.ticks};
    }
    RecordingGroup m_group;
    // Shared by the kinds in a test and never set back, so its count means something only as a
    // difference between two snapshots.
    CountingHandler m_handler;
};

TEST_F(Pausable, EveryKindHoldsItsTimeAndNodeWhilePausedAndFinishesLateByThePause) {
    using Factory = std::function<ActionInterval*()>;
    auto move = [] { return VLSCCMoveBy::create(1.0f, Vec2(64.0f, 32.0f)); };
    // The end point comes first, then the two control points.
    const BezierConfig curve{Vec2(64.0f, 0.0f), Vec2(0.0f, 64.0f), Vec2(64.0f, 64.0f)};
    // Each entry has to last exactly 1 s, since the loop below counts frames to that end. The
    // sequence gets there as 1 + 0 s, and the spawn as the longer of 1 s and 0.5 s.
    std::vector<std::pair<std::string, Factory>> kinds = {
        {"delay", [] { return VLSCCDelayTime::create(1.0f); }},
        {"sequence",
         [&] { return VLSCCSequence::create(move(), VLSCCDelayTime::create(0.0f), nullptr); }},
        {"spawn", [&] { return VLSCCSpawn::create(move(), VLSCCRotateBy::create(0.5f, 90.0f)); }},
        {"move to", [] { return VLSCCMoveTo::create(1.0f, Vec2(64.0f, 64.0f)); }},
        {"move by", move},
        {"bezier to", [&] { return VLSCCBezierTo::create(1.0f, curve); }},
        {"bezier by", [&] { return VLSCCBezierBy::create(1.0f, curve); }},
        {"rotate to", [] { return VLSCCRotateTo::create(1.0f, 90.0f); }},
        {"rotate by", [] { return VLSCCRotateBy::create(1.0f, 90.0f); }},
        {"scale to", [] { return VLSCCScaleTo::create(1.0f, 2.0f, 3.0f); }},
        {"scale by", [] { return VLSCCScaleBy::create(1.0f, 2.0f, 3.0f); }},
        {"skew to", [] { return VLSCCSkewTo::create(1.0f, 20.0f, 10.0f); }},
        {"skew by", [] { return VLSCCSkewBy::create(1.0f, 20.0f, 10.0f); }},
        {"animate",
         [] {
             // The length is the 1 s given here and not the 0.1 of the animation, so this kind
             // ends on the same frame as the others.
             return VLSCCAnimate::actionWithDuration(
                 1.0f, Animation::create({Animation::create({}, 0.1f)}, 0.1f), false);
         }},
        {"fade children", [&] { return VLSCCFadeChildrenTo::create(1.0f, 0, &m_group); }},
        {"animate children",
         [&] { return VLSCCAnimateChildren::actionWithDuration(1.0f, 8, &m_group); }},
        {"ticking", [&] { return VLSCCTickingAction::actionWithHandler(&m_handler, 1.0f); }},
    };
    for (int mode = 1; mode < VLSTimingMode::kModeCount; ++mode) {
        // The lambda copies mode, because it runs after this loop has ended; a reference would
        // dangle by then.
        kinds.push_back({"timing mode " + std::to_string(mode),
                         [=] { return VLSTimingMode::attachTimingMode(move(), mode, 2.0f); }});
    }

    for (const auto& [name, factory] : kinds) {
        // The fade to 0 leaves the group's opacity changed, so each kind starts again from 255.
        // The node is not set back: a kind starts where the last one left it, which is harmless as
        // only before and after are compared.
        m_group.setRunningOpacity(255);
        ActionInterval* action = keep(factory());
        ASSERT_NE(action, nullptr) << name;
        // Also proves that the timing mode wrapper can itself be paused, not just the move inside
        // it.
        ASSERT_NE(VLSPausableAction::asPausable(action), nullptr) << name;
        Node* node = m_group.getNode();
        node->runAction(action);
        // One frame that counts 0 s, then 16 of 1/64 s: 0.25 s elapsed. These fractions are exact
        // in binary, so the time can be compared without a margin.
        frames(1 + 16);
        const double elapsed = action->getElapsed();
        const Shown before = shown(node);
        EXPECT_DOUBLE_EQ(elapsed, 0.25) << name;

        VLSPausableAction::pauseAction(action);
        // 50 frames are more than the 48 the action has left, so one that ignored the pause would
        // have finished and left the node by now.
        frames(50);
        EXPECT_DOUBLE_EQ(action->getElapsed(), elapsed) << name;
        EXPECT_TRUE(shown(node) == before) << name;
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << name;

        VLSPausableAction::resumeAction(action);
        // 16 + 47 = 63 frames of 1/64 s is just short of 1 s, so the action must still be there;
        // the next frame brings it to 1 s and removes it. The 50 paused frames count for nothing.
        frames(47);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << name;
        frames(1);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << name;
    }
}

TEST_F(Pausable, SettersTakeEffectFromTheNextStartFromWhereverTheNodeIs) {
    // One action kind with its second run: make builds it, retarget calls its setter, and read
    // turns the property it changes into a Vec2 so that one loop can check every kind. The casts
    // in retarget are unchecked, so they must name the class that make returns.
    struct Case {
        std::string name;
        std::function<ActionInterval*()> make;
        std::function<void(ActionInterval*)> retarget;
        std::function<void(Node*)> place; // where the node is for the second run
        std::function<Vec2(Node*)> read;
        Vec2 halfway, end;
    };
    auto position = [](Node* n) { return n->getPosition(); };
    auto rotation = [](Node* n) { return Vec2(n->getRotationX(), n->getRotationY()); };
    auto scale = [](Node* n) { return Vec2(n->getScaleX(), n->getScaleY()); };
    auto skew = [](Node* n) { return Vec2(n->getSkewX(), n->getSkewY()); };
    const BezierConfig curve{Vec2(100.0f, 0.0f), Vec2(0.0f, 100.0f), Vec2(100.0f, 100.0f)};
    const std::vector<Case> cases = {
        {"move to", [] { return VLSCCMoveTo::create(1.0f, Vec2(100.0f, 0.0f)); },
         [](ActionInterval* a) {
             // From (50, 50) to (0, 200), halfway is (25, 125). A start point taken when the
             // setter was called, at (100, 0), would give (50, 100) instead.
             static_cast<VLSCCMoveTo*>(a)->setTargetPosition(Vec2(0.0f, 200.0f));
         },
         [](Node* n) { n->setPosition(Vec2(50.0f, 50.0f)); }, position, Vec2(25.0f, 125.0f),
         Vec2(0.0f, 200.0f)},
        {"move by", [] { return VLSCCMoveBy::create(1.0f, Vec2(100.0f, 0.0f)); },
         [](ActionInterval* a) {
             // For a by-action the value is an offset from the start: (10, 10) + (0, 40) ends at
             // (10, 50), with (10, 30) halfway.
             static_cast<VLSCCMoveBy*>(a)->setTargetPosition(Vec2(0.0f, 40.0f));
         },
         [](Node* n) { n->setPosition(Vec2(10.0f, 10.0f)); }, position, Vec2(10.0f, 30.0f),
         Vec2(10.0f, 50.0f)},
        // Working curve from (100, 0): c1 (−100, 100), c2 (0, 100), end (100, 0);
        // halfway = start + 0.375·c1 + 0.375·c2 + 0.125·end.
        {"bezier to keeps its control points", [&] { return VLSCCBezierTo::create(1.0f, curve); },
         [](ActionInterval* a) {
             // Replaces the end alone. Had the old end (100, 0) stayed, the halfway x would be
             // 62.5 and not 75.
             static_cast<VLSCCBezierTo*>(a)->setTargetPosition(Vec2(200.0f, 0.0f));
         },
         [](Node* n) { n->setPosition(Vec2(100.0f, 0.0f)); }, position, Vec2(75.0f, 75.0f),
         Vec2(200.0f, 0.0f)},
        {"bezier by keeps its control points", [&] { return VLSCCBezierBy::create(1.0f, curve); },
         [](ActionInterval* a) {
             // Control points and end are offsets here: x is 10 + 0.375·0 + 0.375·100 + 0.125·40 =
             // 52.5 and y is 10 + 37.5 + 37.5 = 85.
             static_cast<VLSCCBezierBy*>(a)->setTargetPosition(Vec2(40.0f, 0.0f));
         },
         [](Node* n) { n->setPosition(Vec2(10.0f, 10.0f)); }, position, Vec2(52.5f, 85.0f),
         Vec2(50.0f, 10.0f)},
        {"rotate to", [] { return VLSCCRotateTo::create(1.0f, 30.0f); },
         [](ActionInterval* a) { static_cast<VLSCCRotateTo*>(a)->setTargetRotation(90.0f); },
         [](Node* n) {
             // The two axes are separate on the node, and the action must turn both: 30 to 90
             // passes 60 halfway.
             n->setRotationX(30.0f);
             n->setRotationY(30.0f);
         },
         rotation, Vec2(60.0f, 60.0f), Vec2(90.0f, 90.0f)},
        {"rotate by", [] { return VLSCCRotateBy::create(1.0f, 30.0f); },
         [](ActionInterval* a) { static_cast<VLSCCRotateBy*>(a)->setTargetRotation(90.0f); },
         [](Node* n) {
             // An offset again: 10 + 90 ends at 100, and 10 + 45 = 55 is halfway.
             n->setRotationX(10.0f);
             n->setRotationY(10.0f);
         },
         rotation, Vec2(55.0f, 55.0f), Vec2(100.0f, 100.0f)},
        {"scale to", [] { return VLSCCScaleTo::create(1.0f, 4.0f, 4.0f); },
         [](ActionInterval* a) { static_cast<VLSCCScaleTo*>(a)->setTargetScale(2.0f, 3.0f); },
         [](Node* n) {
             n->setScaleX(1.0f);
             n->setScaleY(1.0f);
         },
         scale, Vec2(1.5f, 2.0f), Vec2(2.0f, 3.0f)},
        {"scale by", [] { return VLSCCScaleBy::create(1.0f, 2.0f, 2.0f); },
         [](ActionInterval* a) { static_cast<VLSCCScaleBy*>(a)->setTargetScale(3.0f, 0.5f); },
         [](Node* n) {
             // Scale by multiplies where the other by-actions add: 2·3 = 6 and 2·0.5 = 1. Halfway
             // lies midway between start and end, at 4 and 1.5.
             n->setScaleX(2.0f);
             n->setScaleY(2.0f);
         },
         scale, Vec2(4.0f, 1.5f), Vec2(6.0f, 1.0f)},
        {"skew to", [] { return VLSCCSkewTo::create(1.0f, 5.0f, 5.0f); },
         [](ActionInterval* a) { static_cast<VLSCCSkewTo*>(a)->setTargetSkew(20.0f, 40.0f); },
         [](Node* n) {
             n->setSkewX(0.0f);
             n->setSkewY(0.0f);
         },
         skew, Vec2(10.0f, 20.0f), Vec2(20.0f, 40.0f)},
        {"skew by", [] { return VLSCCSkewBy::create(1.0f, 5.0f, 5.0f); },
         [](ActionInterval* a) { static_cast<VLSCCSkewBy*>(a)->setTargetSkew(10.0f, -10.0f); },
         [](Node* n) {
             // A negative offset takes the y skew through zero: 5 − 10 = −5, with 0 halfway.
             n->setSkewX(5.0f);
             n->setSkewY(5.0f);
         },
         skew, Vec2(10.0f, 0.0f), Vec2(15.0f, -5.0f)},
    };
    for (const Case& c : cases) {
        NodeHolder n(new RecordingNode());
        // The same action is run a second time after the node has dropped it, so it must be kept
        // alive between the runs.
        ActionInterval* action = keep(c.make());
        ASSERT_NE(action, nullptr) << c.name;
        n.node->runAction(action);
        frames(1 + 64); // the first run, to its end
        ASSERT_EQ(n.node->getNumberOfRunningActions(), 0u) << c.name;

        // The setter comes before the node is moved, so the new values hold only if the action
        // reads its starting point at the next start and not in the setter.
        c.retarget(action);
        c.place(n.node);
        n.node->runAction(action);
        // Checking at 0.5 s as well as at the end matters: a to-action with a wrong starting point
        // would still end in the right place.
        frames(1 + 32);
        const Vec2 halfway = c.read(n.node);
        EXPECT_NEAR(halfway.x, c.halfway.x, 1e-4) << c.name;
        EXPECT_NEAR(halfway.y, c.halfway.y, 1e-4) << c.name;
        frames(32);
        const Vec2 end = c.read(n.node);
        EXPECT_NEAR(end.x, c.end.x, 1e-4) << c.name;
        EXPECT_NEAR(end.y, c.end.y, 1e-4) << c.name;
    }
}

} // namespace
