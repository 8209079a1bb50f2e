// The symbol control action works on its container symbol: pause, resume and interrupt every
// group, start the prologue, reset to the stored values; operation 0 picks by the action's id,
// which is how a symbol's own reserved resources 1 to 3 reset, start or do nothing.

#include "engine/scene/Node.h"
#include "tests/actions/ControlPageTestSupport.h"
#include "tests/actions/TimelineTestSupport.h"
#include "vorlen/actions/VLSLinkerAction.h"
#include "vorlen/actions/VLSSymbolControlAction.h"
#include "vorlen/graphics/VLSGraphic.h"
#include "vorlen/graphics/VLSSymbolSprite.h"
#include "vorlen/resources/VLSResourceArray.h"

#include <algorithm>

namespace {

using namespace timeline_test;

// A symbol with two running groups, alpha (id 4, member a of 1 s) and beta (id 6, member b of
// 1 s), and a prologue group (id 8, member p of 0.5 s) not yet started. The members are of
// different kinds, so none replaces another on the symbol. The symbol's node is moved away from
// its stored place, so a reset shows.
class SymbolControlTest : public TimelineTest {
protected:
    // The member lists are texts holding each member's id plus one: "6" names id 5, and "16,17" in
    // later tests names ids 15 and 16. The prologue list below takes the group's plain id, 8.
    void SetUp() override {
        TimelineTest::SetUp();
        timed(5, "a", 4, 0.0f, 1.0f);
        m_alpha = group(4, "alpha", "6", 1.0f);
        timed(7, "b", 6, 0.0f, 1.0f, VLSAction::kActionTypeScale);
        m_beta = group(6, "beta", "8", 1.0f);
        timed(9, "p", 8, 0.0f, 0.5f, VLSAction::kActionTypeRotation);
        group(8, "prologue", "10", 0.5f);
        m_symbol->getPrologueActionGroups()->pushBack(8u);
        // Read before any test moves the node, since every check for a reset compares with this
        // position.
        m_stored = m_symbol->getNode()->getPosition();
    }

    void startGroupsAndMove() {
        m_alpha->trigger();
        m_beta->trigger();
        // Leaves both groups 0.75 s before their end, so a later check can tell a group that was
        // stopped from one that ran out.
        seconds(0.25f);
        m_symbol->getNode()->setPosition(m_stored + engine::Vec2(40.0f, 30.0f));
    }

    // A control action made by the factory from its file form, placed at id.
    VLSSymbolControlAction* control(std::uint32_t id, int operation) {
        VLSResource* made = m_manager->newResourceWithProperties(
            dict({{1, num(2034)}, {401, num(operation)}}), m_symbol, false);
        auto* action = dynamic_cast<VLSSymbolControlAction*>(made);
        EXPECT_NE(action, nullptr);
        // The index has to be right before the action is triggered, because operation 0 chooses by
        // it.
        made->setIndex(id);
        m_symbol->replaceRuntimeResource(id, made);
        // Gives up the reference from creation; the symbol keeps the action alive, and the
        // returned pointer is borrowed from it.
        made->release();
        return action;
    }

    std::vector<std::string> running() const {
        std::vector<std::string> names;
        for (VLSActionGroup* g : m_symbol->getRunningActionGroups())
            names.push_back(g->getName());
        // Sorted so that the order in which groups started does not matter; expected lists must
        // therefore be alphabetical.
        std::sort(names.begin(), names.end());
        return names;
    }
    bool atStoredPlace() const { return m_symbol->getNode()->getPosition() == m_stored; }

    VLSActionGroup* m_alpha = nullptr;
    VLSActionGroup* m_beta = nullptr;
    engine::Vec2 m_stored;
};

using Names = std::vector<std::string>;

TEST_F(SymbolControlTest, EachOperationActsOnTheContainerSymbol) {
    // Operation -1 stands for the symbol's own reserved resource of that id.
    struct Case {
        const char* name;
        int operation;
        std::uint32_t id;
        bool pausedBefore;
        Names runningAfterCall;
        bool prologueStarted;
        bool reset;
        Names runningTwoSecondsLater;
    };
    // A paused group still counts as running, so "pause" lists both groups even two seconds later.
    // In "resume" they start out paused and then finish their remaining 0.75 s within those two
    // seconds. A reset stops the groups without starting the prologue.
    const Case cases[] = {
        {"pause", 1, 12, false, {"alpha", "beta"}, false, false, {"alpha", "beta"}},
        {"resume", 2, 12, true, {"alpha", "beta"}, false, false, {}},
        {"interrupt", 3, 12, false, {}, false, false, {}},
        {"start", 4, 12, false, {"alpha", "beta", "prologue"}, true, false, {}},
        {"reset", 5, 12, false, {}, false, true, {}},
        {"unknown operation", 6, 12, false, {"alpha", "beta"}, false, false, {}},
        {"by id, id 12", 0, 12, false, {"alpha", "beta"}, false, false, {}},
        {"by id, id 1", 0, 1, false, {}, false, true, {}},
        {"by id, id 2", 0, 2, false, {"alpha", "beta", "prologue"}, true, false, {}},
        {"reserved 1 resets", -1, 1, false, {}, false, true, {}},
        {"reserved 2 starts", -1, 2, false, {"alpha", "beta", "prologue"}, true, false, {}},
        {"reserved 3 does nothing", -1, 3, false, {"alpha", "beta"}, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh symbol. The framework has already run SetUp, so TearDown comes
        // first, and the last SetUp here is matched by the framework's own TearDown. The log is
        // emptied because "start p" is counted per case.
        TearDown();
        m_log.clear();
        SetUp();
        startGroupsAndMove();
        if (c.pausedBefore)
            m_symbol->pauseAllActions();
        VLSAction* action = nullptr;
        if (c.operation < 0) {
            // Uses the resource the symbol already has at this id; calling control() would replace
            // the very object under test.
            action = dynamic_cast<VLSSymbolControlAction*>(m_symbol->getResource(c.id));
            ASSERT_NE(action, nullptr);
        } else {
            VLSSymbolControlAction* made = control(c.id, c.operation);
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->getOperation(), c.operation);
            EXPECT_EQ(made->getClassName(), "VLSSymbolControlAction");
            EXPECT_EQ(made->getActionType(), VLSAction::kActionTypePlain);
            action = made;
        }

        m_symbol->triggerAction(action);
        // The control does its work within the call and is not left among the running actions.
        EXPECT_FALSE(action->isRunning());
        EXPECT_EQ(running(), c.runningAfterCall);
        EXPECT_EQ(atStoredPlace(), c.reset);
        seconds(2.0f);
        EXPECT_EQ(running(), c.runningTwoSecondsLater);
        // Counted after the two seconds because a member starts some frames later than its group.
        EXPECT_EQ(countOf("start p"), c.prologueStarted ? 1 : 0);
    }
}

TEST_F(SymbolControlTest, PauseThenResumeContinuesGroupsAndTheDelayedPrologueWhereTheyStopped) {
    const double triggeredAt = now();
    m_alpha->trigger();
    m_symbol->triggerPrologueActionGroups(0.5f);
    seconds(0.25f);
    m_symbol->triggerAction(control(12, VLSSymbolControlAction::kOperationPause));
    // By now 1.25 s have passed since the trigger, beyond both the 1 s of a and the 0.5 s delay of
    // the prologue. The two zero counts therefore show that the pause holds running members and a
    // pending delay alike.
    seconds(1.0f);
    EXPECT_EQ(countOf("stop a"), 0);
    EXPECT_EQ(countOf("start p"), 0);
    m_symbol->triggerAction(control(13, VLSSymbolControlAction::kOperationResume));
    seconds(1.0f);
    // Unpaused, a stops at 1 s and p starts at 0.5 s after the trigger, each two frames late
    // (the first step of an engine action counts 0 s): the pause adds exactly its 1 s.
    ASSERT_EQ(timesOf("stop a").size(), 1u);
    // Member a ran 0.25 s, was held for 1 s and needed 0.75 s more, which gives 2 s plus two
    // frames. The prologue had 0.25 s of its delay left, which gives 1.5 s plus two frames.
    EXPECT_NEAR(timesOf("stop a")[0], triggeredAt + 1.0 + 2 * kDt + 1.0, 1e-6);
    ASSERT_EQ(timesOf("start p").size(), 1u);
    EXPECT_NEAR(timesOf("start p")[0], triggeredAt + 0.5 + 2 * kDt + 1.0, 1e-6);
}

TEST_F(SymbolControlTest, AResetByALinkerOfAGroupLeavesThatGroupRunningAndStopsEveryOther) {
    // alpha2 (id 14): a (1 s) and, at 0.25 s, a linker that triggers the reset (id 12).
    timed(15, "c", 14, 0.0f, 1.0f, VLSAction::kActionTypeSkew);
    // The linker names its target as 13, one more than the control's id 12, just as the member
    // lists do.
    VLSResource* linker = m_manager->newResourceWithProperties(
        withGroup(dict({{1, num(2004)}, {205, real(0.25f)}, {401, num(13)}, {402, num(0)}}), 14),
        m_symbol, false);
    ASSERT_NE(dynamic_cast<VLSLinkerAction*>(linker), nullptr);
    linker->setIndex(16);
    m_symbol->replaceRuntimeResource(16, linker);
    linker->release();
    control(12, VLSSymbolControlAction::kOperationReset);
    VLSActionGroup* alpha2 = group(14, "alpha2", "16,17", 1.0f);
    alpha2->trigger();
    startGroupsAndMove();
    // The linker is due at 0.25 s, but its small frame delay means it has not fired yet, so all
    // three groups are still running here.
    ASSERT_EQ(running(), (Names{"alpha", "alpha2", "beta"}));

    seconds(0.25f);
    EXPECT_EQ(running(), Names{"alpha2"});
    // Members a and b are only about half way through their 1 s, so these stops come from the
    // reset. Member c belongs to the linker's own group and goes on to its natural end in the
    // second below.
    EXPECT_EQ(countOf("stop a"), 1);
    EXPECT_EQ(countOf("stop b"), 1);
    EXPECT_EQ(countOf("stop c"), 0);
    EXPECT_TRUE(atStoredPlace());
    seconds(1.0f);
    EXPECT_EQ(countOf("stop c"), 1);
    EXPECT_EQ(running(), Names{});
}

TEST_F(SymbolControlTest, AControlInsideALoopingGroupThatStopsItStopsItOnceAndForGood) {
    struct Case {
        const char* name;
        int operation;
        // Added to the member's start at 0.5 s: a delay of 0.25 s puts the call at 0.75 s, still
        // inside the first 1 s round.
        float callDelay;
        bool reset;
    };
    const Case cases[] = {
        {"reset, called at once", 5, 0.0f, true},
        {"reset, called after a delay", 5, 0.25f, true},
        {"interrupt, called after a delay", 3, 0.25f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        m_log.clear();
        SetUp();
        // alpha2 (id 14) loops: a 1 s member and, at 0.5 s (plus the call delay), the control.
        timed(15, "c", 14, 0.0f, 1.0f, VLSAction::kActionTypeSkew);
        // Built directly instead of by the factory, so its dictionary carries no code 1. The local
        // name hides the fixture's control() in this loop.
        auto* control = place(
            new VLSSymbolControlAction(), 16,
            withGroup(dict({{205, real(0.5f)}, {301, real(c.callDelay)}, {401, num(c.operation)}}),
                      14));
        VLSActionGroup* looping = group(14, "alpha2", "16,17", 1.0f, nullptr, true);
        looping->trigger();
        seconds(0.25f);
        // Moved before the control's turn at 0.5 s, so a reset has something to undo and an
        // interrupt visibly leaves the node where it is.
        m_symbol->getNode()->setPosition(m_stored + engine::Vec2(5.0f, 5.0f));
        seconds(3.0f);
        EXPECT_FALSE(looping->isRunning());
        EXPECT_FALSE(control->isRunning());
        EXPECT_EQ(running(), Names{});
        // The 3.25 s would have room for three rounds, so a single start shows that the loop did
        // not begin again. Unlike the group of the linker above, a group that holds the control
        // itself is stopped along with the others.
        EXPECT_EQ(countOf("start c"), 1);
        EXPECT_EQ(countOf("stop c"), 1);
        EXPECT_EQ(atStoredPlace(), c.reset);
    }
}

TEST_F(SymbolControlTest, WithoutAContainerSymbolNoOperationDoesAnything) {
    for (int operation = 0; operation <= 5; ++operation) {
        auto* orphan = new VLSSymbolControlAction(dict({{401, num(operation)}}));
        // With index 1, operation 0 would pick the reset, so the first pass also reaches a real
        // operation and not just the case that does nothing.
        orphan->setIndex(1);
        orphan->trigger();
        EXPECT_FALSE(orphan->isRunning()) << operation;
        // No symbol ever held this action, so the test drops the reference it got from creation.
        orphan->release();
    }
}

namespace in_a_symbol_sprite {

using namespace control_test;

class EmbeddedSymbolControlTest : public ControlPageTest {};

TEST_F(EmbeddedSymbolControlTest, ThePagesSymbolLinkersStartAndResetTheShownSymbolItself) {
    VLSPageController* controller = startControl();
    VLSSymbol* page = controller->getCurrentPage();
    ASSERT_NE(page, nullptr);
    auto* sprite = dynamic_cast<VLSSymbolSprite*>(page->getResourceForTag("sprite"));
    ASSERT_NE(sprite, nullptr);
    VLSSymbol* inner = sprite->getSymbol();
    ASSERT_NE(inner, nullptr);
    auto* dot = dynamic_cast<VLSGraphic*>(inner->getResourceForTag("dot"));
    ASSERT_NE(dot, nullptr);
    const engine::Vec2 stored = dot->getNode()->getPosition();
    auto* startInner = dynamic_cast<VLSAction*>(page->getResourceForTag("startInner"));
    auto* resetInner = dynamic_cast<VLSAction*>(page->getResourceForTag("resetInner"));
    ASSERT_NE(startInner, nullptr);
    ASSERT_NE(resetInner, nullptr);
    seconds(1.0);
    // Taken after the page has run for a second, as the number to compare with once the inner
    // symbol has been reset.
    const std::size_t pageGroups = page->getRunningActionGroups().size();

    page->triggerAction(startInner);
    // The shown symbol keeps its own list of running groups, so a start sent from the page appears
    // here and not in the page's list.
    ASSERT_EQ(inner->getRunningActionGroups().size(), 1u);
    EXPECT_EQ(inner->getRunningActionGroups().front()->getName(), "timeline");
    auto* control = dynamic_cast<VLSSymbolControlAction*>(inner->getResource(2));
    ASSERT_NE(control, nullptr);
    // A control acts on its parent symbol, which is why an action triggered on the page ends up
    // changing inner.
    EXPECT_EQ(control->getParentSymbol(), inner);

    seconds(0.5);
    // Moves a graphic inside the symbol and not the symbol's own node, so the check covers the
    // reset of its contents.
    dot->getNode()->setPosition(stored + engine::Vec2(25.0f, 0.0f));
    page->triggerAction(resetInner);
    EXPECT_TRUE(inner->getRunningActionGroups().empty());
    EXPECT_EQ(dot->getNode()->getPosition(), stored);
    // The reset stays within inner; the page's own groups go on.
    EXPECT_EQ(page->getRunningActionGroups().size(), pageGroups);
}

TEST_F(EmbeddedSymbolControlTest, PausingThePageHoldsTheShownSymbolsGroupsUntilResumed) {
    VLSPageController* controller = startControl();
    VLSSymbol* page = controller->getCurrentPage();
    ASSERT_NE(page, nullptr);
    auto* sprite = dynamic_cast<VLSSymbolSprite*>(page->getResourceForTag("sprite"));
    ASSERT_NE(sprite, nullptr);
    VLSSymbol* inner = sprite->getSymbol();
    page->triggerAction(dynamic_cast<VLSAction*>(page->getResourceForTag("startInner")));
    ASSERT_EQ(inner->getRunningActionGroups().size(), 1u);
    seconds(1.0);

    // inner's timeline lasts 10 s; 9 s are left when the page pauses for 20 s.
    auto operate = [page](std::int32_t operation) {
        // Made for the page without an index, so it takes no resource slot there. The lambda owns
        // it and releases it after the trigger, which is possible because the operation is
        // complete when trigger returns.
        VLSSymbolControlAction* control =
            VLSSymbolControlAction::createForSymbol(page, VLSResource::kNoIndex);
        control->setOperation(operation);
        control->trigger();
        control->release();
    };
    operate(VLSSymbolControlAction::kOperationPause);
    // Twice the length of the whole timeline, so it would be over by now if the pause had not
    // reached the shown symbol.
    seconds(20.0);
    EXPECT_EQ(inner->getRunningActionGroups().size(), 1u);
    operate(VLSSymbolControlAction::kOperationResume);
    // 1 s before the pause and 8.5 s after it make 9.5 s of 10, so the group still runs; one more
    // second takes it past its end.
    seconds(8.5);
    EXPECT_EQ(inner->getRunningActionGroups().size(), 1u);
    seconds(1.0);
    EXPECT_TRUE(inner->getRunningActionGroups().empty());
}

} // namespace in_a_symbol_sprite

} // namespace
