// Action groups on the engine's virtual clock: members fire by buckets of equal start time,
// instant calls at 0 run inside the group's start, the running count finishes the group (with a
// tail when its duration outlasts the last bucket), trigger times restart it, loops start it
// again, interrupts stop it for good, pause holds it, and disabled members still count.

#include "tests/actions/TimelineTestSupport.h"
#include "vorlen/actions/VLSActionObserver.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/resources/VLSResourceArray.h"

#include <cmath>
#include <limits>

namespace {

using namespace timeline_test;

// Records the starts and finishes of the actions it observes.
class GroupObserver : public VLSActionObserver {
public:
    explicit GroupObserver(EventLog* log) : m_log(log) {}
    void actionStarted(VLSAction* action) override {
        m_log->push_back({"group start " + action->getName(), now()});
    }
    void actionFinished(VLSAction* action) override {
        m_log->push_back({"group finish " + action->getName(), now()});
    }

private:
    EventLog* m_log;
};

class ActionGroupTest : public TimelineTest {
protected:
    // Steps frames until the group is no longer running; the clock time then, or -1.
    double runUntilStopped(VLSActionGroup* g, float limit) {
        const int n = static_cast<int>(limit / kDt);
        for (int i = 0; i < n && g->isRunning(); ++i)
            frames(1);
        return g->isRunning() ? -1.0 : now();
    }
};

struct BucketCase {
    const char* name;
    std::vector<float> starts;
    // The clock time at which each member starts, relative to the first engine step.
    std::vector<float> fires;
};

TEST_F(ActionGroupTest, MembersFireByBucketsOfEqualStartTime) {
    const float nextAfterHalf = std::nextafter(0.5f, 1.0f);
    const BucketCase cases[] = {
        {"two pairs", {0.0f, 0.0f, 1.5f, 1.5f}, {0.0f, 0.0f, 1.5f, 1.5f}},
        // Less than 2^-23 apart: one bucket, both fire as the 0.5 s frame is reached.
        {"next float above 0.5", {0.5f, nextAfterHalf}, {0.5f, 0.5f}},
        // 1.0 and 1.001 are two buckets: the second fires in the frame after 1.0 s.
        {"a millisecond apart", {1.0f, 1.001f}, {1.0f, 1.0f + kDt}},
    };
    std::uint32_t groupId = 4;
    for (const BucketCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.clear();
        std::string ids;
        for (std::size_t i = 0; i < c.starts.size(); ++i) {
            const std::uint32_t id = groupId + 1 + static_cast<std::uint32_t>(i);
            timed(id, "m" + std::to_string(i), groupId, c.starts[i], 0.25f);
            ids += (i ? "," : "") + std::to_string(id + 1);
        }
        VLSActionGroup* g = group(groupId, "g", ids, 0.0f);
        groupId += 1 + static_cast<std::uint32_t>(c.starts.size());
        const double begin = now();
        g->trigger();
        ASSERT_GE(runUntilStopped(g, 5.0f), 0.0) << logText();
        for (std::size_t i = 0; i < c.starts.size(); ++i) {
            const std::vector<double> starts = timesOf("start m" + std::to_string(i));
            ASSERT_EQ(starts.size(), 1u) << logText();
            EXPECT_NEAR(starts[0] - begin, kDt + c.fires[i], 1e-6) << "member " << i;
        }
    }
}

TEST_F(ActionGroupTest, InstantCallsAtTimeZeroRunInsideTheStartAndMovesOnTheFirstStep) {
    call(10, "c", 4, 0.0f);
    timed(11, "m", 4, 0.0f, 0.5f);
    call(12, "late", 4, 0.75f);
    VLSActionGroup* g = group(4, "g", "11,12,13", 0.0f);

    g->trigger();
    EXPECT_EQ(countOf("call c"), 1) << "the call at 0 waits for an engine step";
    EXPECT_EQ(countOf("start m"), 0) << "a move at 0 starts before the first engine step";
    EXPECT_TRUE(g->isRunning());
    ASSERT_NE(g->getStartCalls(), nullptr);
    EXPECT_EQ(g->getStartCalls()->size(), 1u);

    frames(1);
    EXPECT_EQ(countOf("start m"), 1);
    EXPECT_EQ(countOf("call late"), 0);
    ASSERT_GE(runUntilStopped(g, 3.0f), 0.0);
    ASSERT_EQ(countOf("call late"), 1) << logText();
    EXPECT_NEAR(timesOf("call late")[0], kDt + 0.75, 1e-6);
    EXPECT_EQ(countOf("call c"), 1);
}

struct TailCase {
    const char* name;
    float groupDuration;
    float memberStart;
    float memberDuration;
    bool tail;
    // Clock time of the finish, relative to the trigger.
    double finish;
};

TEST_F(ActionGroupTest, ATailKeepsTheGroupRunningUntilItsDurationOrItsLastMember) {
    // A member fired at T first steps one frame later, so it ends at kDt + T + kDt + duration.
    const TailCase cases[] = {
        {"tail outlasts the member", 5.0f, 2.0f, 1.0f, true, kDt + 5.0},
        {"member outlasts the tail", 5.0f, 2.0f, 4.0f, true, kDt + 2.0 + kDt + 4.0},
        {"within a millisecond: no tail", 2.0005f, 2.0f, 0.5f, false, kDt + 2.0 + kDt + 0.5},
        {"just within a millisecond: no tail", 2.0009f, 2.0f, 0.5f, false, kDt + 2.0 + kDt + 0.5},
        {"just over a millisecond: a tail", 2.0011f, 2.0f, 0.5f, true, kDt + 2.0 + kDt + 0.5},
    };
    std::uint32_t id = 4;
    for (const TailCase& c : cases) {
        SCOPED_TRACE(c.name);
        timed(id + 1, "m", id, c.memberStart, c.memberDuration);
        VLSActionGroup* g = group(id, "g", std::to_string(id + 2), c.groupDuration);
        const double begin = now();
        g->trigger();
        EXPECT_EQ(g->getHasTail(), c.tail);
        EXPECT_EQ(g->getRunningActionCount(), c.tail ? 2 : 1);
        const double finished = runUntilStopped(g, 10.0f);
        ASSERT_GE(finished, 0.0) << logText();
        EXPECT_NEAR(finished - begin, c.finish, 1e-6);
        id += 2;
    }
}

struct RestartCase {
    const char* name;
    std::vector<float> times;
    float duration;
    bool loops;
    // Seconds between one run's finish and the next run's start, less the restart's first
    // frame; 0 means at once (in the finishing frame).
    std::vector<float> gaps;
};

TEST_F(ActionGroupTest, GroupsRestartAtTheirTriggerTimesAndLoop) {
    const RestartCase cases[] = {
        {"three times", {0.0f, 10.0f, 25.0f}, 4.0f, false, {6.0f, 11.0f}},
        {"three times, looping", {0.0f, 10.0f, 25.0f}, 4.0f, true, {6.0f, 11.0f, 0.0f, 6.0f}},
        // 3.7 - 1 = 2.7 waits whole seconds only.
        {"gap truncated", {0.0f, 3.7f}, 1.0f, false, {2.0f}},
        {"no trigger times, looping", {}, 1.0f, true, {0.0f, 0.0f}},
    };
    std::uint32_t id = 4;
    for (const RestartCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.clear();
        const std::string name = "g" + std::to_string(id);
        timed(id + 1, "m", id, 0.0f, c.duration);
        VLSArray* times = VLSArray::array();
        for (float t : c.times)
            times->addObject(real(t));
        VLSActionGroup* g = group(id, name, std::to_string(id + 2), c.duration, times, c.loops);
        GroupObserver observer(&m_log);
        m_symbol->addActionObserver(&observer, name);

        g->trigger();
        std::vector<double> finishes;
        std::vector<double> starts = {now()};
        const int limit = static_cast<int>(60.0f / kDt);
        for (int i = 0; i < limit && starts.size() <= c.gaps.size(); ++i) {
            const bool wasRunning = g->isRunning();
            const std::size_t before = timesOf("group start " + name).size();
            frames(1);
            const std::size_t after = timesOf("group start " + name).size();
            // A run that finishes and starts again within one frame counts as both.
            if (wasRunning && (!g->isRunning() || after > before))
                finishes.push_back(now());
            if (after > before)
                starts.push_back(now());
        }
        ASSERT_EQ(starts.size(), c.gaps.size() + 1) << logText();
        for (std::size_t i = 0; i < c.gaps.size(); ++i) {
            const double expected = c.gaps[i] == 0.0f ? 0.0 : kDt + c.gaps[i];
            EXPECT_NEAR(starts[i + 1] - finishes[i], expected, 1e-6) << "gap " << i;
        }
        if (!c.loops) {
            // The last run ends, and nothing starts the group again.
            EXPECT_GE(runUntilStopped(g, 10.0f), 0.0);
            seconds(40.0f);
            EXPECT_EQ(timesOf("group start " + name).size(), c.gaps.size() + 1) << logText();
            EXPECT_EQ(g->getRestartAction(), nullptr);
            EXPECT_EQ(g->getTriggerTimeIndex(), 0);
        }
        m_symbol->removeActionObserver(&observer);
        g->interrupt();
        id += 2;
    }
}

TEST_F(ActionGroupTest, InterruptStopsRunningMembersAndTheGroupOnceWithoutARestart) {
    timed(5, "a", 4, 0.0f, 2.0f, VLSAction::kActionTypeMove);
    timed(6, "b", 4, 0.0f, 2.0f, VLSAction::kActionTypeFade);
    VLSArray* times = arr({real(0.0), real(3.0)});
    VLSActionGroup* g = group(4, "g", "6,7", 2.0f, times);
    GroupObserver observer(&m_log);
    m_symbol->addActionObserver(&observer, "g");

    // The first run ends, the group waits for its second trigger time, runs again.
    g->trigger();
    ASSERT_GE(runUntilStopped(g, 3.0f), 0.0);
    ASSERT_NE(g->getRestartAction(), nullptr);
    seconds(1.5f);
    ASSERT_TRUE(g->isRunning()) << logText();
    ASSERT_EQ(g->getTriggerTimeIndex(), 1);
    frames(4);
    auto* a = dynamic_cast<VLSAction*>(m_symbol->getResource(5));
    auto* b = dynamic_cast<VLSAction*>(m_symbol->getResource(6));
    ASSERT_TRUE(a->isRunning() && b->isRunning());

    m_log.clear();
    g->interrupt();
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(b->isRunning());
    EXPECT_FALSE(g->isRunning());
    EXPECT_EQ(g->getRestartAction(), nullptr);
    EXPECT_EQ(g->getTriggerTimeIndex(), 0);
    seconds(10.0f);
    EXPECT_EQ(countOf("group finish g"), 1) << logText();
    EXPECT_EQ(countOf("group start g"), 0) << logText();
    EXPECT_TRUE(m_symbol->getRunningActionGroups().empty());

    // The next trigger starts again from the first trigger time: after its run, it waits for
    // the second one instead of stopping for good.
    g->trigger();
    EXPECT_FALSE(g->isInterrupting());
    ASSERT_GE(runUntilStopped(g, 3.0f), 0.0);
    EXPECT_EQ(g->getTriggerTimeIndex(), 1);
    EXPECT_NE(g->getRestartAction(), nullptr);

    // Interrupted while it waits for its restart, the group stays idle.
    m_log.clear();
    g->interrupt();
    EXPECT_EQ(g->getRestartAction(), nullptr);
    seconds(5.0f);
    EXPECT_EQ(countOf("group start g"), 0) << logText();
    EXPECT_FALSE(g->isRunning());
    m_symbol->removeActionObserver(&observer);
}

TEST_F(ActionGroupTest, PauseHoldsTheTimelineTheRunningMembersAndTheRestart) {
    timed(5, "first", 4, 0.0f, 1.0f);
    timed(6, "second", 4, 1.0f, 1.0f);
    VLSActionGroup* g = group(4, "g", "6,7", 2.0f, arr({real(0.0), real(4.0)}));

    g->trigger();
    seconds(0.5f);
    g->pause();
    seconds(3.0f);
    EXPECT_EQ(countOf("stop first"), 0) << "a paused member went on";
    EXPECT_EQ(countOf("start second"), 0) << "a paused timeline fired a bucket";
    g->resume();
    const double resumed = now();
    ASSERT_GE(runUntilStopped(g, 5.0f), 0.0);
    ASSERT_EQ(countOf("start second"), 1);
    // 0.5 s of the timeline had passed before the pause (the first frame counted 0 s).
    EXPECT_NEAR(timesOf("start second")[0] - resumed, 0.5 + kDt, 1e-6) << logText();

    // Waiting for the second trigger time (4 - 2 = 2 s): the pause holds the restart as well.
    const double stopped = now();
    ASSERT_NE(g->getRestartAction(), nullptr);
    frames(2);
    g->pause();
    seconds(5.0f);
    EXPECT_FALSE(g->isRunning());
    g->resume();
    const int before = countOf("start first");
    const double pausedFor = now() - stopped - 2 * kDt;
    seconds(3.0f);
    ASSERT_EQ(countOf("start first"), before + 1) << logText();
    // The restart fires 2 s after its first step; the group's first bucket one frame later.
    EXPECT_NEAR(timesOf("start first").back() - stopped - pausedFor, kDt + 2.0 + kDt, 1e-6);
}

TEST_F(ActionGroupTest, PauseAndResumeReachEveryActionBelowOnceHoweverOftenItIsListed) {
    // 60 levels of two groups, each group listing both groups of the level below, and one
    // timed action at the bottom: 2^60 ways down to it.
    constexpr std::uint32_t kLevels = 60;
    constexpr std::uint32_t kBottom = 2 * kLevels + 2;
    auto* symbol = new VLSSymbol(nullptr);
    m_extraSymbols.push_back(symbol);
    symbol->setResourceManager(m_manager);
    symbol->initWithProperties(dict({{1, num(1001)},
                                     {100, str("levels")},
                                     {407, num(static_cast<int>(kBottom + 1))},
                                     {415, boolean(false)}}));
    symbol->getNode();
    TimedAction* bottom =
        place(new TimedAction(&m_log), kBottom,
              dict({{100, str("bottom")}, {205, real(0.0)}, {206, real(1.0)}}), symbol);
    VLSActionGroup* top = nullptr;
    for (std::uint32_t level = kLevels; level-- > 0;) {
        // File ids are 1-based.
        const std::string below = level + 1 == kLevels ? std::to_string(kBottom + 1)
                                                       : std::to_string(2 * level + 5) + "," +
                                                             std::to_string(2 * level + 6);
        for (std::uint32_t id : {2 * level + 2, 2 * level + 3})
            top = place(new VLSActionGroup(nullptr), id,
                        dict({{1, num(2002)}, {206, real(0.0)}, {301, str(below)}}), symbol);
    }
    bottom->trigger();
    frames(1);
    top->pause();
    seconds(2.0f);
    EXPECT_EQ(countOf("stop bottom"), 0) << "the pause did not reach the bottom";
    top->resume();
    seconds(2.0f);
    EXPECT_EQ(countOf("stop bottom"), 1) << logText();
    symbol->interruptAllActions(nullptr);
}

struct DisabledCase {
    const char* name;
    // 0 a timed member started through the symbol, 1 a start call, 2 a delayed call.
    int way;
};

TEST_F(ActionGroupTest, ADisabledMemberNeverStartsAndTheGroupStillFinishes) {
    const DisabledCase cases[] = {{"timed member", 0}, {"start call", 1}, {"delayed call", 2}};
    std::uint32_t id = 4;
    for (const DisabledCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.clear();
        timed(id + 1, "on", id, 0.0f, 0.25f);
        VLSAction* off = c.way == 0 ? static_cast<VLSAction*>(timed(id + 2, "off", id, 0.5f, 0.25f))
                                    : call(id + 2, "off", id, c.way == 1 ? 0.0f : 0.5f);
        off->setEnabled(false);
        VLSActionGroup* g =
            group(id, "g", std::to_string(id + 2) + "," + std::to_string(id + 3), 0.0f);
        g->trigger();
        EXPECT_GE(runUntilStopped(g, 3.0f), 0.0) << logText();
        EXPECT_EQ(countOf("start off") + countOf("call off"), 0) << logText();
        EXPECT_EQ(countOf("stop on"), 1);
        id += 3;
    }
}

TEST_F(ActionGroupTest, ANestedGroupReportsItsStopToTheGroupItBelongsTo) {
    timed(6, "inner member", 5, 0.5f, 0.5f);
    VLSActionGroup* inner = group(5, "inner", "7", 0.0f);
    inner->setActionGroupId(4);
    timed(7, "outer member", 4, 0.0f, 0.25f);
    VLSActionGroup* outer = group(4, "outer", "6,8", 0.0f);

    outer->trigger();
    frames(1);
    EXPECT_TRUE(inner->isRunning());
    const double finished = runUntilStopped(outer, 3.0f);
    ASSERT_GE(finished, 0.0) << logText();
    EXPECT_FALSE(inner->isRunning());
    // The outer group ends with its last member, the inner group, not with its own member.
    ASSERT_EQ(countOf("stop inner member"), 1);
    EXPECT_DOUBLE_EQ(finished, timesOf("stop inner member")[0]);
}

// The timeline is kept between runs, but the running count follows the member list: a member
// added or removed while the group runs takes part from the next loop on, so every loop starts
// exactly the members listed and the group keeps looping.
TEST_F(ActionGroupTest, ALoopingGroupFollowsMembersAddedOrRemovedBetweenLoops) {
    struct MemberChangeCase {
        const char* name;
        bool add; // else b is listed at first and removed
    };
    const MemberChangeCase cases[] = {{"b added", true}, {"b removed", false}};
    std::uint32_t id = 4;
    for (const MemberChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.clear();
        const std::uint32_t groupId = id;
        TimedAction* a = timed(id + 1, "a", groupId, 0.0f, 0.5f);
        TimedAction* b = timed(id + 2, "b", groupId, 0.0f, 0.25f);
        const std::string listed =
            std::to_string(id + 2) + (c.add ? "" : "," + std::to_string(id + 3));
        VLSActionGroup* g = group(groupId, "g", listed, 0.0f, nullptr, true);
        g->trigger();
        seconds(0.125f); // the first loop runs
        ASSERT_EQ(countOf("start a"), 1) << logText();
        if (c.add)
            g->getMembers()->pushBack(b);
        else
            g->getMembers()->removeResourceAtIndex(1);
        m_log.clear();
        seconds(2.0f); // about four loops
        EXPECT_TRUE(g->isRunning());
        EXPECT_GE(countOf("start a"), 3) << logText();
        EXPECT_EQ(countOf("start b"), c.add ? countOf("start a") : 0) << logText();
        EXPECT_EQ(g->loadedMembers().size(), c.add ? 2u : 1u);
        EXPECT_EQ(g->loadedMembers()[0], a);
        g->interrupt();
        id += 3;
    }
}

TEST_F(ActionGroupTest, ALoopingGroupOfOnlyStartCallsDoesNotRestartWithinItsOwnStart) {
    // Finishing inside its own start, the group's loop meets the start guard: one call per
    // trigger instead of endless recursion.
    call(5, "c", 4, 0.0f);
    VLSActionGroup* g = group(4, "g", "6", 0.0f, nullptr, true);
    g->trigger();
    EXPECT_EQ(countOf("call c"), 1);
    seconds(1.0f);
    EXPECT_EQ(countOf("call c"), 1);
    g->trigger();
    EXPECT_EQ(countOf("call c"), 2);
}

TEST_F(ActionGroupTest, AGroupWithoutMembersStaysRunningUntilInterrupted) {
    VLSActionGroup* g = group(4, "g", "", 3.0f);
    g->trigger();
    // No timeline: the group's engine action is only its do-nothing end.
    ASSERT_NE(g->getCachedCCAction(), nullptr);
    EXPECT_EQ(g->getMidCCAction(), nullptr);
    EXPECT_FLOAT_EQ(g->getCachedCCAction()->getDuration(), kVLSActionMinimalDuration);
    seconds(10.0f);
    EXPECT_TRUE(g->isRunning());
    ASSERT_EQ(m_symbol->getRunningActionGroups().size(), 1u);
    g->interrupt();
    EXPECT_FALSE(g->isRunning());
    EXPECT_TRUE(m_symbol->getRunningActionGroups().empty());
}

TEST_F(ActionGroupTest, AMemberIdThatPointsNowhereDoesNotKeepTheGroupRunning) {
    timed(5, "m", 4, 0.0f, 0.25f);
    // 21 is an empty slot.
    VLSActionGroup* g = group(4, "g", "6,21", 0.0f);
    g->trigger();
    EXPECT_EQ(g->getRunningActionCount(), 1);
    EXPECT_GE(runUntilStopped(g, 2.0f), 0.0);
}

TEST_F(ActionGroupTest, InstantCallsAtOrBeforeZeroAreStartCallsWhateverTheirPlace) {
    // A call at a negative time and one listed after a later member still run at the start.
    call(5, "early", 4, -0.5f);
    timed(6, "m", 4, 0.25f, 0.25f);
    call(7, "listed late", 4, 0.0f);
    VLSActionGroup* g = group(4, "g", "6,7,8", 0.0f);
    g->trigger();
    EXPECT_EQ(countOf("call early"), 1);
    EXPECT_EQ(countOf("call listed late"), 1);
    EXPECT_GE(runUntilStopped(g, 2.0f), 0.0) << logText();
}

TEST_F(ActionGroupTest, MembersForATargetGraphicAreThoseAimedAtIt) {
    auto* other = place(new VLSGraphicGroup(nullptr), 9, dict({{100, str("other")}}));
    TimedAction* onOther = timed(5, "on other", 4, 0.0f, 0.1f);
    onOther->setTargetGraphicId(9);
    timed(6, "on symbol", 4, 0.0f, 0.1f);
    VLSActionGroup* g = group(4, "g", "6,7", 0.0f);

    std::vector<VLSAction*> found;
    g->getActionsForTargetGraphic(&found, other);
    EXPECT_EQ(found, std::vector<VLSAction*>{onOther});
    found.clear();
    g->getActionsForTargetGraphic(&found, m_symbol);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->getName(), "on symbol");
    g->getActionsForTargetGraphic(nullptr, other);
    g->getActionsForTargetGraphic(&found, nullptr);
    EXPECT_EQ(found.size(), 1u);
}

TEST_F(ActionGroupTest, PropertiesOfTheFileFormAreRead) {
    VLSActionGroup* fromText = group(4, kVLSDefaultActionGroupTag, "6", 2.5f, str("0,2.5,7"), true);
    EXPECT_EQ(fromText->getTriggerTimes(), (std::vector<float>{0.0f, 2.5f, 7.0f}));
    EXPECT_TRUE(fromText->getLoops());
    EXPECT_EQ(fromText->getActionType(), VLSAction::kActionTypeGeneral);
    EXPECT_EQ(fromText->getClassName(), "VLSActionGroup");
    ASSERT_EQ(fromText->getMembers()->count(), 1u);
    EXPECT_EQ(fromText->getMembers()->positionAt(0), 5u);
    EXPECT_FALSE(fromText->getGroupFlag());

    auto* flagged = new VLSActionGroup(dict({{302, boolean(true)}, {304, arr({real(1.5)})}}));
    EXPECT_TRUE(flagged->getGroupFlag());
    EXPECT_EQ(flagged->getTriggerTimes(), std::vector<float>{1.5f});
    EXPECT_FALSE(flagged->getLoops());
    flagged->release();
    EXPECT_STREQ(kVLSAutoTriggerActionGroupTag, "AutoTriggerActionGroup");
}

} // namespace
