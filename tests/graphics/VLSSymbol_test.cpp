/*
 * Builds symbols from dictionaries keyed by number, or from project files, and checks how a symbol
 * keeps its resources, node tree, running actions, prologue, ticker and sound effects. A typical
 * test makes the symbol, puts it on stage, triggers actions by object or tag, and then moves time
 * on by hand with frame and frames, because durations, delays and finish notices only progress
 * with frames. The helper actions and the probe node stand in for real ones so that calls and
 * drawing state can be counted. Staged symbols share one engine director, so loops that stage a
 * fresh symbol per round purge the director before the next one.
 */
#include "engine/render/GlShim.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/system/Log.h"
#include "tests/graphics/SymbolTestSupport.h"
#include "tests/graphics/TouchTestSupport.h"
#include "tests/support/ScratchFolder.h"
#include "tools/vltf/VltfBuild.h"
#include "vorlen/actions/VLSActionGroup.h"
#include "vorlen/actions/VLSCCMoveTo.h"
#include "vorlen/actions/VLSInstantCallAction.h"
#include "vorlen/actions/VLSSymbolControlAction.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/graphics/VLSCCSymbolLayer.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/graphics/VLSSymbolSprite.h"
#include "vorlen/graphics/VLSTransitionSymbol.h"
#include "vorlen/resources/VLSResourceArray.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorlen {
namespace {

using test::actionGroupDict;
using test::groupDict;
using test::id;
using test::memberDict;
using test::num;
using test::real;
using test::str;
using test::symbolDict;

class SymbolTest : public test::SymbolTest {};

// A move of its target to a point, lasting its duration.
class TestMove : public VLSAction {
public:
    // The null goes to the base class in place of a dictionary: target, group and duration come
    // from setters, so a test can fill them in after adding the move to a symbol.
    TestMove(engine::Vec2 to, float duration) : VLSAction(nullptr), m_to(to) {
        setDuration(duration);
    }
    // Reports the move type; the test of two moves on one target depends on both of them being
    // moves.
    unsigned getActionType() const override { return kActionTypeMove; }
    // Both arguments are ignored. The engine action is made from the current duration and an
    // absolute end point, so the target ends at m_to wherever it stood at the start.
    engine::FiniteTimeAction* makeMidCCAction(bool, float) override {
        return VLSCCMoveTo::create(getDuration(), m_to);
    }

private:
    // An end position, not an offset: a target at (100, 0) moved to (0, 100) ends at (0, 100).
    engine::Vec2 m_to;
};

// Counts its calls.
class CountingCall : public VLSInstantCallAction {
public:
    CountingCall() : VLSInstantCallAction(nullptr) {}
    // Replaces the call without passing it on to the base class, so the count is its only effect.
    void actionCall() override { ++calls; }
    int calls = 0;
};

TEST_F(SymbolTest, ResourcesLandAtTheirIdsAndRuntimeResourcesTakeTheFirstFreeSlotFromTheFileCount) {
    struct Case {
        const char* what;
        bool withSlots;
        // The ids expected from addRuntimeResource, in the order of the calls.
        std::vector<std::uint32_t> runtimeIds;
        // The table size once the runtime resources are in: 10 slots plus 2 make 12, the 4 initial
        // slots plus 2 make 6.
        std::size_t size;
    };
    const Case cases[] = {
        // 10 slots: ids 4 and 5 from the file; runtime resources from 10 on, appended.
        {"407 = 10", true, {10, 11}, 12},
        // Without 407 the four initial slots stay: the file's ids 4 and 5 lie beyond them and
        // are dropped (logged); runtime resources start at 4.
        {"407 absent", false, {4, 5}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VLSCodeDictionary* d =
            c.withSlots
                ? symbolDict(1001, {{407, num(10)}, {402, str("")}},
                             {groupDict(4, "four"), groupDict(5, "five")})
                : symbolDict(1001, {{402, str("")}}, {groupDict(4, "four"), groupDict(5, "five")});
        VLSSymbol* symbol = make(d);
        ASSERT_NE(symbol, nullptr);
        // The symbol is itself the resource in slot 0 of its own table, which is why ids for other
        // resources cannot start there.
        EXPECT_EQ(symbol->getResource(0), symbol);
        EXPECT_EQ(symbol->getIndex(), 0u);
        if (c.withSlots) {
            // Id and tag must lead to the same object. The null check that follows is needed
            // because two failed lookups would also compare equal.
            EXPECT_EQ(symbol->getResource(4), symbol->getResourceForTag("four"));
            EXPECT_NE(symbol->getResource(4), nullptr);
            EXPECT_EQ(symbol->getResource(5)->getName(), "five");
        } else {
            // A dropped resource must not stay reachable by its tag either. This has to be checked
            // before the loop below, which puts a runtime resource into slot 4.
            EXPECT_EQ(symbol->getResource(4), nullptr);
            EXPECT_EQ(symbol->getResourceForTag("four"), nullptr);
        }
        // Adding a resource does more than store it: it also gives the resource its index and its
        // parent symbol, so both are compared with the id returned.
        for (std::uint32_t expected : c.runtimeIds) {
            VLSResource* runtime = new VLSResource(nullptr);
            EXPECT_EQ(symbol->addRuntimeResource(runtime), expected);
            EXPECT_EQ(runtime->getIndex(), expected);
            EXPECT_EQ(runtime->getParentSymbol(), symbol);
            EXPECT_EQ(symbol->getResource(expected), runtime);
        }
        EXPECT_EQ(symbol->getResourceCount(), c.size);
        // The count is one past the last valid id, so asking for it must give null and not read
        // beyond the table.
        EXPECT_EQ(symbol->getResource(static_cast<std::uint32_t>(c.size)), nullptr);
    }
}

TEST_F(SymbolTest, RemovedRuntimeSlotIsReusedAndNeitherRemovalNorReplacementTouchesSlotZero) {
    // Six slots are ids 0 to 5 for the file, so the first runtime resource gets 6 even though 4
    // and 5 are empty.
    VLSSymbol* symbol = make(symbolDict(1001, {{407, num(6)}, {402, str("")}}, {}));
    ASSERT_NE(symbol, nullptr);
    VLSResource* a = new VLSResource(nullptr);
    a->setName("a");
    VLSResource* b = new VLSResource(nullptr);
    EXPECT_EQ(symbol->addRuntimeResource(a), 6u);
    // The tag is registered by hand because adding a runtime resource and registering its tag are
    // separate calls. The removal below has to undo both.
    symbol->setResourceForTag(a, "a");
    EXPECT_EQ(symbol->addRuntimeResource(b), 7u);
    symbol->removeRuntimeResource(6);
    // The tag no longer names the released resource.
    EXPECT_EQ(symbol->getResourceForTag("a"), nullptr);
    // Slot 7 is still taken by b, and 6 was emptied by the removal. The new resource must fill the
    // hole at 6 instead of growing the table to 8.
    VLSResource* c = new VLSResource(nullptr);
    EXPECT_EQ(symbol->addRuntimeResource(c), 6u);

    // Unlike the resources given to addRuntimeResource, which the test does not release
    // afterwards, d is released once it has replaced b. From then on it lives by the table's
    // reference, which keeps it usable for the slot 0 calls below.
    VLSResource* d = new VLSResource(nullptr);
    symbol->replaceRuntimeResource(7, d);
    EXPECT_EQ(symbol->getResource(7), d);
    d->release(); // the table holds its own reference

    // Slot 0 is the symbol itself, so removing or replacing it must do nothing; otherwise the
    // symbol would lose its own entry. Adding null takes no slot and answers kNoIndex.
    symbol->removeRuntimeResource(0);
    symbol->replaceRuntimeResource(0, d);
    EXPECT_EQ(symbol->getResource(0), symbol);
    EXPECT_EQ(symbol->addRuntimeResource(nullptr), VLSResource::kNoIndex);
}

// Ids 1 to 3 are answered with control actions although the dictionary lists no resources. The
// action carries the reserved id as its index, and kOperationById leaves the choice of operation
// to that id.
TEST_F(SymbolTest, ReservedIdsGiveOneControlActionEachOnTheSymbolWithTheIdAsIndex) {
    VLSSymbol* symbol = make(symbolDict(1001, {{407, num(5)}, {402, str("")}}, {}));
    ASSERT_NE(symbol, nullptr);
    for (std::uint32_t reserved : {1u, 2u, 3u}) {
        auto* control = dynamic_cast<VLSSymbolControlAction*>(symbol->getResource(reserved));
        ASSERT_NE(control, nullptr) << reserved;
        // A second lookup must return the same object, since callers may hold on to the pointer or
        // have the action running.
        EXPECT_EQ(symbol->getResource(reserved), control) << "made once: " << reserved;
        EXPECT_EQ(control->getIndex(), reserved);
        EXPECT_EQ(control->getParentSymbol(), symbol);
        EXPECT_EQ(control->getOperation(), VLSSymbolControlAction::kOperationById);
        EXPECT_EQ(control->getTargetGraphic(), symbol);
    }
    // A runtime resource never takes a reserved slot.
    EXPECT_EQ(symbol->addRuntimeResource(new VLSResource(nullptr)), 5u);
}

// Of the four resources only id 5 fits. Id 0 belongs to the symbol, id 6 equals the slot count and
// so lies one past the end, and the last dictionary carries a tag but no id.
TEST_F(SymbolTest, ResourcesWithIdsOutsideTheTableOrOnTheSymbolsOwnSlotAreDropped) {
    VLSSymbol* symbol =
        make(symbolDict(1001, {{407, num(6)}, {402, str("")}},
                        {groupDict(0, "onSymbol"), groupDict(6, "beyond"), groupDict(5, "kept"),
                         test::dict({{1, num(1003)}, {100, str("noId")}})}));
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->getResource(0), symbol);
    // Dropping must not grow the table to make room for id 6: the count stays at the 6 from entry
    // 407.
    EXPECT_EQ(symbol->getResourceCount(), 6u);
    EXPECT_NE(symbol->getResourceForTag("kept"), nullptr);
    for (const char* dropped : {"onSymbol", "beyond", "noId"})
        EXPECT_EQ(symbol->getResourceForTag(dropped), nullptr) << dropped;
}

TEST_F(SymbolTest, TheLargestSlotCountIsTakenAndOneMoreKeepsTheDefaultTableWithALine) {
    // The limit is inclusive: kVLSResourceTableMax slots are accepted, and one more is refused as
    // a whole, not cut down to the limit.
    for (const std::size_t slots : {kVLSResourceTableMax, kVLSResourceTableMax + 1}) {
        SCOPED_TRACE(slots);
        // The log is shared by the whole process. Clearing it here makes the line count below
        // belong to this round's symbol alone.
        engine::Log::clear();
        VLSSymbol* symbol =
            make(symbolDict(1001, {{407, num(static_cast<int>(slots))}, {402, str("")}}, {}));
        ASSERT_NE(symbol, nullptr);
        const bool refused = slots > kVLSResourceTableMax;
        EXPECT_EQ(engine::Log::lines().size(), refused ? 1u : 0u);
        if (refused) {
            EXPECT_NE(engine::Log::lines().back().find("resource slots is more than"),
                      std::string::npos);
        }
        // The default table has 4 slots: the symbol at 0 and the reserved ids 1 to 3. A refused
        // count therefore still leaves a working symbol.
        EXPECT_EQ(symbol->getResourceCount(), refused ? 4u : slots);
    }
}

TEST_F(SymbolTest, NodeTreeStacksChildrenByIndexAndResolvesTheClipChild) {
    // Entries of the child list 301 are resource ids plus one, so "5,6,7" names ids 4, 5 and 6.
    // The clip entry 413 is instead a position in that list counted from 0, so 1 means b. The
    // colour string holds three digits per channel: 010 020 030 040 is (10, 20, 30, 40).
    VLSSymbol* symbol = make(symbolDict(1001,
                                        {{407, num(7)},
                                         {402, str("")},
                                         {301, str("5,6,7")},
                                         {401, str("010020030040")},
                                         {413, num(1)}},
                                        {groupDict(4, "a"), groupDict(5, "b"), groupDict(6, "c")}));
    ASSERT_NE(symbol, nullptr);
    // The clip child is found from the resources alone; no node exists yet at this point.
    EXPECT_EQ(symbol->getClipGraphic(), symbol->getResourceForTag("b"));
    // The tree as createNode builds it; initNode then applies each child's stored z-order.
    engine::Node* layer = symbol->createNode();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer, symbol->getLayer());
    EXPECT_EQ(symbol->getLayer()->getSymbol(), symbol);
    EXPECT_EQ(symbol->getLayer()->getColor4B(), engine::Color4B(10, 20, 30, 40));
    // A child's z-order is its position in the list: a gets 0, b gets 1 and c gets 2. This is read
    // before initNode runs, because that call sets z-orders anew.
    int expectedZ = 0;
    for (const char* tag : {"a", "b", "c"}) {
        engine::Node* node = static_cast<VLSGraphic*>(symbol->getResourceForTag(tag))->getNode();
        EXPECT_EQ(node->getParent(), layer) << tag;
        EXPECT_EQ(node->getZOrder(), expectedZ++) << tag;
    }
    // createNode must have stored the layer it returned; if getNode built another one, the
    // children checked above would hang on a layer that is not shown.
    EXPECT_EQ(symbol->getNode(), layer);
    symbol->initNode();
    EXPECT_FALSE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_TRUE(symbol->getLayer()->isTouchEnabled());
}

// Records the scissor state it is drawn under.
class ScissorProbe : public engine::Node {
public:
    // Asks the GL state at the moment of drawing, since the layer sets its scissor before its
    // children draw and takes it back afterwards; after the visit there would be nothing left to
    // see.
    void draw(engine::Renderer*, const engine::Affine&) override {
        enabled.push_back(
            engine::GlShim::shared().isEnabled(engine::GlShim::Capability::ScissorTest));
        boxes.push_back(engine::GlShim::shared().getScissorBox());
    }
    // Filled together with boxes: the entries at one index come from the same draw.
    std::vector<bool> enabled;
    std::vector<engine::ScissorBox> boxes;
};

// The clip graphic is 100 by 40 and centred on (50, 60), so it spans x 0 to 100 and y 40 to 80.
// One point more on each side gives origin (-1, 39) and size 102 by 42.
TEST_F(SymbolTest, LayerDrawsInsideItsClipGraphicGrownByOnePointAndPlainWithoutOne) {
    for (const bool clipped : {true, false}) {
        SCOPED_TRACE(clipped ? "with a clip child" : "without");
        VLSCodeDictionary* clip = groupDict(4, "clip");
        clip->setObjectForKey(str("50,60"), 205);
        clip->setObjectForKey(str("100,40"), 206);
        VLSCodeDictionary* d =
            symbolDict(1001, {{407, num(5)}, {402, str("")}, {301, str("5")}}, {clip});
        // The child is present in both rounds; only entry 413 makes it the clip. Position 0 is a
        // valid choice, so "no clip" has to be told by the entry's absence and not by a zero.
        if (clipped)
            d->setObjectForKey(num(0), 413);
        VLSSymbol* symbol = make(d);
        ASSERT_NE(symbol, nullptr);
        engine::Node* layer = symbol->getNode();
        // The reference from new is given back at the end of the round, after the recordings have
        // been read.
        auto* probe = new ScissorProbe();
        probe->init();
        layer->addChild(probe);
        // Visits the layer directly, without a stage or frames, with the identity transform so
        // that box coordinates equal the layer's own points.
        layer->visit(&engine::Renderer::shared(), engine::Affine::identity());
        ASSERT_EQ(probe->enabled.size(), 1u);
        EXPECT_EQ(probe->enabled[0], clipped);
        if (clipped) {
            const engine::ScissorBox& box = probe->boxes[0];
            EXPECT_EQ(box.x, -1);
            EXPECT_EQ(box.y, 39);
            EXPECT_EQ(box.width, 102);
            EXPECT_EQ(box.height, 42);
        }
        // The clip must be popped and the scissor switched off once the layer is done, or whatever
        // is drawn next would be cut to this box.
        EXPECT_TRUE(VLSGraphic::getClippingStack().empty());
        EXPECT_FALSE(engine::GlShim::shared().isEnabled(engine::GlShim::Capability::ScissorTest));
        probe->release();
    }
}

// Start notices come inside triggerAction, finish notices are queued and delivered by the next
// frame. Code that reacts to a finish can therefore not expect it right after interruptAction.
TEST_F(SymbolTest, TwoObserversOfOneTagHearTheStartAtOnceAndTheFinishOnTheNextFrameInOrder) {
    VLSSymbol* symbol = make(symbolDict(1001, {{407, num(6)}, {402, str("")}},
                                        {actionGroupDict(4, "tag", 10.0), memberDict(5, 4)}));
    ASSERT_NE(symbol, nullptr);
    putOnStage(symbol);
    std::vector<std::string> log;
    test::LoggingObserver first("first", &log);
    test::LoggingObserver second("second", &log);
    symbol->addActionObserver(&first, "tag");
    symbol->addActionObserver(&second, "tag");
    symbol->addActionObserver(&first, "tag"); // no second registration
    auto* group = dynamic_cast<VLSActionGroup*>(symbol->getResourceForTag("tag"));
    ASSERT_NE(group, nullptr);

    symbol->triggerAction(group);
    EXPECT_EQ(log, (std::vector<std::string>{"first started tag", "second started tag"}));
    symbol->interruptAction(group);
    EXPECT_EQ(log.size(), 2u) << "finished notices wait for the next frame";
    frame(1.0f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"first started tag", "second started tag",
                                             "first finished tag", "second finished tag"}));
    // A further frame adds nothing, which shows that the queue was emptied when its notices were
    // delivered.
    frame(1.0f / 60);
    EXPECT_EQ(log.size(), 4u);

    // A removed observer hears nothing more, not even a notice already queued.
    symbol->triggerAction(group);
    // The finish is queued while both observers are registered, and only then is one removed.
    // Delivery must check who is still registered: the single "second finished tag" in the log is
    // the one from the first run.
    symbol->interruptAction(group);
    symbol->removeActionObserver(&second);
    frame(1.0f / 60);
    EXPECT_EQ(log.back(), "first finished tag");
    EXPECT_EQ(std::count(log.begin(), log.end(), "second finished tag"), 1);
}

TEST_F(SymbolTest, InterruptAllActionsKeepsTheExceptedGroupAndStopsEveryOther) {
    VLSSymbol* symbol = make(symbolDict(1001, {{407, num(10)}, {402, str("")}},
                                        {actionGroupDict(4, "g1", 10.0), memberDict(5, 4),
                                         actionGroupDict(6, "g2", 10.0), memberDict(7, 6),
                                         actionGroupDict(8, "g3", 10.0), memberDict(9, 8)}));
    ASSERT_NE(symbol, nullptr);
    putOnStage(symbol);
    std::vector<VLSActionGroup*> groups;
    for (const char* tag : {"g1", "g2", "g3"}) {
        groups.push_back(dynamic_cast<VLSActionGroup*>(symbol->getResourceForTag(tag)));
        ASSERT_NE(groups.back(), nullptr);
        symbol->triggerAction(groups.back());
    }
    // One second passes in all, far less than the 10 seconds of each group, so a group that stops
    // later was stopped by the interrupt and not by its duration.
    frames(2, 0.5f);
    ASSERT_EQ(symbol->getRunningActionGroups(), groups);
    // The argument is the one group to spare; null, as used further down, spares none.
    symbol->interruptAllActions(groups[1]);
    EXPECT_EQ(symbol->getRunningActionGroups(), (std::vector<VLSActionGroup*>{groups[1]}));
    EXPECT_FALSE(groups[0]->isRunning());
    EXPECT_TRUE(groups[1]->isRunning());
    EXPECT_FALSE(groups[2]->isRunning());
    symbol->interruptAllActions(nullptr);
    EXPECT_TRUE(symbol->getRunningActionGroups().empty());
    EXPECT_FALSE(groups[1]->isRunning());
}

// Stopped groups leave holes in the running list that are closed once they outnumber the
// running ones; on both sides of that the list keeps start order, a restarted group goes to
// the back, and a group is listed once however often it is started.
TEST_F(SymbolTest, RunningGroupsKeepStartOrderAsGroupsStopAndRestart) {
    VLSSymbol* symbol = make(symbolDict(1001, {{407, num(14)}, {402, str("")}},
                                        {actionGroupDict(4, "g0", 10.0), memberDict(5, 4),
                                         actionGroupDict(6, "g1", 10.0), memberDict(7, 6),
                                         actionGroupDict(8, "g2", 10.0), memberDict(9, 8),
                                         actionGroupDict(10, "g3", 10.0), memberDict(11, 10),
                                         actionGroupDict(12, "g4", 10.0), memberDict(13, 12)}));
    ASSERT_NE(symbol, nullptr);
    putOnStage(symbol);
    std::vector<VLSActionGroup*> g;
    for (int i = 0; i < 5; ++i) {
        g.push_back(
            dynamic_cast<VLSActionGroup*>(symbol->getResourceForTag("g" + std::to_string(i))));
        ASSERT_NE(g.back(), nullptr);
        symbol->triggerAction(g.back());
    }
    frames(1, 0.25f);
    symbol->interruptAction(g[1]);
    symbol->interruptAction(g[3]); // 2 holes, 3 running: kept
    EXPECT_EQ(symbol->getRunningActionGroups(), (std::vector<VLSActionGroup*>{g[0], g[2], g[4]}));
    symbol->interruptAction(g[0]); // 3 holes, 2 running: closed
    EXPECT_EQ(symbol->getRunningActionGroups(), (std::vector<VLSActionGroup*>{g[2], g[4]}));
    // From g2, g4 the steps are: g1 is appended, giving g2, g4, g1; restarting g2 moves it to the
    // back, giving g4, g1, g2; restarting it again leaves that order and adds no second entry.
    symbol->triggerAction(g[1]);
    symbol->triggerAction(g[2]); // restarted: to the back
    symbol->triggerAction(g[2]);
    frames(1, 0.25f);
    EXPECT_EQ(symbol->getRunningActionGroups(), (std::vector<VLSActionGroup*>{g[4], g[1], g[2]}));
    symbol->interruptAllActions(g[1]);
    EXPECT_EQ(symbol->getRunningActionGroups(), (std::vector<VLSActionGroup*>{g[1]}));
    // Stopping the last group must leave an empty list that can still take a new start, which the
    // trigger of g3 then shows.
    symbol->interruptAction(g[1]);
    EXPECT_TRUE(symbol->getRunningActionGroups().empty());
    symbol->triggerAction(g[3]);
    EXPECT_EQ(symbol->getRunningActionGroups(), (std::vector<VLSActionGroup*>{g[3]}));
}

// The group lasts 1 second. At most 0.5 pass before the pause, then 2 seconds while paused, which
// would end it twice over if time still counted. The last second after resuming covers what
// remains.
TEST_F(SymbolTest, PausedGroupsOutlastTheirDurationUntilResumed) {
    VLSSymbol* symbol = make(symbolDict(1001, {{407, num(6)}, {402, str("")}},
                                        {actionGroupDict(4, "g", 1.0), memberDict(5, 4)}));
    ASSERT_NE(symbol, nullptr);
    putOnStage(symbol);
    auto* group = dynamic_cast<VLSActionGroup*>(symbol->getResourceForTag("g"));
    symbol->triggerAction(group);
    frames(2, 0.25f);
    symbol->pauseAllActions();
    frames(8, 0.25f);
    EXPECT_TRUE(group->isRunning());
    symbol->resumeAllActions();
    frames(4, 0.25f);
    EXPECT_FALSE(group->isRunning());
    EXPECT_TRUE(symbol->getRunningActionGroups().empty());
}

// Both moves act on the same target. In the same group, the second start first puts the running
// move at its end, so x jumps from 25 to 100. In different groups the first move is just stopped
// where it is, at 25.
TEST_F(SymbolTest, AMoveOfTheSameGroupFirstPutsTheRunningMoveAtItsEnd) {
    struct Case {
        const char* what;
        bool sameGroup;
        float xWhenSecondStarts;
    };
    const Case cases[] = {
        {"same group: the first move reaches its end", true, 100.0f},
        {"other group: the first move is only interrupted", false, 25.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VLSSymbol* symbol =
            make(symbolDict(1001, {{407, num(6)}, {402, str("")}, {301, str("5")}},
                            {groupDict(4, "target"), actionGroupDict(5, "other", 10.0)}));
        ASSERT_NE(symbol, nullptr);
        putOnStage(symbol);
        auto* first = new TestMove({100.0f, 0.0f}, 1.0f);
        auto* second = new TestMove({0.0f, 100.0f}, 1.0f);
        // With 6 slots the two moves get ids 6 and 7. Both target id 4, the symbol's only child,
        // which the list entry 5 stands for.
        symbol->addRuntimeResource(first);
        symbol->addRuntimeResource(second);
        first->setTargetGraphicId(4);
        second->setTargetGraphicId(4);
        // Only the group id of the first move changes. Group 5 itself is never triggered, so the
        // difference in outcome comes from comparing the ids.
        if (!c.sameGroup)
            first->setActionGroupId(5);
        engine::Node* node = static_cast<VLSGraphic*>(symbol->getResource(4))->getNode();
        node->setPosition({0.0f, 0.0f});

        symbol->triggerAction(first);
        frame(0.0f); // a new engine action's first step is of 0 seconds
        frame(0.25f);
        // A quarter of the 1 second move to x = 100 is done, hence 25. It is asserted so that the
        // check after the second start has a known starting point.
        ASSERT_NEAR(node->getPositionX(), 25.0f, 0.01f);
        symbol->triggerAction(second);
        EXPECT_NEAR(node->getPositionX(), c.xWhenSecondStarts, 0.01f);
        EXPECT_FALSE(first->isRunning());
        EXPECT_TRUE(second->isRunning());
        // One frame of 0 seconds uses up the first step, and the next covers the full duration.
        // Both cases end at (0, 100), since the second move's end does not depend on where it
        // began.
        frame(0.0f);
        frame(1.0f);
        EXPECT_NEAR(node->getPositionY(), 100.0f, 0.01f);
        EXPECT_NEAR(node->getPositionX(), 0.0f, 0.01f);
        engine::Director::purgeShared();
    }
}

TEST_F(SymbolTest, DisabledMemberIsNotStartedButCountsDownSoItsGroupFinishes) {
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled member" : "disabled member");
        VLSCodeDictionary* member = memberDict(5, 4);
        // Entry 204 switches the member on or off. A disabled member must still use up its time:
        // if it were left out of the count, a group that waits for its members would never finish.
        member->setObjectForKey(test::boolean(enabled), 204);
        // No duration of its own: the group runs as long as its member.
        VLSSymbol* symbol = make(symbolDict(1001, {{407, num(6)}, {402, str("")}},
                                            {actionGroupDict(4, "group", 0.0), member}));
        ASSERT_NE(symbol, nullptr);
        putOnStage(symbol);
        auto* group = dynamic_cast<VLSActionGroup*>(symbol->getResourceForTag("group"));
        symbol->triggerAction(group);
        frames(4, 0.1f);
        EXPECT_FALSE(group->isRunning());
        EXPECT_TRUE(symbol->getRunningActionGroups().empty());
        engine::Director::purgeShared();
    }
    // Null and an unknown tag must be ignored. Nothing is asserted; the check is that both calls
    // return.
    VLSSymbol* symbol = make(symbolDict(1001, {{407, num(4)}, {402, str("")}}, {}));
    symbol->triggerAction(static_cast<VLSAction*>(nullptr));
    symbol->triggerAction("no such tag");
}

// Prologue entries are ids plus one like child entries, so "5,7" names the groups 4 and 6. They
// start together, so the prologue lasts as long as the longer one, 3.5, and not the sum of 5.5.
TEST_F(SymbolTest, PrologueStartsAfterItsDelayOnTheEngineClockAndPausingHoldsTheDelay) {
    VLSSymbol* symbol = make(symbolDict(1001, {{407, num(8)}, {402, str("5,7")}},
                                        {actionGroupDict(4, "p1", 2.0), memberDict(5, 4),
                                         actionGroupDict(6, "p2", 3.5), memberDict(7, 6)}));
    ASSERT_NE(symbol, nullptr);
    EXPECT_FLOAT_EQ(symbol->getPrologueDuration(), 3.5f);
    putOnStage(symbol);
    auto* p1 = dynamic_cast<VLSAction*>(symbol->getResourceForTag("p1"));
    auto* p2 = dynamic_cast<VLSAction*>(symbol->getResourceForTag("p2"));
    // The delay is 0.5. Three frames give 0.3, the ten paused ones would add a whole second but
    // must not count, one more gives 0.4, and the last two reach 0.6, past the delay.
    symbol->triggerPrologueActionGroups(0.5f);
    frames(3, 0.1f);
    EXPECT_FALSE(p1->isRunning());
    symbol->pauseAllActions();
    frames(10, 0.1f);
    EXPECT_FALSE(p1->isRunning()) << "a paused prologue delay stands still";
    symbol->resumeAllActions();
    frame(0.1f);
    EXPECT_FALSE(p1->isRunning());
    frames(2, 0.1f);
    EXPECT_TRUE(p1->isRunning());
    EXPECT_TRUE(p2->isRunning());
    EXPECT_EQ(symbol->getDelayedPrologueAction(), nullptr);

    // Without a delay the prologue starts at once, and a delayed start still waiting is
    // dropped: the prologue does not start a second time.
    symbol->interruptAllActions(nullptr);
    symbol->triggerPrologueActionGroups(0.3f);
    symbol->triggerPrologueActionGroups(0.0f);
    EXPECT_TRUE(p1->isRunning());
    EXPECT_EQ(symbol->getDelayedPrologueAction(), nullptr);
    // Stops the prologue that began at once, then lets 0.5 seconds pass, more than the dropped
    // delay of 0.3. If that delayed start were still waiting, p1 would be running again here.
    symbol->interruptAllActions(nullptr);
    frames(5, 0.1f);
    EXPECT_FALSE(p1->isRunning());
}

// The call is a resource of the symbol in both rounds. Only registering it as a frequent call
// brings a ticker into being when the prologue starts.
TEST_F(SymbolTest, TickerRunsOnlyWithFrequentCallsAndCallsThemEveryFrame) {
    for (const bool withCall : {false, true}) {
        SCOPED_TRACE(withCall ? "with a frequent call" : "without frequent calls");
        VLSSymbol* symbol = make(symbolDict(1001, {{407, num(4)}, {402, str("")}}, {}));
        ASSERT_NE(symbol, nullptr);
        putOnStage(symbol);
        auto* call = new CountingCall();
        symbol->addRuntimeResource(call);
        if (withCall) {
            // Registered twice on purpose: the call must still run once per tick. One tick at the
            // start and three frames make 4, where a double entry would make 8.
            symbol->addFrequentCallAction(call);
            symbol->addFrequentCallAction(call);
        }
        symbol->triggerPrologueActionGroups(0.0f);
        EXPECT_EQ(symbol->getTicker() != nullptr, withCall);
        // The ticker's start ticks once, then every frame does.
        frames(3, 0.1f);
        EXPECT_EQ(call->calls, withCall ? 4 : 0);
        // One removal is enough despite the two registrations, and the two frames after it leave
        // the count at 4.
        symbol->removeFrequentCallAction(call);
        frames(2, 0.1f);
        EXPECT_EQ(call->calls, withCall ? 4 : 0);
        engine::Director::purgeShared();
    }
}

// Counts the interrupts it gets.
class InterruptCounting : public VLSAction {
public:
    InterruptCounting() : VLSAction(nullptr) {}
    // Only counts and does not pass the interrupt on to the base class.
    void _interrupt() override { ++interrupts; }
    int interrupts = 0;
};

TEST_F(SymbolTest, DisablingSoundEffectsStopsEveryRunningEffectOnceAndForgetsThem) {
    VLSSymbol* symbol = make(symbolDict(1001, {{407, num(4)}, {402, str("")}}, {}));
    std::vector<InterruptCounting*> effects;
    for (int i = 0; i < 2; ++i) {
        effects.push_back(new InterruptCounting());
        symbol->addRuntimeResource(effects.back());
        // Enters the effect in the running list without triggering it, so the test covers the
        // symbol's bookkeeping alone and plays no sound.
        symbol->addRunningSoundEffect(effects.back());
    }
    // Taken off the list before the switch, this effect must get no interrupt; its count of 0
    // shows that disabling goes by the list and not by the symbol's resources.
    symbol->removeRunningSoundEffect(effects[1]);
    EXPECT_EQ(symbol->getRunningSoundEffects().size(), 1u);
    symbol->setIsSoundEffectEnabled(false);
    EXPECT_FALSE(symbol->isSoundEffectEnabled());
    EXPECT_EQ(effects[0]->interrupts, 1);
    EXPECT_EQ(effects[1]->interrupts, 0);
    EXPECT_TRUE(symbol->getRunningSoundEffects().empty());
    // Disabling again finds an empty list, so the first effect keeps its single interrupt.
    symbol->setIsSoundEffectEnabled(false);
    EXPECT_EQ(effects[0]->interrupts, 1);
}

// The manager named "p" finds the symbol "page" in what was built from p_SYM_page.json. The build
// step comes first because the manager is given the built project folder, not the JSON sources.
TEST_F(SymbolTest, RootSymbolFromItsFileIsPlacedOnScreenAndHoldsItsManagerUntilDestroyed) {
    test::ScratchFolder source;
    test::ScratchFolder project;
    test::writeFile(source.file("p_SYM_page.json"),
                    R"({"version": 1.0, "root": {"1": 1001, "101": 1, "404": 2, "407": 4,)"
                    R"( "402": ""}})");
    test::writeFile(source.file("p_SYM_plain.json"),
                    R"({"version": 1.0, "root": {"1": 1001, "403": false, "402": ""}})");
    test::writeFile(source.file("p_SYM_group.json"), R"({"version": 1.0, "root": {"1": 1003}})");
    ASSERT_TRUE(tools::VltfBuild::build(source.path().string(), project.path().string()).ok());
    VLSResourceManager* projectManager =
        new VLSResourceManager("p", project.path().string().c_str(), nullptr);
    // Taken before any symbol exists, as the baseline for the checks below: page adds one
    // reference, plain adds none.
    const int references = projectManager->getReferenceCount();

    VLSSymbol* page = projectManager->newSymbol("page", true);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isRoot());
    EXPECT_TRUE(page->holdsResourceManager());
    EXPECT_EQ(projectManager->getReferenceCount(), references + 1);
    const engine::Size window = engine::Director::shared().getWinSize();
    EXPECT_EQ(page->getPosition(), engine::Vec2(window.width * 0.5f, window.height * 0.5f));
    EXPECT_FLOAT_EQ(page->getRotation(), 90.0f);

    VLSSymbol* plain = projectManager->newSymbol("plain", true);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->holdsResourceManager());
    EXPECT_EQ(plain->getPosition(), engine::Vec2(0.0f, 0.0f));
    EXPECT_EQ(projectManager->getReferenceCount(), references + 1);

    // The file exists, but its root has type 1003 and not a symbol type. It gives null just like a
    // name without a file.
    EXPECT_EQ(projectManager->newSymbol("group", true), nullptr) << "not a symbol";
    EXPECT_EQ(projectManager->newSymbol("missing", true), nullptr);

    // Symbols from newSymbol belong to the caller. Destroying page gives back its reference to the
    // manager, so the count returns to the baseline; the test's own reference to the manager goes
    // last.
    page->release();
    plain->release();
    EXPECT_EQ(projectManager->getReferenceCount(), references);
    projectManager->release();
}

// A position picks one of the symbol's children, and the container is that child's first child.
// Position 0 is holderA, whose entry "7" names id 6, oldPage; position 1 is holderB, whose entry
// "8" names id 7, newPage.
TEST_F(SymbolTest, TransitionSymbolContainersAreTheFirstChildrenOfTheChildrenAtItsPositions) {
    VLSCodeDictionary* holderA = groupDict(4, "holderA");
    holderA->setObjectForKey(str("7"), 301);
    VLSCodeDictionary* holderB = groupDict(5, "holderB");
    holderB->setObjectForKey(str("8"), 301);
    auto* symbol = make<VLSTransitionSymbol>(
        symbolDict(1006, {{407, num(8)}, {402, str("")}, {301, str("5,6")}},
                   {holderA, holderB, groupDict(6, "oldPage"), groupDict(7, "newPage")}));
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->getClassName(), "VLSTransitionSymbol");
    EXPECT_EQ(symbol->getOldPageContainer(), nullptr) << "positions are none by default";
    symbol->setOldPageContainerIndex(0);
    symbol->setNewPageContainerIndex(1);
    EXPECT_EQ(symbol->getOldPageContainer(), symbol->getResourceForTag("oldPage"));
    EXPECT_EQ(symbol->getNewPageContainer(), symbol->getResourceForTag("newPage"));
    // The symbol has two children, so position 2 is past the end and must give null, not the
    // container found before.
    symbol->setNewPageContainerIndex(2);
    EXPECT_EQ(symbol->getNewPageContainer(), nullptr);
}

// Page t of the touch fixture: of its six child groups, s and s2 hold a symbol sprite (their
// only child), each showing an instance of the symbol "inner".
using test::TouchTest;

// The sprites are grandchildren of the page, so the page has to look through its groups to find
// them. Both lists follow the order of those groups, with s before s2.
TEST_F(TouchTest, TheSymbolsOfSymbolSpriteChildrenAreTheNestedSymbols) {
    auto* sprite = graphic<VLSSymbolSprite>("sprite");
    auto* sprite2 = graphic<VLSSymbolSprite>("sprite2");
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite2, nullptr);
    VLSSymbol* inner = sprite->getSymbolIfAny();
    VLSSymbol* inner2 = sprite2->getSymbolIfAny();
    ASSERT_NE(inner, nullptr);
    // Both sprites show the symbol "inner", yet each needs an instance of its own; sharing one
    // would tie their state together.
    EXPECT_NE(inner, inner2);
    EXPECT_EQ(page->getSymbolSprites(), (std::vector<VLSSymbolSprite*>{sprite, sprite2}));
    EXPECT_EQ(page->getNestedSymbols(), (std::vector<VLSSymbol*>{inner, inner2}));
    // Two nested symbols answer to this tag, and the first in list order is returned. The tag "a"
    // belongs to a plain graphic of the page, so a search for symbols gives null.
    EXPECT_EQ(page->getChildSymbolForTag("inner"), inner);
    EXPECT_EQ(page->getChildSymbolForTag("a"), nullptr);
    EXPECT_TRUE(inner->getNestedSymbols().empty());
}

} // namespace
} // namespace vorlen
