// The touch-enable action switches the running touch flag of its target graphic (the symbol by
// default), or, as a project-level action, every touch of the player through the page
// controller, which a page change switches back on.

#include "engine/scene/Director.h"
#include "tests/actions/ControlPageTestSupport.h"
#include "tests/actions/TimelineTestSupport.h"
#include "vorlen/actions/VLSTouchEnableAction.h"
#include "vorlen/graphics/VLSCCPageTouchDelegate.h"
#include "vorlen/graphics/VLSGraphic.h"

namespace {

namespace on_graphics {

using namespace timeline_test;

class TouchEnableTest : public TimelineTest {};

TEST_F(TouchEnableTest, SwitchesTheRunningFlagOfItsTargetOnlyAndKeepsTheStoredOne) {
    struct Case {
        const char* name;
        VLSObject* target; // code 201, file form; null: none (the symbol)
        VLSObject* enable; // code 401; null: the default
        bool graphicBefore;
        bool graphicAfter;
        bool symbolAfter;
    };
    const Case cases[] = {
        {"graphic off", num(6), boolean(false), true, false, true},
        {"graphic back on", num(6), boolean(true), false, true, true},
        {"enable by default", num(6), nullptr, false, true, true},
        {"no target: the symbol", nullptr, boolean(false), true, true, false},
        {"target missing: nothing", num(20), boolean(false), true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* graphic = place(new VLSGraphic(nullptr), 5, dict({{100, str("g")}}));
        graphic->setRunningTouchEnabled(c.graphicBefore);
        m_symbol->setRunningTouchEnabled(true);
        VLSCodeDictionary* properties = dict({{1, num(2009)}});
        if (c.target)
            properties->setObjectForKey(c.target, 201);
        if (c.enable)
            properties->setObjectForKey(c.enable, 401);
        VLSResource* made = m_manager->newResourceWithProperties(properties, m_symbol, false);
        auto* action = dynamic_cast<VLSTouchEnableAction*>(made);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->getClassName(), "VLSTouchEnableAction");
        EXPECT_EQ(action->getActionType(), VLSAction::kActionTypeGeneral);
        made->setIndex(7);
        m_symbol->replaceRuntimeResource(7, made);
        made->release();

        m_symbol->triggerAction(action);
        EXPECT_FALSE(action->isRunning());
        EXPECT_EQ(graphic->isRunningTouchEnabled(), c.graphicAfter);
        EXPECT_EQ(m_symbol->isRunningTouchEnabled(), c.symbolAfter);
        EXPECT_TRUE(graphic->isTouchEnabled());
        EXPECT_TRUE(m_symbol->isTouchEnabled());
    }
    // Without a page controller a project-level action has nothing to switch and makes none.
    auto* global = new VLSTouchEnableAction(dict({{401, boolean(false)}}));
    global->setGlobal(true);
    global->trigger();
    EXPECT_EQ(VLSPageController::existingPageController(), nullptr);
    global->release();
}

} // namespace on_graphics

namespace on_the_player {

using namespace control_test;

class ProjectTouchEnableTest : public ControlPageTest {
protected:
    // Whether a touch began at that point reaches the touch delegate (its touch stack starts
    // again with the sample); each call uses its own touch id and point.
    bool touchIsTaken(float x) {
        VLSCCPageTouchDelegate* delegate = controller->getTouchDelegate();
        const std::vector<VLSTouch> before = delegate->getTouchStack();
        ++m_touchId;
        engine::Director::shared().queueTouches(engine::TouchPhase::Began,
                                                {{m_touchId, {x, 10.0f}}});
        frames(1);
        const std::vector<VLSTouch> after = delegate->getTouchStack();
        engine::Director::shared().queueTouches(engine::TouchPhase::Ended,
                                                {{m_touchId, {x, 10.0f}}});
        frames(1);
        if (after.empty())
            return false;
        return before.empty() || !(after.front().getPoint() == before.front().getPoint());
    }

    VLSPageController* controller = nullptr;
    int m_touchId = 0;
};

TEST_F(ProjectTouchEnableTest, SilencesEveryTouchUntilEnabledOrUntilAPageChangeEnds) {
    controller = startControl();
    ASSERT_TRUE(touchIsTaken(10.0f));

    controller->notifyMessage("silence");
    EXPECT_TRUE(controller->isTouchesDisabled());
    EXPECT_FALSE(touchIsTaken(20.0f));
    EXPECT_FALSE(touchIsTaken(30.0f));

    controller->notifyMessage("speak");
    EXPECT_FALSE(controller->isTouchesDisabled());
    EXPECT_TRUE(touchIsTaken(40.0f));

    // Silenced again, then a page change: the controller's end of the change lets touches in.
    controller->notifyMessage("silence");
    controller->gotoPage("c2", 0.25f, 0.0f, 3);
    untilChanged(controller);
    EXPECT_EQ(currentPageName(), "c2");
    EXPECT_FALSE(controller->isTouchesDisabled());
    EXPECT_TRUE(touchIsTaken(50.0f));

    // The project's actions keep answering on the new page.
    controller->notifyMessage("silence");
    EXPECT_FALSE(touchIsTaken(60.0f));
}

} // namespace on_the_player

} // namespace
