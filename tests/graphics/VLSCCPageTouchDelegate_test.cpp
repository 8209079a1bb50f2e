// The page touch delegate on the fixture project's pages: touch samples and the touch stack,
// the first-touch rule, ignored touches, blocked touches during page changes, the fingers of a
// two-finger gesture on the multi-touch owner and its original-state node.

#include "engine/input/TouchDispatcher.h"
#include "tests/player/PageTestSupport.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/graphics/VLSCCPageTouchDelegate.h"

namespace vorlen::test {
namespace {

using engine::TouchPhase;
using engine::Vec2;

// The helpers feed touches through the director's queue, and each touch runs one frame. A touch
// therefore also moves the clock on by one step, which the tests that measure time have to count.
class PageTouchTest : public PlayerPageTest {
protected:
    // Started at that page, on stage, the change over.
    VLSCCPageTouchDelegate* startAt(const std::string& page) {
        // Two frames are enough for the start page's change to finish. Touches sent during a
        // change would be blocked.
        controller = startPages(page);
        frames(2);
        // These are EXPECT checks because a fatal ASSERT can only stand in a function that returns
        // void.
        EXPECT_EQ(currentPageName(), page);
        EXPECT_FALSE(controller->isChanging());
        return controller->getTouchDelegate();
    }
    // One touch event of one finger at a view point (top-left origin), delivered next frame.
    void touch(TouchPhase phase, int id, Vec2 viewPoint) {
        engine::Director::shared().queueTouches(phase, {{id, viewPoint}});
        frames(1);
    }
    // The delegate's sets and maps are keyed by this pointer, not by the finger's number. The
    // tests ask for it only while the finger is down.
    const engine::Touch* engineTouch(int id) {
        return engine::Director::shared().getTouchDispatcher().getTouch(id);
    }
    // Reduces the stack to its phase numbers, oldest sample first: 0 is began, 2 is moved and 1 is
    // ended. A tap with one move reads {0, 2, 1}.
    std::vector<std::uint32_t> stackPhases() const {
        std::vector<std::uint32_t> out;
        for (const VLSTouch& t : controller->getTouchDelegate()->getTouchStack())
            out.push_back(t.getPhase());
        return out;
    }

    VLSPageController* controller = nullptr;
};

TEST_F(PageTouchTest, ConvertedTouchesAreInGLCoordinatesWithTheEngineClocksTime) {
    engine::Clock::shared().advance(1.25);
    engine::TouchDispatcher& dispatcher = engine::Director::shared().getTouchDispatcher();
    // No page has been started here, so the height needed to flip y is set by hand. A point 8
    // below the top edge becomes kScreenHeight - 8 above the bottom.
    dispatcher.setWindowHeight(kScreenHeight);
    const engine::TouchPoint point{3, {10.0f, 8.0f}};
    dispatcher.handleTouches(TouchPhase::Began, {&point, 1});
    // The engine touch stays in its began state throughout the loop, so the sample's phase must
    // come from the argument and not from the touch.
    for (std::uint32_t phase : {VLSTouch::kBegan, VLSTouch::kMoved, VLSTouch::kCancelled}) {
        const VLSTouch sample = convertTouch(dispatcher.getTouch(3), phase);
        EXPECT_EQ(sample.getPhase(), phase);
        EXPECT_EQ(sample.getPoint(), Vec2(10.0f, kScreenHeight - 8.0f));
        EXPECT_FLOAT_EQ(sample.getTime(), 1.25f);
    }
}

TEST_F(PageTouchTest, AGestureStacksItsBeganMovedAndEndedSamplesCancelledCountingAsEnded) {
    for (TouchPhase last : {TouchPhase::Ended, TouchPhase::Cancelled}) {
        SCOPED_TRACE(last == TouchPhase::Ended ? "ended" : "cancelled");
        startAt("p2");
        // Read before the touch runs its frame. The first sample has to carry this same time, so a
        // queued touch is handled before the frame's step is added to the clock.
        const double began = now();
        touch(TouchPhase::Began, 1, {10, 10});
        touch(TouchPhase::Moved, 1, {20, 10});
        touch(TouchPhase::Moved, 1, {30, 12});
        touch(last, 1, {30, 12});
        const auto& stack = controller->getTouchDelegate()->getTouchStack();
        // Both passes expect the same list: a cancelled touch is stacked as 1, like an ended one.
        EXPECT_EQ(stackPhases(), (std::vector<std::uint32_t>{0, 2, 2, 1}));
        ASSERT_EQ(stack.size(), 4u);
        EXPECT_FLOAT_EQ(stack[0].getTime(), static_cast<float>(began));
        // Four events, one per frame, lie three steps apart from first to last.
        EXPECT_FLOAT_EQ(stack[3].getTime() - stack[0].getTime(), 3 * kDt);
        EXPECT_EQ(stack[2].getPoint(), Vec2(30, kScreenHeight - 12));
        EXPECT_EQ(controller->getTouchDelegate()->getFirstTouch(), nullptr);
        // The controller is stopped before the engine is reset, and startAt fetches it again for
        // the next pass.
        controller->stop();
        resetEngine();
    }
}

TEST_F(PageTouchTest, ASecondFingerSoonAfterTheFirstIsIgnoredToItsEndALaterOneStartsAgain) {
    struct Case {
        double after;
        bool ignored;
    };
    const double interval = kVLSFirstTouchInterval;
    // The interval's own end is already outside: a second finger one step before it is ignored,
    // one exactly on it starts a new sequence.
    for (const Case& c :
         {Case{1.5, true}, Case{interval - kDt, true}, Case{interval, false}, Case{2.5, false}}) {
        SCOPED_TRACE("second finger after " + std::to_string(c.after) + " s");
        VLSCCPageTouchDelegate* delegate = startAt("p2");
        touch(TouchPhase::Began, 1, {10, 10});
        // The first touch has already used up one step. For 1.5 s the wait is 1.5 - kDt, so the
        // second finger lands exactly 1.5 s after the first.
        seconds(c.after - kDt);
        touch(TouchPhase::Began, 2, {40, 10});
        EXPECT_EQ(delegate->getIgnoredTouches().count(engineTouch(2)), c.ignored ? 1u : 0u);
        // A late second finger takes over as first touch although finger 1 is still down.
        EXPECT_EQ(delegate->getFirstTouch(), c.ignored ? engineTouch(1) : engineTouch(2));
        touch(TouchPhase::Moved, 2, {45, 10});
        // An ignored finger adds nothing; a new sequence starts its stack with its own began.
        const std::vector<std::uint32_t> expected =
            c.ignored ? std::vector<std::uint32_t>{0} : std::vector<std::uint32_t>{0, 2};
        // When finger 2 is ignored, the 0 left on the stack is finger 1's began. Otherwise the
        // stack was restarted, which is why it reads {0, 2} and not {0, 0, 2}.
        EXPECT_EQ(stackPhases(), expected);
        touch(TouchPhase::Ended, 2, {45, 10});
        EXPECT_TRUE(delegate->getIgnoredTouches().empty());
        controller->stop();
        resetEngine();
    }
}

TEST_F(PageTouchTest, ATouchNothingHoldsOnAPageWithoutGesturesIsDroppedUntilItEnds) {
    VLSCCPageTouchDelegate* delegate = startAt("p1");
    touch(TouchPhase::Began, 1, {10, 10});
    // The began sample is stacked before the touch is dropped, so the stack holds one entry from
    // here on.
    EXPECT_EQ(delegate->getIgnoredTouches().count(engineTouch(1)), 1u);
    touch(TouchPhase::Moved, 1, {20, 10});
    EXPECT_EQ(stackPhases(), std::vector<std::uint32_t>{0});
    touch(TouchPhase::Ended, 1, {20, 10});
    EXPECT_TRUE(delegate->getIgnoredTouches().empty());
    // The end takes the finger off the ignored set but adds no ended sample, and it leaves the
    // stack as it was.
    EXPECT_EQ(stackPhases(), std::vector<std::uint32_t>{0});
}

TEST_F(PageTouchTest, BlockedTouchesOnlyClearTheMultiTouchInformation) {
    VLSCCPageTouchDelegate* delegate = startAt("p2");
    touch(TouchPhase::Began, 1, {10, 10});
    ASSERT_NE(delegate->getFirstTouch(), nullptr);
    // Blocking starts in the middle of a gesture, with finger 1 down and its began on the stack.
    controller->setTouchesDisabled(true);
    for (TouchPhase phase : {TouchPhase::Moved, TouchPhase::Ended}) {
        touch(phase, 1, {20, 10});
        EXPECT_EQ(stackPhases(), std::vector<std::uint32_t>{0});
        EXPECT_EQ(delegate->getFirstTouch(), nullptr);
    }
    touch(TouchPhase::Began, 2, {10, 10});
    EXPECT_EQ(stackPhases(), std::vector<std::uint32_t>{0});
    // A new sequence would also leave {0} on the stack, so the missing first touch is what shows
    // that finger 2 was really blocked.
    EXPECT_EQ(delegate->getFirstTouch(), nullptr);
}

TEST_F(PageTouchTest, TouchesWithoutAPageAreDropped) {
    controller = VLSPageController::sharedPageController();
    // No page start has registered the delegate. Without this call the touches would never reach
    // it and the checks below would pass for the wrong reason.
    controller->getTouchDelegate()->registerTouches();
    touch(TouchPhase::Began, 1, {10, 10});
    touch(TouchPhase::Ended, 1, {10, 10});
    EXPECT_TRUE(controller->getTouchDelegate()->getTouchStack().empty());
    EXPECT_EQ(controller->getTouchDelegate()->getFirstTouch(), nullptr);
}

TEST_F(PageTouchTest, TheDelegateSitsAtPriorityZeroAmongStandardDelegates) {
    VLSCCPageTouchDelegate* delegate = startAt("p2");
    // Each looks at the page delegate's stack when its own turn comes.
    struct Peek : engine::StandardTouchDelegate {
        VLSCCPageTouchDelegate* page = nullptr;
        // Starts at a count that neither check expects, so a delegate that is never called fails
        // the test.
        std::size_t seen = 99;
        void touchesBegan(const engine::TouchSet&) override { seen = page->getTouchStack().size(); }
    };
    Peek before, after;
    before.page = after.page = delegate;
    engine::TouchDispatcher& dispatcher = engine::Director::shared().getTouchDispatcher();
    // Added in the reverse of the expected order, so that the priority and not the order of adding
    // decides. Lower numbers are called first: -1 sees an empty stack, then the page delegate at 0
    // stacks the began, then 1 sees one sample.
    dispatcher.addStandardDelegate(&after, 1);
    dispatcher.addStandardDelegate(&before, -1);
    touch(TouchPhase::Began, 1, {10, 10});
    EXPECT_EQ(before.seen, 0u);
    EXPECT_EQ(after.seen, 1u);
    // Both delegates are locals, and the shared dispatcher would keep their addresses after the
    // test returns.
    dispatcher.removeDelegate(&before);
    dispatcher.removeDelegate(&after);
}

TEST_F(PageTouchTest, RegisteringTwiceKeepsOneDelegate) {
    VLSCCPageTouchDelegate* delegate = startAt("p1");
    engine::TouchDispatcher& dispatcher = engine::Director::shared().getTouchDispatcher();
    // Starting the page has already registered the delegate, so this is the second time.
    delegate->registerTouches();
    EXPECT_EQ(dispatcher.getDelegateCount(), 1u);
    // Registrations are not counted: one call undoes both.
    delegate->unregisterTouches();
    EXPECT_FALSE(dispatcher.hasDelegate(delegate));
}

TEST_F(PageTouchTest, TheOwnerIsRetainedOnceAndDroppedWhenAPageChangeStarts) {
    VLSCCPageTouchDelegate* delegate = startAt("p1");
    VLSSymbol* page = controller->getCurrentPage();
    const int count = page->getReferenceCount();
    controller->setMultiTouchOwner(page);
    // Setting the same owner again must not add a second reference, as only one is given back
    // later.
    controller->setMultiTouchOwner(page);
    EXPECT_EQ(page->getReferenceCount(), count + 1);
    EXPECT_EQ(controller->getMultiTouchOwner(), page);
    page->retain(); // keeps it countable past the page change
    // No frame runs before the checks, so the owner has to be dropped within this call. With n
    // references at first, the count goes to n + 1 for the owner, n + 2 for the test and back to n
    // + 1.
    controller->gotoPage("p2", 0.0f, 0.0f, 0);
    EXPECT_EQ(delegate->getMultiTouchOwner(), nullptr);
    // Back to the count before, plus the test's own reference.
    EXPECT_EQ(page->getReferenceCount(), count + 1);
    page->release();
}

TEST_F(PageTouchTest, TwoFingersOnTheOwnerFormAGestureWhoseResultBecomesTheBaseline) {
    VLSCCPageTouchDelegate* delegate = startAt("p2");
    VLSSymbol* page = controller->getCurrentPage();
    engine::Node* node = page->getNode();
    // The owner has to be set before the first finger lands, because a finger joins the gesture
    // when it goes down.
    controller->setMultiTouchOwner(page);

    touch(TouchPhase::Began, 1, {10, 10});
    ASSERT_EQ(delegate->getOwnerTouches().size(), 1u);
    // The first finger already records the owner's scale, position and size, as the state that
    // later changes are measured from.
    engine::Node* original = delegate->getOriginalState();
    ASSERT_NE(original, nullptr);
    EXPECT_FLOAT_EQ(original->getScaleX(), node->getScaleX());
    EXPECT_EQ(original->getPosition(), node->getPosition());
    EXPECT_EQ(original->getContentSize(), node->getContentSize());

    touch(TouchPhase::Began, 2, {50, 30});
    ASSERT_EQ(delegate->getOwnerTouches().size(), 2u);
    // Moves of the gesture's fingers go to the owner, not onto the stack.
    touch(TouchPhase::Moved, 2, {60, 40});
    EXPECT_EQ(stackPhases(), std::vector<std::uint32_t>{0});
    const auto& second = delegate->getOwnerTouches().at(engineTouch(2));
    ASSERT_NE(second.latest, nullptr);
    EXPECT_EQ(second.latest->getPoint(), Vec2(60, kScreenHeight - 40));
    // The start point stays where the finger went down. Only the latest one follows the moves, and
    // it is null until the finger moves, as for finger 1 below.
    EXPECT_EQ(second.start.getPoint(), Vec2(50, kScreenHeight - 30));
    EXPECT_EQ(delegate->getOwnerTouches().at(engineTouch(1)).latest, nullptr);

    // Lifting a finger: the owner's state now is the baseline of the finger left.
    node->setScale(0.125f);
    touch(TouchPhase::Ended, 1, {10, 10});
    EXPECT_EQ(delegate->getOwnerTouches().size(), 1u);
    // The pointer was taken before the lift, so the baseline node is updated in place and not
    // replaced.
    EXPECT_FLOAT_EQ(original->getScaleX(), 0.125f);
    // The 1 is finger 1's end. Finger 2 has left nothing on the stack, neither its began nor its
    // move.
    EXPECT_EQ(stackPhases(), (std::vector<std::uint32_t>{0, 1}));
}

TEST_F(PageTouchTest, ASecondFingerOutsideTheOwnerIsNoPartOfTheGesture) {
    VLSCCPageTouchDelegate* delegate = startAt("p2");
    VLSSymbol* page = controller->getCurrentPage();
    controller->setMultiTouchOwner(page);
    touch(TouchPhase::Began, 1, {10, 10});
    ASSERT_EQ(delegate->getOwnerTouches().size(), 1u);
    // The owner's node moved off the screen: no point of the screen lies inside it.
    page->getNode()->setPosition(Vec2(5000, 5000));
    // Finger 1 stays in the gesture although the owner has moved from under it: the position is
    // tested when a finger goes down, not afterwards.
    touch(TouchPhase::Began, 2, {20, 20});
    EXPECT_EQ(delegate->getOwnerTouches().size(), 1u);
    EXPECT_EQ(delegate->getOwnerTouches().count(engineTouch(2)), 0u);
}

TEST_F(PageTouchTest, APageChangeForgetsTheFirstTouchAndTheGesture) {
    VLSCCPageTouchDelegate* delegate = startAt("p2");
    touch(TouchPhase::Began, 1, {10, 10});
    // Finger 2 comes one step after finger 1, well within the interval, so there is an ignored
    // touch for the page change to clear.
    touch(TouchPhase::Began, 2, {20, 10});
    ASSERT_NE(delegate->getFirstTouch(), nullptr);
    controller->gotoPage("p3", 0.0f, 0.0f, 0);
    frames(3);
    ASSERT_FALSE(controller->isChanging());
    EXPECT_EQ(delegate->getFirstTouch(), nullptr);
    EXPECT_TRUE(delegate->getIgnoredTouches().empty());
    EXPECT_TRUE(delegate->getOwnerTouches().empty());
}

} // namespace
} // namespace vorlen::test
