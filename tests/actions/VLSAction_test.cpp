// The action base and instant calls: properties, the engine action built once from its parts,
// target look-up, the start and stop of instant calls with and without a delay, and answering
// notifications (which registry, page changes, disabled calls, restarting groups, leaving the
// lists when destroyed).

#include "engine/actions/MoveActions.h"
#include "engine/scene/Node.h"
#include "engine/system/Log.h"
#include "tests/actions/TimelineTestSupport.h"
#include "vorlen/actions/VLSCCSequence.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/graphics/VLSGraphicGroup.h"

#include <cmath>

namespace {

using namespace timeline_test;

// The tests build actions either straight from dictionaries of numeric property codes or through
// the fixture's helpers, then trigger them, step frames and read back state. Timed and instant
// actions of the fixture write lines such as "start m", "stop a" and "call c", and countOf counts
// them, so a test that reuses a name in a loop clears m_log first. Actions made here with new are
// released by the test itself, while those from timed, call and group are not.
class ActionTest : public TimelineTest {};

TEST_F(ActionTest, PropertiesAreReadAndMissingOrMistypedOnesKeepTheDefaults) {
    // Ids in the file are one higher than the indexes kept in memory, so 3 under code 201 reads
    // back as 2 and 8 under code 202 as 7. Code 205 is the start and 206 the duration, which makes
    // the end time 1.25 + 2.5 = 3.75.
    auto* full = new VLSAction(dict({{201, num(3)},
                                     {202, num(8)},
                                     {204, boolean(false)},
                                     {205, real(1.25)},
                                     {206, real(2.5)},
                                     {207, arr({str("a"), str("b"), str("a")})}}));
    EXPECT_EQ(full->getTargetGraphicId(), 2u);
    EXPECT_EQ(full->getActionGroupId(), 7u);
    EXPECT_FALSE(full->isEnabled());
    EXPECT_FLOAT_EQ(full->getStartTime(), 1.25f);
    EXPECT_FLOAT_EQ(full->getEndTime(), 3.75f);
    // A message listed twice is observed once.
    ASSERT_NE(full->getObservations(false), nullptr);
    EXPECT_EQ(*full->getObservations(false), (std::vector<std::string>{"a", "b"}));
    full->release();

    // File ids 0 mean none; strings where numbers belong are ignored.
    auto* sparse = new VLSAction(dict({{201, num(0)}, {204, str("false")}, {205, str("2")}}));
    EXPECT_EQ(sparse->getTargetGraphicId(), VLSResource::kNoIndex);
    EXPECT_EQ(sparse->getActionGroupId(), VLSResource::kNoIndex);
    EXPECT_TRUE(sparse->isEnabled());
    EXPECT_FLOAT_EQ(sparse->getStartTime(), 0.0f);
    EXPECT_FLOAT_EQ(sparse->getDuration(), 0.0f);
    // Passing false only looks and gives null when nothing is observed, while true creates the
    // list. The look has to come first, because the next line makes the list exist.
    EXPECT_EQ(sparse->getObservations(false), nullptr);
    EXPECT_NE(sparse->getObservations(true), nullptr);
    EXPECT_EQ(sparse->getActionType(), VLSAction::kActionTypePlain);
    EXPECT_EQ(sparse->getClassName(), "VLSAction");
    sparse->release();

    // The class name stays "VLSAction" for an instant call, so the name cannot be used to tell the
    // two types apart.
    auto* call = new VLSInstantCallAction(dict({{301, real(0.75)}, {302, boolean(true)}}));
    EXPECT_FLOAT_EQ(call->getCallDelay(), 0.75f);
    EXPECT_TRUE(call->isFrequent());
    EXPECT_EQ(call->getClassName(), "VLSAction");
    call->release();
}

// The longest duration and latest start time are kept; the next larger value is cut to them with
// one log line naming the property.
TEST_F(ActionTest, DurationAndStartTimeAtTheirLimitAreKeptAndBeyondItCut) {
    // Without a sink the expected messages are not printed, but they are still collected for
    // Log::lines(). The loop holds no ASSERT that could return early, so the sink is set back to
    // stderr at the end.
    engine::Log::setSink(nullptr);
    const float limit = kVLSActionDurationMax;
    // The smallest float above the limit. Near 86400, the figure in the log line, floats lie 1/128
    // apart, so this is about 86400.0078 and shows that the cut starts right after the limit.
    const float beyond = std::nextafter(limit, INFINITY);
    const struct {
        std::uint32_t code;
        float value;
        bool cut;
    } cases[] = {
        {205, limit, false}, {205, beyond, true}, {206, limit, false}, {206, beyond, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " = " + std::to_string(c.value));
        // Lines left by the previous case would otherwise count as a message of this one.
        engine::Log::clear();
        auto* action = new VLSAction(dict({{c.code, real(c.value)}}));
        // Compared exactly, since a value that is cut becomes the limit itself and not something
        // close to it.
        EXPECT_EQ(c.code == 205 ? action->getStartTime() : action->getDuration(), limit);
        bool logged = false;
        for (const std::string& line : engine::Log::lines())
            logged |= line.find("(code " + std::to_string(c.code) + ") is beyond 86400 s") !=
                      std::string::npos;
        EXPECT_EQ(logged, c.cut);
        action->release();
    }
    engine::Log::setSink(stderr);
}

// An action whose mid and post parts can each be switched off.
class PartsAction : public VLSAction {
public:
    PartsAction(bool mid, bool post) : VLSAction(nullptr), m_mid(mid), m_post(post) {}
    // Records its arguments for the test. Returning null is how a part is left out, and the half
    // second of the move is the duration expected when the mid part is present.
    engine::FiniteTimeAction* makeMidCCAction(bool universal, float scale) override {
        universalSeen = universal;
        scaleSeen = scale;
        return m_mid ? engine::MoveBy::create(0.5f, engine::Vec2(10.0f, 0.0f)) : nullptr;
    }
    engine::FiniteTimeAction* makePostCCAction() override {
        return m_post ? VLSAction::makePostCCAction() : nullptr;
    }
    // Both start values differ from what the test expects (false and 0.5), so its checks fail if
    // makeMidCCAction is not called.
    bool universalSeen = true;
    float scaleSeen = 0.0f;

private:
    bool m_mid;
    bool m_post;
};

TEST_F(ActionTest, TheEngineActionIsBuiltOnceFromItsMidAndPostParts) {
    struct Case {
        bool mid, post;
        float duration;
        bool sequence;
    };
    const Case cases[] = {
        {true, true, 0.5f, true},
        {true, false, 0.5f, false},
        {false, true, 0.0f, false},
        {false, false, kVLSActionMinimalDuration, false},
    };
    // The mid part receives the inverse of this factor: 1 / 2 = 0.5.
    engine::Director::shared().setContentScaleFactor(2.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mid " << c.mid << " post " << c.post);
        auto* action = new PartsAction(c.mid, c.post);
        engine::FiniteTimeAction* built = action->getCCAction();
        ASSERT_NE(built, nullptr);
        EXPECT_FALSE(action->universalSeen);
        EXPECT_FLOAT_EQ(action->scaleSeen, 0.5f);
        EXPECT_FLOAT_EQ(built->getDuration(), c.duration);
        EXPECT_EQ(dynamic_cast<VLSCCSequence*>(built) != nullptr, c.sequence);
        EXPECT_EQ(action->getMidCCAction() != nullptr, c.mid);
        if (!c.mid && !c.post) {
            EXPECT_NE(dynamic_cast<engine::MoveBy*>(built), nullptr);
        }
        // Cached: the same object on every later use, kept alive past the release pools.
        engine::ReleasePool::current().drain();
        EXPECT_EQ(action->getCCAction(), built);
        action->preloadData();
        // getCachedCCAction only reports the cached object and does not build one, which is why it
        // can show below that clearing emptied the cache.
        EXPECT_EQ(action->getCachedCCAction(), built);
        action->clearCachedData();
        EXPECT_EQ(action->getCachedCCAction(), nullptr);
        action->release();
    }
}

TEST_F(ActionTest, ResettingARunningActionInterruptsItAndBuildsAnew) {
    TimedAction* a = timed(5, "a", kNone, 0.0f, 1.0f);
    a->trigger();
    frames(2);
    ASSERT_TRUE(a->isRunning());
    engine::FiniteTimeAction* first = a->getCachedCCAction();
    // Keeps the old engine action alive, so the rebuilt one cannot be given the same address and
    // make the comparison meaningless.
    first->retain();
    engine::FiniteTimeAction* rebuilt = a->resetCCAction();
    EXPECT_FALSE(a->isRunning());
    EXPECT_EQ(countOf("stop a"), 1);
    EXPECT_NE(rebuilt, first);
    // The old action has left the node and the rebuilt one is not started: a reset leaves the
    // action stopped.
    EXPECT_EQ(m_symbol->getNode()->getNumberOfRunningActions(), 0u);
    first->release();
}

TEST_F(ActionTest, TheTargetIsTheContainerSymbolOrTheGraphicWithTheId) {
    auto* graphic = place(new VLSGraphicGroup(nullptr), 9, dict({{100, str("button")}}));
    graphic->getNode();
    TimedAction* onSymbol = timed(5, "on symbol", kNone, 0.0f, 1.0f);
    TimedAction* onGraphic = timed(6, "on graphic", kNone, 0.0f, 1.0f);
    TimedAction* onNothing = timed(7, "on nothing", kNone, 0.0f, 1.0f);
    // 9 is the index where the group was placed; nothing is placed at 20, so that look-up gives
    // null.
    onGraphic->setTargetGraphicId(9);
    onNothing->setTargetGraphicId(20);
    EXPECT_EQ(onSymbol->getTargetGraphic(), m_symbol);
    EXPECT_EQ(onGraphic->getTargetGraphic(), graphic);
    EXPECT_EQ(onNothing->getTargetGraphic(), nullptr);
    EXPECT_EQ(onSymbol->getActionGroup(), nullptr);

    onGraphic->trigger();
    EXPECT_EQ(graphic->getNode()->getNumberOfRunningActions(), 1u);
    // A graphic records its running action by type, and the entry is gone again once the action
    // has stopped.
    EXPECT_EQ(graphic->getRunningActionForType(VLSAction::kActionTypeMove), onGraphic);
    // Without a target the action is marked running but nothing runs, so it never stops itself.
    onNothing->trigger();
    // Twice the duration of the actions, long enough for the one with a target to finish.
    seconds(2.0f);
    EXPECT_TRUE(onNothing->isRunning());
    EXPECT_FALSE(onGraphic->isRunning());
    EXPECT_EQ(graphic->getRunningActionForType(VLSAction::kActionTypeMove), nullptr);
    onNothing->interrupt();
    EXPECT_FALSE(onNothing->isRunning());
}

TEST_F(ActionTest, InstantCallsCallAtOnceOrAfterAnUnpausedDelayThenStop) {
    struct Case {
        float delay;
        // Frames after the trigger until the call (-1: inside the trigger).
        int callFrame;
    };
    // A delay below the minimal one, such as 0.0009, counts as no delay and the call happens
    // inside trigger. At the minimal delay the call comes in frame 2, not in the first frame.
    const Case cases[] = {{0.0f, -1}, {0.0009f, -1}, {kVLSInstantCallMinimalDelay, 2}, {0.5f, 33}};
    // A fresh index for each case, so one case does not replace the action of another.
    std::uint32_t id = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        m_log.clear();
        LoggingCall* action = call(id++, "c", kNone, 0.0f, c.delay);
        action->trigger();
        if (c.callFrame < 0) {
            EXPECT_EQ(countOf("call c"), 1);
            EXPECT_FALSE(action->isRunning());
            EXPECT_EQ(action->getCachedCCAction(), nullptr) << "an engine action was built";
            continue;
        }
        EXPECT_EQ(countOf("call c"), 0);
        EXPECT_TRUE(action->isRunning());
        // The wait of an instant call is a plain engine delay: pausing does not hold it.
        action->pause();
        // Stepping to one frame before the call and then a single frame more pins the exact frame:
        // for 33, 32 frames stay silent and the next one calls.
        frames(c.callFrame - 1);
        EXPECT_EQ(countOf("call c"), 0);
        frames(1);
        EXPECT_EQ(countOf("call c"), 1);
        EXPECT_FALSE(action->isRunning());
    }
}

TEST_F(ActionTest, AFrequentCallJoinsItsSymbolAndLeavesItWhenDestroyed) {
    auto* frequent = new LoggingCall(&m_log);
    // The symbol is set before the properties are read, because reading code 302 is what enters
    // the action in the symbol's list.
    frequent->setParentSymbol(m_symbol);
    frequent->initWithProperties(dict({{302, boolean(true)}}));
    ASSERT_NE(m_symbol->getFrequentCallActions(), nullptr);
    EXPECT_EQ(m_symbol->getFrequentCallActions()->size(), 1u);
    // This release destroys the action, so the symbol's list holds no reference of its own and
    // depends on the action to take itself out. The list stays afterwards, empty.
    frequent->release();
    EXPECT_TRUE(m_symbol->getFrequentCallActions()->empty());
}

struct RegistryCase {
    const char* name;
    bool global;
    bool sharedSymbol;
    bool heardAfterPageChange;
};

TEST_F(ActionTest, ObservedMessagesOutliveAPageChangeOnlyForProjectAndSharedActions) {
    const RegistryCase cases[] = {
        {"page action", false, false, false},
        {"project action", true, false, true},
        {"action of a shared symbol", false, true, true},
    };
    for (const RegistryCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.clear();
        auto* action = new LoggingCall(&m_log);
        // The manager, the global flag and the parent symbol come before initWithProperties, which
        // registers the action for the messages of code 207; they decide which registry it enters.
        action->setResourceManager(m_manager);
        action->setGlobal(c.global);
        if (!c.global)
            action->setParentSymbol(c.sharedSymbol ? extraSymbol(true) : m_symbol);
        action->setName("c");
        action->initWithProperties(dict({{207, arr({str("ping")})}}));

        m_manager->notifyMessage("ping");
        m_manager->notifyMessage("pong");
        EXPECT_EQ(countOf("call c"), 1);
        m_manager->willChangePage();
        m_manager->notifyMessage("ping");
        // One call came from the first "ping" and none from "pong", which is not observed. A
        // second call is added only if the registration survived the page change.
        EXPECT_EQ(countOf("call c"), c.heardAfterPageChange ? 2 : 1);
        action->release();
        // A destroyed action has left the lists: posting again reaches nothing.
        m_manager->notifyMessage("ping");
        EXPECT_EQ(countOf("call c"), c.heardAfterPageChange ? 2 : 1);
        // Both registries are searched, with false so that the look-up does not create a list. A
        // list may be missing or still contain slots, but those slots must be null.
        for (auto* list : {m_manager->getNotificationObserversForMessage("ping", false),
                           m_manager->getInternalNotificationObserversForMessage("ping", false)}) {
            if (list) {
                for (VLSNotificationObserver* observer : *list)
                    EXPECT_EQ(observer, nullptr);
            }
        }
    }
}

TEST_F(ActionTest, ANotificationCallsADisabledInstantCallAndRestartsARunningGroup) {
    LoggingCall* c = call(5, "c", kNone, 0.0f);
    c->setEnabled(false);
    // The observation and the registry entry are both added by hand, since this action was not
    // initialised with code 207.
    c->getObservations(true)->push_back("go");
    m_manager->addInternalNotificationObserver(c, "go");

    TimedAction* member = timed(7, "m", 6, 0.0f, 2.0f);
    // The group names its member by file id, one above the index: "8" stands for the action at 7.
    VLSActionGroup* g = group(6, "g", "8", 0.0f);
    g->getObservations(true)->push_back("go");
    m_manager->addInternalNotificationObserver(g, "go");

    g->trigger();
    frames(4);
    ASSERT_TRUE(member->isRunning());
    m_manager->notifyMessage("go");
    EXPECT_EQ(countOf("call c"), 1) << "a disabled call ignored its notification";
    EXPECT_FALSE(c->isRunning());
    // The running group was interrupted (its member with it) and started again.
    EXPECT_EQ(countOf("stop m"), 1);
    EXPECT_TRUE(g->isRunning());
    // The group is running again as soon as the message is posted, but its member starts only when
    // a frame is stepped.
    frames(1);
    EXPECT_EQ(countOf("start m"), 2) << logText();

    // A disabled action other than an instant call does not answer.
    g->interrupt();
    g->setEnabled(false);
    m_manager->notifyMessage("go");
    EXPECT_FALSE(g->isRunning());
    // The second call shows that the message was delivered, so the group stayed stopped because it
    // is disabled and not because nothing was posted.
    EXPECT_EQ(countOf("call c"), 2);
}

} // namespace
