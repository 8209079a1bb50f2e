/*
 * Checks how touch events travel from raw points to the registered delegates. The dispatcher turns
 * the points of one event into a set of touches, drops those that do not fit the current state,
 * and calls the delegates by ascending priority. Recording delegates append each call to a common
 * journal, and most tests compare that journal as a whole, so order, phase and ids are checked
 * together. One-shot actions inside callbacks add or remove delegates, or inject another event,
 * while a dispatch is under way.
 */
#include "engine/base/Object.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/system/Log.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine = vorlen::engine;
using engine::StandardTouchDelegate;
using engine::Touch;
using engine::TouchDispatcher;
using engine::TouchPhase;
using engine::TouchPoint;
using engine::TouchSet;
using engine::Vec2;

namespace {

// Every call any delegate received: "name:phase:ids".
using Journal = std::vector<std::string>;

// Joins the ids in the set's own iteration order without sorting them, so journal comparisons also
// check that order.
std::string ids(const TouchSet& touches) {
    std::string result;
    for (const Touch* touch : touches)
        result += (result.empty() ? "" : ",") + std::to_string(touch->getId());
    return result;
}

// Writes each callback to the journal and can then run one prepared action. The journal is held by
// reference and must outlive the recorder.
class Recorder : public StandardTouchDelegate {
public:
    Recorder(std::string name, Journal& journal) : m_name(std::move(name)), m_journal(journal) {}

    // Runs once, inside the next callback of the given phase, after the call is recorded.
    void onNext(TouchPhase phase, std::function<void()> action) {
        // Only one action can be pending; a second call replaces the first.
        m_phase = phase;
        m_action = std::move(action);
    }
    std::vector<std::size_t> setSizes;

    void touchesBegan(const TouchSet& t) override { record(TouchPhase::Began, "began", t); }
    void touchesMoved(const TouchSet& t) override { record(TouchPhase::Moved, "moved", t); }
    void touchesEnded(const TouchSet& t) override { record(TouchPhase::Ended, "ended", t); }
    void touchesCancelled(const TouchSet& t) override {
        record(TouchPhase::Cancelled, "cancelled", t);
    }

private:
    void record(TouchPhase phase, const char* name, const TouchSet& touches) {
        // Recorded before the action runs, so an event injected by the action appears after this
        // entry.
        m_journal.push_back(m_name + ":" + name + ":" + ids(touches));
        setSizes.push_back(touches.size());
        if (m_action && m_phase == phase) {
            // Cleared before the call, because the action may inject an event of the same phase
            // and come back here. Otherwise it would run again in the nested callback.
            auto action = std::move(m_action);
            m_action = nullptr;
            action();
        }
    }

    std::string m_name;
    Journal& m_journal;
    TouchPhase m_phase = TouchPhase::Began;
    std::function<void()> m_action;
};

// A delegate that is also an engine object, as the player's page delegate is.
class CountedRecorder : public Recorder, public engine::Object {
public:
    CountedRecorder(std::string name, Journal& journal, int* destroyed)
        : Recorder(std::move(name), journal), m_destroyed(destroyed) {}
    ~CountedRecorder() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

// Gives each test a fresh dispatcher and an empty journal.
class Dispatch : public ::testing::Test {
protected:
    void SetUp() override {
        // With no sink nothing is printed, but lines are still collected for the test that reads
        // them.
        engine::Log::setSink(nullptr);
        engine::Log::clear();
        dispatcher.setWindowHeight(768.0f);
    }
    // The sink belongs to the whole process, so it has to be restored for the tests that follow.
    void TearDown() override { engine::Log::setSink(stderr); }

    void touch(TouchPhase phase, std::initializer_list<TouchPoint> points) {
        // The span only borrows the list's array, which lives until the call to touch has
        // finished.
        dispatcher.handleTouches(phase, std::span<const TouchPoint>(points.begin(), points.size()));
    }
    // Sends two separate events, so a registration change made during the first shows its effect
    // in the second.
    void tap(int id, float x = 10.0f, float y = 10.0f) {
        touch(TouchPhase::Began, {{id, {x, y}}});
        touch(TouchPhase::Ended, {{id, {x, y}}});
    }

    TouchDispatcher dispatcher;
    Journal journal;
};

TEST_F(Dispatch, LowerPriorityValuesFirstAndTiesInRegistrationOrder) {
    Recorder late("late", journal), first("first", journal), tieA("tieA", journal),
        tieB("tieB", journal);
    // Registered out of order on purpose: the priorities 5, 0, -1, 0 must be called as -1, 0, 0,
    // 5.
    dispatcher.addStandardDelegate(&late, 5);
    dispatcher.addStandardDelegate(&tieA, 0);
    dispatcher.addStandardDelegate(&first, -1);
    dispatcher.addStandardDelegate(&tieB, 0);
    // Registering again keeps the first registration.
    dispatcher.addStandardDelegate(&tieA, -10);
    // Had the second registration of tieA counted, its priority of -10 would put it ahead of
    // "first".
    touch(TouchPhase::Began, {{1, {1, 2}}});
    EXPECT_EQ(journal, (Journal{"first:began:1", "tieA:began:1", "tieB:began:1", "late:began:1"}));
    EXPECT_EQ(dispatcher.getDelegateCount(), 4u);
}

TEST_F(Dispatch, DelegateRemovingItselfIsNotCalledAgainAndOthersStillAre) {
    Recorder a("a", journal), b("b", journal);
    dispatcher.addStandardDelegate(&a, 0);
    dispatcher.addStandardDelegate(&b, 1);
    // Removal during its own callback must not make the loop skip b, which still gets both events.
    a.onNext(TouchPhase::Began, [&] { dispatcher.removeDelegate(&a); });
    tap(1);
    EXPECT_EQ(journal, (Journal{"a:began:1", "b:began:1", "b:ended:1"}));
    EXPECT_FALSE(dispatcher.hasDelegate(&a));
}

TEST_F(Dispatch, DelegateRemovedByAnEarlierOneMissesTheRestOfTheEvent) {
    Recorder a("a", journal), b("b", journal), c("c", journal);
    dispatcher.addStandardDelegate(&a, 0);
    dispatcher.addStandardDelegate(&b, 1);
    dispatcher.addStandardDelegate(&c, 2);
    // This happens before b's turn, so b misses even the event in progress.
    a.onNext(TouchPhase::Began, [&] { dispatcher.removeDelegate(&b); });
    // By now a has already handled the Began, so its removal only shows in the Ended event.
    c.onNext(TouchPhase::Began, [&] { dispatcher.removeDelegate(&a); });
    tap(1);
    EXPECT_EQ(journal, (Journal{"a:began:1", "c:began:1", "c:ended:1"}));
    EXPECT_EQ(dispatcher.getDelegateCount(), 1u);
}

TEST_F(Dispatch, DelegateAddedDuringAnEventIsFirstCalledForTheNextOneInPriorityOrder) {
    Recorder a("a", journal), b("b", journal), added("added", journal);
    dispatcher.addStandardDelegate(&a, 0);
    dispatcher.addStandardDelegate(&b, 1);
    // With priority -5 it belongs before a, but the Began in progress passes it by. It comes first
    // from the Ended event on.
    a.onNext(TouchPhase::Began, [&] { dispatcher.addStandardDelegate(&added, -5); });
    tap(1);
    EXPECT_EQ(journal,
              (Journal{"a:began:1", "b:began:1", "added:ended:1", "a:ended:1", "b:ended:1"}));
}

TEST_F(Dispatch, RemovingAndReaddingItselfMovesToTheEndOfItsPriority) {
    Recorder a("a", journal), b("b", journal);
    dispatcher.addStandardDelegate(&a, 0);
    dispatcher.addStandardDelegate(&b, 0);
    // The new registration goes behind b, which has the same priority. It also waits for the next
    // event, so a is not called twice for this one.
    a.onNext(TouchPhase::Began, [&] {
        dispatcher.removeDelegate(&a);
        dispatcher.addStandardDelegate(&a, 0);
    });
    tap(1);
    EXPECT_EQ(journal, (Journal{"a:began:1", "b:began:1", "b:ended:1", "a:ended:1"}));
}

TEST_F(Dispatch, RemovingEveryDelegateInsideACallbackStopsTheEvent) {
    Recorder a("a", journal), b("b", journal);
    dispatcher.addStandardDelegate(&a, 0);
    dispatcher.addStandardDelegate(&b, 1);
    // The removal also covers b, which has not been called yet, so the journal ends after a single
    // entry.
    a.onNext(TouchPhase::Began, [&] { dispatcher.removeAllDelegates(); });
    tap(1);
    EXPECT_EQ(journal, (Journal{"a:began:1"}));
    EXPECT_EQ(dispatcher.getDelegateCount(), 0u);
}

TEST_F(Dispatch, ObjectDelegateReleasedInsideItsOwnCallbackLivesUntilTheEventEnds) {
    int destroyed = 0;
    auto* delegate = new CountedRecorder("counted", journal, &destroyed);
    Recorder after("after", journal);
    dispatcher.addStandardDelegate(delegate, 0);
    dispatcher.addStandardDelegate(&after, 1);
    // One reference from new and one held by the registration.
    EXPECT_EQ(delegate->getReferenceCount(), 2);
    delegate->onNext(TouchPhase::Began, [&] {
        dispatcher.removeDelegate(delegate);
        delegate->release(); // the owner lets go while its callback runs
        // The registration and the owner have both let go, so the dispatcher must keep the
        // delegate alive until the event is over. The check after touch then sees it destroyed.
        EXPECT_EQ(destroyed, 0);
    });
    touch(TouchPhase::Began, {{1, {0, 0}}});
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(journal, (Journal{"counted:began:1", "after:began:1"}));
}

TEST_F(Dispatch, ObjectDelegatesStillRegisteredAreReleasedWithTheDispatcher) {
    int destroyed = 0;
    auto* delegate = new CountedRecorder("counted", journal, &destroyed);
    {
        // A local dispatcher lets the test observe its destruction. The fixture's own would
        // outlive the counter.
        TouchDispatcher local;
        local.addStandardDelegate(delegate, 0);
        // Leaves the dispatcher's reference as the only one.
        delegate->release();
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST_F(Dispatch, TouchesOfOneEventArriveAsOneSetInIdOrder) {
    Recorder a("a", journal);
    dispatcher.addStandardDelegate(&a, 0);
    // Id 3 comes before id 1 and appears twice. The set is ordered by id and keeps one entry per
    // id.
    touch(TouchPhase::Began, {{3, {30, 30}}, {1, {10, 10}}, {3, {99, 99}}});
    // Id 1 is still down but not part of this event, so the set holds only id 3.
    touch(TouchPhase::Moved, {{3, {31, 30}}});
    touch(TouchPhase::Cancelled, {{1, {10, 10}}, {3, {31, 30}}});
    EXPECT_EQ(journal, (Journal{"a:began:1,3", "a:moved:3", "a:cancelled:1,3"}));
    // The repeated id kept its first point.
    EXPECT_EQ(dispatcher.getTouch(3)->getStartLocationInView(), Vec2(30, 30));
    // Nothing is down any more, yet the touch object for id 3 could still be read above.
    EXPECT_EQ(dispatcher.getActiveTouchCount(), 0u);
}

TEST_F(Dispatch, AnIdKeepsItsTouchObjectFromBeganToEndedAndWhenReused) {
    // Keeps bare pointers to compare identity across events, which works because a touch object
    // stays in place after its event.
    struct Keeper : StandardTouchDelegate {
        std::vector<const Touch*> seen;
        void touchesBegan(const TouchSet& t) override { seen.push_back(t.anyTouch()); }
        void touchesMoved(const TouchSet& t) override { seen.push_back(t.anyTouch()); }
        void touchesEnded(const TouchSet& t) override { seen.push_back(t.anyTouch()); }
    } keeper;
    dispatcher.addStandardDelegate(&keeper, 0);
    touch(TouchPhase::Began, {{2, {5, 5}}});
    touch(TouchPhase::Moved, {{2, {6, 5}}});
    touch(TouchPhase::Ended, {{2, {7, 5}}});
    ASSERT_EQ(keeper.seen.size(), 3u);
    const Touch* first = keeper.seen[0];
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(keeper.seen[1], first);
    EXPECT_EQ(keeper.seen[2], first);
    // An ended id is no longer down, although its object remains available for reuse.
    EXPECT_FALSE(dispatcher.isTouchDown(2));

    // The same id later: the same object, with fresh positions.
    touch(TouchPhase::Began, {{2, {50, 60}}});
    Touch* again = dispatcher.getTouch(2);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->isActive());
    EXPECT_EQ(again->getStartLocationInView(), Vec2(50, 60));
    // On Began the previous position equals the current one, so nothing remains of the earlier (7,
    // 5).
    EXPECT_EQ(again->getPreviousLocationInView(), Vec2(50, 60));
    // Address order is id order.
    EXPECT_LT(dispatcher.getTouch(0), dispatcher.getTouch(1));
    EXPECT_LT(dispatcher.getTouch(1), dispatcher.getTouch(engine::kTouchSlots - 1));
    // The ids end with the slots.
    EXPECT_EQ(dispatcher.getTouch(engine::kTouchSlots), nullptr);
    // Ids run from 0 to kTouchSlots - 1. Both neighbours of that range give null.
    EXPECT_EQ(dispatcher.getTouch(-1), nullptr);
    EXPECT_FALSE(dispatcher.isTouchDown(engine::kTouchSlots));
}

TEST_F(Dispatch, InconsistentEventsAreDroppedWithALogLine) {
    Recorder a("a", journal);
    dispatcher.addStandardDelegate(&a, 0);
    // Each row is an event the dispatcher must refuse, with a fragment of the line it has to log.
    struct {
        TouchPhase phase;
        int id;
        const char* logged;
    } cases[] = {
        {TouchPhase::Moved, 4, "id 4 is not down"},
        {TouchPhase::Ended, 4, "id 4 is not down"},
        {TouchPhase::Began, engine::kTouchSlots, "outside"},
        {TouchPhase::Began, -1, "outside"},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so a line left by the previous one cannot satisfy the check.
        engine::Log::clear();
        touch(c.phase, {{c.id, {1, 1}}});
        ASSERT_FALSE(engine::Log::lines().empty()) << c.logged;
        EXPECT_NE(engine::Log::lines().back().find(c.logged), std::string::npos)
            << engine::Log::lines().back();
    }
    // Puts id 4 down, which makes the next Began for it a duplicate.
    touch(TouchPhase::Began, {{4, {1, 1}}});
    engine::Log::clear();
    // Refusal works per touch, not per event: id 4 is dropped while id 5 still reaches the
    // delegate.
    touch(TouchPhase::Began, {{4, {2, 2}}, {5, {3, 3}}});
    EXPECT_NE(engine::Log::lines().back().find("id 4 is already down"), std::string::npos);
    // Only the valid touches reached the delegate.
    EXPECT_EQ(journal, (Journal{"a:began:4", "a:began:5"}));
    // The refused duplicate did not move the touch to (2, 2).
    EXPECT_EQ(dispatcher.getTouch(4)->getLocationInView(), Vec2(1, 1));
    EXPECT_EQ(dispatcher.getTouch(-1), nullptr);
}

TEST_F(Dispatch, ViewPointsConvertToGLWithTheWindowHeight) {
    // Conversion replaces y with height - y, as in 768 - 200 = 568. Points outside the window are
    // not clamped: 320 - 320.25 gives -0.25.
    struct {
        float height;
        Vec2 view;
        Vec2 gl;
    } cases[] = {
        {768, {100, 200}, {100, 568}}, {768, {0, 0}, {0, 768}},
        {768, {1024, 768}, {1024, 0}}, {320, {12.5f, 320.25f}, {12.5f, -0.25f}},
        {0, {3, 4}, {3, -4}},
    };
    for (const auto& c : cases) {
        dispatcher.setWindowHeight(c.height);
        EXPECT_EQ(dispatcher.convertToGL(c.view), c.gl);
        // The conversion is its own inverse, and these values are exact in binary, so the way back
        // gives the original point without a tolerance.
        EXPECT_EQ(dispatcher.convertToView(c.gl), c.view);
    }
}

TEST_F(Dispatch, TouchLocationsComeInViewAndGLCoordinates) {
    // With this height, y values 200 and 190 in the view become 280 and 290 in GL.
    dispatcher.setWindowHeight(480);
    touch(TouchPhase::Began, {{1, {100, 200}}});
    touch(TouchPhase::Moved, {{1, {120, 190}}});
    const Touch* t = dispatcher.getTouch(1);
    EXPECT_EQ(t->getLocationInView(), Vec2(120, 190));
    EXPECT_EQ(t->getPreviousLocationInView(), Vec2(100, 200));
    EXPECT_EQ(t->getLocation(), Vec2(120, 290));
    EXPECT_EQ(t->getPreviousLocation(), Vec2(100, 280));
    // The start point does not follow the move, and here equals the previous location because
    // there was only one move.
    EXPECT_EQ(t->getStartLocation(), Vec2(100, 280));
    // Moving up the screen is positive y in GL.
    EXPECT_EQ(t->getDelta(), Vec2(20, 10));
}

TEST_F(Dispatch, EventInjectedFromACallbackLeavesTheOuterSetIntact) {
    Recorder a("a", journal), b("b", journal);
    dispatcher.addStandardDelegate(&a, 0);
    dispatcher.addStandardDelegate(&b, 1);
    // The inner event runs to its end before the outer one goes on, so b receives id 2 before id
    // 1. The outer set must still hold only id 1 when it reaches b.
    a.onNext(TouchPhase::Began, [&] { touch(TouchPhase::Began, {{2, {0, 0}}}); });
    touch(TouchPhase::Began, {{1, {0, 0}}});
    EXPECT_EQ(journal, (Journal{"a:began:1", "a:began:2", "b:began:2", "b:began:1"}));
}

TEST_F(Dispatch, CancelAllTouchesEndsEveryTouchThatIsDown) {
    Recorder a("a", journal);
    dispatcher.addStandardDelegate(&a, 0);
    touch(TouchPhase::Began, {{7, {1, 1}}, {2, {2, 2}}});
    touch(TouchPhase::Began, {{9, {3, 3}}});
    // Id 9 ends before the cancel and must not appear in the cancelled set.
    touch(TouchPhase::Ended, {{9, {3, 3}}});
    // Cancels all remaining touches in a single event, in id order, and not in the order 7, 2 in
    // which they went down.
    dispatcher.cancelAllTouches();
    dispatcher.cancelAllTouches(); // nothing left: no event
    EXPECT_EQ(journal, (Journal{"a:began:2,7", "a:began:9", "a:ended:9", "a:cancelled:2,7"}));
    EXPECT_EQ(dispatcher.getActiveTouchCount(), 0u);
}

} // namespace
