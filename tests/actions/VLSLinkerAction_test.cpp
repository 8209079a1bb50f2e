// Linkers: run conditions (always, probability on the seeded generator, counters, a missing
// expression), link messages and their target look-up, "not while running", notifications that
// reach disabled linkers, exclusive groups drawing one winner by weight, symbol linkers reaching
// into the symbol a sprite shows, and global linkers calling project-level actions.

#include "engine/system/Random48.h"
#include "tests/actions/TimelineTestSupport.h"
#include "vorlen/actions/VLSExclusiveLinkersGroup.h"
#include "vorlen/actions/VLSGlobalLinkerAction.h"
#include "vorlen/actions/VLSLinkerAction.h"
#include "vorlen/actions/VLSSymbolLinkerAction.h"
#include "vorlen/graphics/VLSSymbolSprite.h"

#include <initializer_list>
#include <utility>

namespace {

using namespace timeline_test;

using Props = std::initializer_list<std::pair<std::uint32_t, VLSObject*>>;

// File form of an in-memory id (files count from 1).
VLSNumber* fileId(std::uint32_t id) {
    // Id 5 is written as 6. Lists in strings follow the same rule: "7,8,9" names the slots 6, 7
    // and 8.
    return num(static_cast<int>(id + 1));
}

// A seed whose first draw modulo 100 is that number.
long seedWithFirstPercent(long percent) {
    // Tries seeds from 0 upwards on a generator of its own, so the shared one is left untouched.
    // The percentage must lie between 0 and 99, as no draw modulo 100 matches anything else and
    // the loop would not end.
    for (long seed = 0;; ++seed) {
        engine::Random48 probe;
        probe.srand48(seed);
        if (probe.lrand48() % 100 == percent)
            return seed;
    }
}

// A symbol sprite that shows a given symbol instead of loading one.
class ShowingSprite : public VLSSymbolSprite {
public:
    // Keeps a plain pointer without taking a reference, so the shown symbol has to outlive the
    // sprite's use of it.
    explicit ShowingSprite(VLSSymbol* shown) : VLSSymbolSprite(nullptr), m_shown(shown) {}
    VLSSymbol* getSymbol() override { return m_shown; }

private:
    VLSSymbol* m_shown;
};

// Places linkers of any linker class and judges them by what their targets write to the log. The
// target usually sits in slot 5, with the linkers in the slots after it.
class LinkerTest : public TimelineTest {
protected:
    static constexpr std::uint32_t kTarget = 5;

    template <typename T = VLSLinkerAction>
    T* linker(std::uint32_t id, Props props, VLSSymbol* symbol = nullptr) {
        VLSCodeDictionary* properties = dict(props);
        return place(new T(nullptr), id, properties, symbol);
    }
    // Fires the linker n times and answers, per firing, "x" when the target was called, "." when
    // not.
    std::string firePattern(VLSLinkerAction* l, int n, const std::string& target = "call T") {
        std::string pattern;
        for (int i = 0; i < n; ++i) {
            // Comparing the count before and after each firing keeps earlier calls out of the
            // pattern. The target has to be called within the trigger itself: a call made later,
            // after a delay, would read as "." here.
            const int before = countOf(target);
            l->trigger();
            pattern += countOf(target) > before ? "x" : ".";
        }
        return pattern;
    }
};

// Seven firings cover two full turns of a modulus of 3 and the start of a third. The counter is
// tested before it moves on: from 0 it is a multiple of 3 at firings 1, 4 and 7, from 2 it reaches
// 3 at the second firing and 6 at the fifth.
TEST_F(LinkerTest, RunConditionsDecideWhichFiringsReachTheTarget) {
    struct Case {
        const char* what;
        Props props;
        const char* pattern;
    };
    // Id 20 holds a plain resource: not an expression node the player can evaluate.
    place(new VLSResource(nullptr), 20, dict({}));
    // A modulus of 0 has no remainder to take and counts as "never runs", and so does an
    // expression that cannot be evaluated. An unknown condition, on the other hand, lets every
    // firing through.
    const Case cases[] = {
        {"no condition", {}, "xxxxxxx"},
        {"unknown condition", {{403, num(9)}}, "xxxxxxx"},
        {"counter multiple of 3 from 0", {{403, num(2)}, {405, num(3)}}, "x..x..x"},
        {"counter not multiple of 3 from 0", {{403, num(3)}, {405, num(3)}}, ".xx.xx."},
        {"counter multiple of 3 from 2", {{403, num(2)}, {405, num(3)}, {404, num(2)}}, ".x..x.."},
        {"modulus 0 never runs", {{403, num(2)}, {405, num(0)}}, "......."},
        {"probability 1", {{403, num(1)}, {406, real(1.0)}}, "xxxxxxx"},
        {"probability 0", {{403, num(1)}, {406, real(0.0)}}, "......."},
        {"expression without node", {{403, num(4)}}, "......."},
        {"expression id of no script node", {{403, num(4)}, {408, fileId(20)}}, "......."},
        // Codes of other conditions are not read: modulus 0 with condition 0 still runs.
        {"codes of another condition ignored", {{405, num(0)}, {404, num(5)}}, "xxxxxxx"},
    };
    call(kTarget, "T", kNone, 0.0f);
    // The eleven cases take the ids 6 to 16. They must stay below 20, the slot of the plain
    // resource that the expression case points at.
    std::uint32_t id = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Copied into a vector because an initializer list cannot grow, and every case still needs
        // the target's id under 401.
        std::vector<std::pair<std::uint32_t, VLSObject*>> props(c.props);
        props.push_back({401, fileId(kTarget)});
        VLSCodeDictionary* properties = dict({});
        for (const auto& [code, value] : props)
            properties->setObjectForKey(value, code);
        auto* l = place(new VLSLinkerAction(nullptr), id++, properties);
        EXPECT_EQ(firePattern(l, 7), c.pattern);
    }
}

// A second generator with the same seed foretells the outcome. This works only while each firing
// takes exactly one number from the shared generator: one draw more or less would shift all later
// results.
TEST_F(LinkerTest, AProbabilityRunsWhenTheDrawnPercentIsBelowIt) {
    call(kTarget, "T", kNone, 0.0f);
    auto* l = linker(6, {{401, fileId(kTarget)}, {403, num(1)}, {406, real(0.3)}});
    // Outside an exclusive group the linker draws for itself, instead of asking a group who won.
    EXPECT_EQ(l->getExclusiveGroupId(), kNone);
    engine::Random48::shared().srand48(12345);
    engine::Random48 replica;
    replica.srand48(12345);
    std::string expected;
    for (int i = 0; i < 60; ++i)
        expected += replica.lrand48() % 100 < 30 ? "x" : ".";
    // The seed gives both outcomes, so the pattern tells a wrong threshold from a right one.
    ASSERT_NE(expected.find('x'), std::string::npos);
    ASSERT_NE(expected.find('.'), std::string::npos);
    EXPECT_EQ(firePattern(l, 60), expected);
    // The edges: 29 runs, 30 does not.
    for (const auto& [percent, pattern] : {std::pair{29L, "x"}, std::pair{30L, "."}}) {
        // Seeding again before each edge makes the next draw exactly this percentage: with a
        // probability of 0.3, 29 is below the limit and 30 is not.
        engine::Random48::shared().srand48(seedWithFirstPercent(percent));
        EXPECT_EQ(firePattern(l, 1), pattern) << "draw " << percent;
    }
}

// Each case sets the target's running and enabled state, sends one message and compares the state
// afterwards. The linker leaves its mark on the target even when the message changes nothing, as
// with 5, 42 or a start that a disabled target ignores.
TEST_F(LinkerTest, LinkMessagesActOnTheTargetAndMarkItsSendingLinker) {
    struct Case {
        const char* what;
        int message;
        bool running, enabled, notWhileRunning;
        int starts; // starts of the target, the one that made it run included
        bool runningAfter, enabledAfter;
        bool markedAfter; // the target's sending linker is the linker (a stop clears it)
    };
    // In the cases with a running target the expected single start is the test's own trigger, so a
    // count of 2 would mean that the linker had started it again.
    const Case cases[] = {
        {"0 starts an idle target", 0, false, true, false, 1, true, true, true},
        {"0 ignores a disabled target", 0, false, false, false, 0, false, false, true},
        {"0 not while running leaves it", 0, true, true, true, 1, true, true, true},
        {"0 not while running starts an idle one", 0, false, true, true, 1, true, true, true},
        {"1 interrupts", 1, true, true, false, 1, false, true, false},
        {"3 enables", 3, false, false, false, 0, false, true, true},
        {"4 disables a running target, which keeps running", 4, true, true, false, 1, true, false,
         true},
        {"5 does nothing", 5, true, true, false, 1, true, true, true},
        {"unknown message does nothing", 42, true, true, false, 1, true, true, true},
    };
    std::uint32_t id = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_log.clear();
        // Every case uses two ids, one for the target and the next for its linker, so no case
        // meets the actions of an earlier one.
        const std::uint32_t targetId = id++;
        TimedAction* target = timed(targetId, "T", kNone, 0.0f, 10.0f);
        if (c.running)
            target->trigger();
        target->setEnabled(c.enabled);
        auto* l = linker(
            id++,
            {{401, fileId(targetId)}, {402, num(c.message)}, {409, boolean(c.notWhileRunning)}});
        EXPECT_EQ(l->getActionType(), VLSAction::kActionTypeLinker);
        l->trigger();
        frames(2);
        EXPECT_EQ(countOf("start T"), c.starts);
        EXPECT_EQ(target->isRunning(), c.runningAfter);
        EXPECT_EQ(target->isEnabled(), c.enabledAfter);
        EXPECT_EQ(target->getSendingLinker() == l, c.markedAfter);
        // The target runs for 10 s and all targets log under the name "T", so one left running
        // could write its stop into the log of a later case.
        target->interrupt();
    }
}

// The target needs 0.5 s and the pause lasts 1 s, so it is still running after the pause only if
// its time stood still.
TEST_F(LinkerTest, PauseHoldsTheTargetUntilResume) {
    TimedAction* target = timed(kTarget, "T", kNone, 0.0f, 0.5f);
    auto* pause = linker(6, {{401, fileId(kTarget)}, {402, num(6)}});
    auto* resume = linker(7, {{401, fileId(kTarget)}, {402, num(7)}});
    target->trigger();
    // Lets the target get going on the engine before the pause reaches it.
    frames(2);
    pause->trigger();
    seconds(1.0f);
    EXPECT_TRUE(target->isRunning());
    resume->trigger();
    // The remaining part of the 0.5 s fits into this second, after which the target has stopped
    // exactly once.
    seconds(1.0f);
    EXPECT_FALSE(target->isRunning());
    EXPECT_EQ(countOf("stop T"), 1);
}

// Watches the group through its member M: a restart shows up as one more stop and one more start
// of M, while a trigger that is held back leaves both counts alone.
TEST_F(LinkerTest, NotWhileRunningKeepsARunningGroupWhereAPlainTriggerRestartsIt) {
    timed(6, "M", 5, 0.0f, 1.0f);
    VLSActionGroup* g = group(5, "G", "7", 1.0f);
    auto* keep = linker(8, {{401, fileId(5)}, {409, boolean(true)}});
    auto* restart = linker(9, {{401, fileId(5)}});
    restart->trigger();
    frames(2);
    ASSERT_TRUE(g->isRunning());
    EXPECT_EQ(countOf("start M"), 1);
    keep->trigger();
    frames(2);
    EXPECT_EQ(countOf("start M"), 1);
    EXPECT_EQ(countOf("stop M"), 0);
    // The same running group, now without code 409: M is stopped once and started a second time.
    restart->trigger();
    frames(2);
    EXPECT_EQ(countOf("stop M"), 1);
    EXPECT_EQ(countOf("start M"), 2);
}

// Message 3 has to reach a target that is disabled, as nothing could switch it on again otherwise.
// Both linkers point at the same call, so the second firing differs from the first only by the
// message sent in between.
TEST_F(LinkerTest, ADisabledTargetIgnoresTriggersUntilAnotherLinkerEnablesIt) {
    call(kTarget, "T", kNone, 0.0f)->setEnabled(false);
    auto* fire = linker(6, {{401, fileId(kTarget)}});
    auto* enable = linker(7, {{401, fileId(kTarget)}, {402, num(3)}});
    EXPECT_EQ(firePattern(fire, 1), ".");
    enable->trigger();
    EXPECT_EQ(firePattern(fire, 1), "x");
}

TEST_F(LinkerTest, InterruptAllStopsEveryGroupOfTheSymbolEvenWithoutATarget) {
    timed(6, "M", 5, 0.0f, 10.0f);
    VLSActionGroup* g = group(5, "G", "7", 10.0f);
    g->trigger();
    frames(2);
    ASSERT_TRUE(g->isRunning());
    // No 401: the target is missing, which only message 2 does not need.
    auto* stopAll = linker(8, {{402, num(2)}});
    // Message 1 needs a target and so does nothing here. It is fired first, while the group still
    // runs, to show that the stop below comes from message 2 alone.
    auto* noTarget = linker(9, {{402, num(1)}});
    EXPECT_EQ(stopAll->getTargetAction(), nullptr);
    noTarget->trigger();
    EXPECT_TRUE(g->isRunning());
    stopAll->trigger();
    EXPECT_FALSE(g->isRunning());
    // Stopping the group also stops its member, which would otherwise run for 10 s.
    EXPECT_EQ(countOf("stop M"), 1);
}

// Code 204 disables the linker and 207 lists the names it listens to. A direct trigger is refused,
// while the notification gets through and then meets the same run condition as any other firing.
TEST_F(LinkerTest, AnObservedNotificationRunsADisabledLinker) {
    call(kTarget, "T", kNone, 0.0f);
    auto* l = linker(6, {{401, fileId(kTarget)}, {204, boolean(false)}, {207, arr({str("go")})}});
    l->trigger();
    EXPECT_EQ(countOf("call T"), 0);
    m_manager->notifyMessage("go");
    EXPECT_EQ(countOf("call T"), 1);
    // The condition still decides: a counter that skips this call.
    l->setCondition(VLSLinkerAction::kConditionCounterNotMultiple);
    // The counter starts at 0, which is a multiple of 2, so a linker that wants non-multiples
    // skips this notification and the count stays at 1.
    l->setModulus(2);
    l->setCounter(0);
    m_manager->notifyMessage("go");
    EXPECT_EQ(countOf("call T"), 1);
}

// The linker counts as running during its 0.5 s delay. At 0.25 s nothing has been sent; at 0.75 s
// the call has been made and the linker has stopped.
TEST_F(LinkerTest, ADelayedLinkerSendsAfterItsDelayAndRunsMeanwhile) {
    call(kTarget, "T", kNone, 0.0f);
    auto* l = linker(6, {{401, fileId(kTarget)}, {301, real(0.5)}});
    l->trigger();
    EXPECT_TRUE(l->isRunning());
    seconds(0.25f);
    EXPECT_EQ(countOf("call T"), 0);
    seconds(0.5f);
    EXPECT_EQ(countOf("call T"), 1);
    EXPECT_FALSE(l->isRunning());
}

// Three linkers share one draw per round. The first to ask makes the group draw and the others are
// answered from that same draw, so whoever fires them must ask each one once per round.
class ExclusiveGroupTest : public LinkerTest {
protected:
    // Group at id 9 of linkers 6, 7, 8 with these probabilities, each calling its own target
    // ("call A" at 10, "call B" at 11, "call C" at 12).
    void build(float a, float b, float c) {
        // The link goes both ways: each linker names the group under 407, and the group lists its
        // linkers under 201. The order of that list decides the order of the weights.
        call(10, "A", kNone, 0.0f);
        call(11, "B", kNone, 0.0f);
        call(12, "C", kNone, 0.0f);
        const float p[] = {a, b, c};
        for (std::uint32_t i = 0; i < 3; ++i)
            m_linkers[i] = linker(
                6 + i, {{401, fileId(10 + i)}, {403, num(1)}, {406, real(p[i])}, {407, fileId(9)}});
        m_group = place(new VLSExclusiveLinkersGroup(nullptr), 9, dict({{201, str("7,8,9")}}));
    }
    // Asks the three linkers in turn; the names of the targets called.
    std::string round() {
        // The counts taken before the round make the answer cover this round only. One letter
        // means one winner, an empty string none, and several letters would mean that the group
        // let more than one linker through.
        const int before[] = {countOf("call A"), countOf("call B"), countOf("call C")};
        for (VLSLinkerAction* l : m_linkers)
            l->trigger();
        std::string called;
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            if (countOf(std::string("call ") + names[i]) > before[i])
                called += names[i];
        }
        return called;
    }
    // Empty until build has run, so a test has to call build before it asks for a round.
    VLSLinkerAction* m_linkers[3] = {};
    VLSExclusiveLinkersGroup* m_group = nullptr;
};

// Each weight is the sum so far and the upper, excluded end of a linker's range: 20, then 20 + 30
// = 50, then 50 + 50 = 100. The draws 0 to 19 belong to A, 20 to 49 to B and 50 to 99 to C.
TEST_F(ExclusiveGroupTest, WeightsAccumulateTruncatedPercentages) {
    build(0.2f, 0.3f, 0.5f);
    EXPECT_EQ(m_linkers[0]->getExclusiveGroup(), m_group);
    EXPECT_EQ(m_group->getWeights(), (std::vector<std::int32_t>{20, 50, 100}));
}

TEST_F(ExclusiveGroupTest, EachRoundRunsExactlyTheLinkerTheDrawChose) {
    build(0.2f, 0.3f, 0.5f);
    // A first draw of 20: the second linker's range begins there.
    engine::Random48::shared().srand48(seedWithFirstPercent(20));
    // A draw of 20 is no longer below A's weight of 20 but is below B's 50.
    EXPECT_EQ(round(), "B");

    // All three linkers have asked since the last draw, so the next ask starts a new one. From
    // here on every round uses one number, in step with the replica.
    engine::Random48::shared().srand48(777);
    engine::Random48 replica;
    replica.srand48(777);
    int wins[3] = {};
    for (int i = 0; i < 60; ++i) {
        const long r = replica.lrand48() % 100;
        const char* expected = r < 20 ? "A" : r < 50 ? "B" : "C";
        ASSERT_EQ(round(), expected) << "round " << i;
        ++wins[r < 20 ? 0 : r < 50 ? 1 : 2];
    }
    // Each linker has to win at least once in the 60 rounds, or part of the ranges would have gone
    // untested.
    for (int w : wins)
        EXPECT_GT(w, 0);
}

// A linker that asks again cannot be given the old answer, as it would then win or lose for good.
// Each of the 30 asks therefore takes one number, and A wins with a draw below 50.
TEST_F(ExclusiveGroupTest, ALinkerAskingTwiceMakesANewDraw) {
    build(0.5f, 0.5f, 0.0f);
    engine::Random48::shared().srand48(99);
    engine::Random48 replica;
    replica.srand48(99);
    // Only the first linker asks: every ask is its second since the last draw.
    std::string got, expected;
    for (int i = 0; i < 30; ++i) {
        const int before = countOf("call A");
        m_linkers[0]->trigger();
        got += countOf("call A") > before ? "x" : ".";
        expected += replica.lrand48() % 100 < 50 ? "x" : ".";
    }
    EXPECT_EQ(got, expected);
}

// Percentages are cut off, not rounded: 0.004 gives 0.4 and so a weight of 0. No draw is below a
// weight of 0, so no linker wins.
TEST_F(ExclusiveGroupTest, AGroupWithoutWeightRunsNothing) {
    build(0.0f, 0.004f, 0.0f);
    EXPECT_EQ(m_group->getWeights(), (std::vector<std::int32_t>{0, 0, 0}));
    EXPECT_EQ(round(), "");
    // The second round makes the group draw again, and that draw must find no winner either.
    EXPECT_EQ(round(), "");
}

// Both symbols hold a target and a group under the same ids, so a linker that looked in its own
// symbol would still find something and be caught by the log or by the wrong group stopping.
TEST_F(LinkerTest, ASymbolLinkerReachesIntoTheSymbolItsSpriteShows) {
    VLSSymbol* inner = extraSymbol(false);
    // The same ids in both symbols: an action at kTarget and a group at 7 with its member at 6.
    TimedAction* outerTarget = timed(kTarget, "outer T", kNone, 0.0f, 10.0f);
    place(new TimedAction(&m_log), kTarget, dict({{100, str("inner T")}, {206, real(10.0)}}),
          inner);
    timed(6, "outer M", 7, 0.0f, 10.0f);
    VLSActionGroup* outerGroup = group(7, "OG", "7", 10.0f);
    place(new TimedAction(&m_log), 6,
          dict({{100, str("inner M")}, {202, fileId(7)}, {206, real(10.0)}}), inner);
    // This group is made through the manager by its class code, because it belongs into the inner
    // symbol. It gets its index and its slot first; only then is the test's own reference
    // released, and the group is fetched again from the symbol that now holds it.
    VLSResource* made = m_manager->newResourceWithProperties(
        dict({{1, num(2002)}, {100, str("IG")}, {206, real(10.0)}, {301, str("7")}}), inner, false);
    made->setIndex(7);
    inner->replaceRuntimeResource(7, made);
    made->release();
    auto* innerGroup = dynamic_cast<VLSActionGroup*>(inner->getResource(7));
    ASSERT_NE(innerGroup, nullptr);

    // The sprite stands in the outer symbol, where the linkers live. They find it through 501 and
    // then look up 401 in the symbol it shows.
    place(new ShowingSprite(inner), 12, dict({}));
    auto* fire = linker<VLSSymbolLinkerAction>(13, {{401, fileId(kTarget)}, {501, fileId(12)}});
    auto* stopAll = linker<VLSSymbolLinkerAction>(14, {{402, num(2)}, {501, fileId(12)}});
    // Without a sprite id a symbol linker has no symbol to act on. It must not fall back to its
    // own, not even for message 2, which needs no target action.
    auto* noSprite = linker<VLSSymbolLinkerAction>(15, {{401, fileId(kTarget)}});
    auto* noSpriteStop = linker<VLSSymbolLinkerAction>(16, {{402, num(2)}});
    EXPECT_EQ(fire->getClassName(), "VLSSymbolLinkerAction");
    EXPECT_EQ(fire->getTargetSpriteId(), 12u);

    fire->trigger();
    frames(1);
    EXPECT_EQ(countOf("start inner T"), 1);
    EXPECT_FALSE(outerTarget->isRunning());

    // Both groups have to run at this point, so that the checks below can tell which symbol a
    // message reached.
    innerGroup->trigger();
    outerGroup->trigger();
    frames(2);
    ASSERT_TRUE(innerGroup->isRunning() && outerGroup->isRunning());
    // Fired before the working linker, while there are still two running groups that a wrong
    // look-up could stop.
    noSprite->trigger();
    noSpriteStop->trigger();
    EXPECT_EQ(countOf("start outer T"), 0);
    EXPECT_TRUE(innerGroup->isRunning() && outerGroup->isRunning());
    stopAll->trigger();
    EXPECT_FALSE(innerGroup->isRunning());
    EXPECT_TRUE(outerGroup->isRunning());
    // The inner actions last 10 s, far longer than this test, so they are ended here and not left
    // running when it returns.
    inner->interruptAllActions(nullptr);
}

// The call lives in the manager and not in a symbol. The linker calls it directly: it is never
// started, it gets no sending linker, and code 409 has no effect on it.
TEST_F(LinkerTest, AGlobalLinkerCallsAProjectLevelActionWithoutStartingIt) {
    auto* projectCall = new LoggingCall(&m_log);
    projectCall->setName("P");
    projectCall->setResourceManager(m_manager);
    projectCall->setGlobal(true);
    // The manager picks the id, so the test has to read it back before it can fill the symbol's
    // slot of the same number.
    const std::uint32_t projectId = m_manager->addRuntimeResource(projectCall);
    ASSERT_NE(projectId, kNone);
    // The symbol's own slot with that id holds a different call: the look-up must not use it.
    call(projectId, "local", kNone, 0.0f);

    auto* l = linker<VLSGlobalLinkerAction>(20, {{401, fileId(projectId)}, {409, boolean(true)}});
    EXPECT_EQ(l->getClassName(), "VLSGlobalLinkerAction");
    EXPECT_EQ(l->getTargetAction(), projectCall);
    // Running or not, not while running is ignored and nothing is started.
    projectCall->setRunning(true);
    l->trigger();
    EXPECT_EQ(countOf("call P"), 1);
    EXPECT_EQ(countOf("call local"), 0);
    EXPECT_EQ(projectCall->getSendingLinker(), nullptr);
    projectCall->setRunning(false);

    // Being disabled still counts, unlike running: the call is skipped until message 3 has enabled
    // it, and the count then goes from 1 to 2.
    projectCall->setEnabled(false);
    l->trigger();
    EXPECT_EQ(countOf("call P"), 1);
    auto* enable = linker<VLSGlobalLinkerAction>(21, {{401, fileId(projectId)}, {402, num(3)}});
    enable->trigger();
    EXPECT_TRUE(projectCall->isEnabled());
    EXPECT_EQ(projectCall->getSendingLinker(), nullptr);
    l->trigger();
    EXPECT_EQ(countOf("call P"), 2);
}

// Ids come back one lower than they are written, and a missing 401 reads as no id at all.
TEST_F(LinkerTest, PropertiesOfTheFileFormAreRead) {
    auto* l = linker(6, {{401, fileId(9)},
                         {402, num(6)},
                         {403, num(1)},
                         {406, real(0.25)},
                         {407, fileId(11)},
                         {409, boolean(true)},
                         {301, real(0.5)}});
    EXPECT_EQ(l->getTargetActionId(), 9u);
    EXPECT_EQ(l->getMessage(), 6);
    EXPECT_EQ(l->getCondition(), 1);
    EXPECT_FLOAT_EQ(l->getProbability(), 0.25f);
    EXPECT_EQ(l->getExclusiveGroupId(), 11u);
    EXPECT_TRUE(l->isNotWhileRunning());
    EXPECT_FLOAT_EQ(l->getCallDelay(), 0.5f);
    // Counter and expression codes need linkers of their own, because a linker reads only the
    // codes that belong to its condition. The counter may start below zero.
    auto* counter = linker(7, {{403, num(3)}, {405, num(4)}, {404, num(-2)}});
    EXPECT_EQ(counter->getModulus(), 4);
    EXPECT_EQ(counter->getCounter(), -2);
    EXPECT_EQ(counter->getTargetActionId(), kNone);
    auto* expression = linker(8, {{403, num(4)}, {408, fileId(3)}});
    EXPECT_EQ(expression->getExpressionNodeId(), 3u);
}

} // namespace
