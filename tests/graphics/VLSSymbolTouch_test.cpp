// Touch dispatch inside symbols on the "touch" fixture page: the graphic that holds a touch,
// listeners in their order and re-sorted by z-order, skipped listeners, touch following,
// two-finger gestures on the multi-touch owner, touches into a symbol sprite's symbol and the
// first-touch rule as the graphics hear it.

#include "engine/scene/Node.h"
#include "tests/graphics/TouchTestSupport.h"
#include "vorlen/graphics/VLSSymbolSprite.h"

#include <gtest/gtest.h>

namespace vorlen::test {
namespace {

using engine::TouchPhase;
using engine::Vec2;

TEST_F(TouchTest, ARetainingGraphicHearsItsTouchToTheEndANonRetainingOneOnlyInsideItsBody) {
    struct Case {
        const char* what;
        bool retains;
        bool moveEnter;
        Vec2 from;
        Heard expected;
    };
    // From the start point: out of a (below it), back into a, out again and lifted there.
    const Vec2 outside{110, 20}, inside{110, 120};
    const Case cases[] = {
        {"retaining, began on a",
         true,
         false,
         {110, 110},
         {"a began", "a moved", "a moved", "a moved", "a ended"}},
        {"not retaining, began on a", false, false, {110, 110}, {"a began", "a moved"}},
        {"began elsewhere, no move-enter", true, false, {110, 50}, {}},
        {"began elsewhere, move-enter", true, true, {110, 50}, {"a moved", "a moved", "a ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VLSGraphicGroup* a = graphic("a");
        a->setRetainsTouch(c.retains);
        a->setAcceptsTouchMoveEnter(c.moveEnter);
        forget();
        stroke(1, c.from, {outside, inside, outside});
        EXPECT_EQ(heard(), c.expected);
        EXPECT_EQ(page->getHeldGraphic(), nullptr);
        EXPECT_EQ(page->getTouchBeganGraphic(), nullptr);
    }
}

TEST_F(TouchTest, OverlappingListenersGoByTheirOrderUntilAZOrderChangeReSortsThem) {
    VLSGraphicGroup* a = graphic("a");
    VLSGraphicGroup* b = graphic("b");
    struct Step {
        const char* what;
        int za, zb;
        bool bindingChanged;
        const char* expected;
    };
    const Step steps[] = {
        {"stored order", 0, 0, false, "a began"},
        {"b above, not yet re-sorted", 0, 3, false, "a began"},
        {"equal z-orders keep the stored order", 2, 2, true, "a began"},
        {"b above", 2, 3, true, "b began"},
        {"a above again", 4, 3, true, "a began"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        a->getNode()->setZOrder(s.za);
        b->getNode()->setZOrder(s.zb);
        if (s.bindingChanged)
            page->setListenersUnsorted(true);
        forget();
        touch(TouchPhase::Began, 1, {160, 140});
        EXPECT_FALSE(page->getListenersUnsorted());
        ASSERT_FALSE(heard().empty());
        EXPECT_EQ(heard().front(), s.expected);
        touch(TouchPhase::Ended, 1, {160, 140});
    }
}

TEST_F(TouchTest, AListenerThatCannotTakeTheTouchLetsTheOneBehindItHaveIt) {
    struct Case {
        const char* what;
        bool touchEnabled;
        bool visible;
        bool onlyWhileVisible;
        const char* expected;
    };
    const Case cases[] = {
        {"enabled and visible", true, true, true, "a began"},
        {"touch disabled", false, true, true, "b began"},
        {"hidden", true, false, true, "b began"},
        {"hidden, takes touches while hidden", true, false, false, "a began"},
    };
    VLSGraphicGroup* a = graphic("a");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        a->setRunningTouchEnabled(c.touchEnabled);
        c.visible ? a->show() : a->hide();
        a->setAcceptsTouchOnlyVisible(c.onlyWhileVisible);
        forget();
        stroke(1, {160, 140}, {});
        ASSERT_FALSE(heard().empty());
        EXPECT_EQ(heard().front(), c.expected);
    }
}

TEST_F(TouchTest, AFollowedGraphicKeepsItsGrabPointUnderTheFingerWithinItsDragArea) {
    struct Case {
        const char* what;
        bool restricted;
        Vec2 afterFirst, afterSecond;
    };
    // d is grabbed 10 points right of and above its origin, then the finger goes to (80, 230)
    // and (160, 250).
    const Case cases[] = {
        {"free", false, {70, 220}, {150, 240}},
        {"restricted to (0, 0, 100, 230)", true, {70, 220}, {100, 230}},
    };
    VLSGraphicGroup* d = graphic("d");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d->getNode()->setPosition(Vec2(20, 200));
        d->setDragRestricted(c.restricted ? 1 : 0);
        d->setDragArea(engine::Rect(0, 0, 100, 230));
        page->startTouchFollowing(d);
        forget();
        touch(TouchPhase::Began, 1, {30, 210});
        EXPECT_EQ(page->getTouchBeganGraphic(), d);
        EXPECT_EQ(page->getTouchOffset(), Vec2(10, 10));
        touch(TouchPhase::Moved, 1, {80, 230});
        EXPECT_EQ(d->getNode()->getPosition(), c.afterFirst);
        touch(TouchPhase::Moved, 1, {160, 250});
        EXPECT_EQ(d->getNode()->getPosition(), c.afterSecond);
        touch(TouchPhase::Ended, 1, {160, 250});
        EXPECT_EQ(d->getNode()->getPosition(), c.afterSecond);
        EXPECT_EQ(heard(), (Heard{"d moved", "d moved"}));
    }
}

TEST_F(TouchTest, TwoFingersOnTheOwnerScaleTurnAndDragItFromItsStateAtTheStart) {
    struct Case {
        const char* what;
        std::uint32_t gestures;
        Vec2 secondTo;
        float scale, rotation;
        Vec2 position;
    };
    // Fingers 100 points apart at (280, 160) and (380, 160); the second one moves. The owner
    // stands at (240, 60), unscaled and unturned.
    const Case cases[] = {
        {"pinch to 150 apart",
         VLSGraphicGroup::kGesturePinchScale,
         {430, 160},
         1.5f,
         0.0f,
         {240, 60}},
        {"turn by 45 degrees counter-clockwise",
         VLSGraphicGroup::kGestureRotation,
         {330, 210},
         1.0f,
         -45.0f,
         {240, 60}},
        {"turn by 45 degrees clockwise",
         VLSGraphicGroup::kGestureRotation,
         {330, 110},
         1.0f,
         45.0f,
         {240, 60}},
        {"drag: the midpoint moves by (25, 10)",
         VLSGraphicGroup::kGestureTwoFingerDrag,
         {430, 180},
         1.0f,
         0.0f,
         {265, 70}},
    };
    VLSGraphicGroup* owner = graphic("owner");
    engine::Node* node = owner->getNode();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        node->setScale(1.0f);
        node->setRotation(0.0f);
        node->setPosition(Vec2(240, 60));
        owner->setGestures(c.gestures);
        touch(TouchPhase::Began, 1, {280, 160});
        ASSERT_EQ(controller->getMultiTouchOwner(), owner);
        touch(TouchPhase::Began, 2, {380, 160});
        touch(TouchPhase::Moved, 2, c.secondTo);
        EXPECT_NEAR(node->getScaleX(), c.scale, 1e-5);
        EXPECT_NEAR(node->getScaleY(), c.scale, 1e-5);
        EXPECT_NEAR(node->getRotation(), c.rotation, 1e-4);
        EXPECT_NEAR(node->getPosition().x, c.position.x, 1e-4);
        EXPECT_NEAR(node->getPosition().y, c.position.y, 1e-4);
        touch(TouchPhase::Ended, 1, {280, 160});
        touch(TouchPhase::Ended, 2, c.secondTo);
    }
}

TEST_F(TouchTest, LiftingAFingerMakesTheOwnersStateTheBaselineOfTheNextGesture) {
    // Fingers 1 at (280, 160) and 2 at (380, 160); one of them moves 50 points outwards (scale
    // 1.5), then either the finger that moved or the one that stayed lifts. A new finger 100
    // points from the finger left, then 150: 1.5 times the new baseline. The finger left must
    // measure from where it is now, not from where it began.
    struct Case {
        const char* what;
        int moving;
        Vec2 movedTo;
        int lifting;
        Vec2 newFinger;
        Vec2 newFingerTo;
    };
    const Case cases[] = {
        {"the finger that moved lifts", 1, {230, 160}, 1, {280, 160}, {230, 160}},
        {"the finger that stayed lifts", 2, {430, 160}, 1, {330, 160}, {280, 160}},
    };
    VLSGraphicGroup* owner = graphic("owner");
    owner->setGestures(VLSGraphicGroup::kGesturePinchScale);
    engine::Node* node = owner->getNode();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        node->setScale(1.0f);
        node->setPosition(Vec2(240, 60));
        touch(TouchPhase::Began, 1, {280, 160});
        ASSERT_EQ(controller->getMultiTouchOwner(), owner);
        touch(TouchPhase::Began, 2, {380, 160});
        touch(TouchPhase::Moved, c.moving, c.movedTo);
        ASSERT_NEAR(node->getScaleX(), 1.5f, 1e-5);
        const Vec2 lifted = c.moving == c.lifting ? c.movedTo : Vec2(280, 160);
        touch(TouchPhase::Ended, c.lifting, lifted);
        touch(TouchPhase::Began, 3, c.newFinger);
        touch(TouchPhase::Moved, 3, c.newFingerTo);
        EXPECT_NEAR(node->getScaleX(), 2.25f, 1e-5);
        EXPECT_NEAR(node->getScaleY(), 2.25f, 1e-5);
        const int left = c.lifting == 1 ? 2 : 1;
        touch(TouchPhase::Ended, 3, c.newFingerTo);
        touch(TouchPhase::Ended, left, c.moving == left ? c.movedTo : Vec2(380, 160));
    }
}

TEST_F(TouchTest, ASymbolSpritePassesTouchesIntoItsSymbolWhileItsGroupIsVisible) {
    struct Case {
        const char* what;
        const char* group;
        Vec2 at;
        bool visible;
        Heard expected;
    };
    // Group s covers (100..150, 230..280), s2 (sharing its node with its sprite) 60 points to
    // the right. In each, the inner dot at half size is the upper right quarter, inside the
    // inner symbol's clip (its right half); the inner graphic "left", the upper left quarter,
    // is outside the clip. A tap nothing takes is an empty tap.
    const Case cases[] = {
        {"on the inner dot", "s", {137, 267}, true, {"inner began"}},
        {"on the sprite beside the dot", "s", {110, 240}, true, {"empty tap"}},
        {"on a graphic outside the inner symbol's clip", "s", {112, 267}, true, {"empty tap"}},
        {"on the dot of a hidden sprite", "s", {137, 267}, false, {"empty tap"}},
        {"on the inner dot, node shared", "s2", {197, 267}, true, {"inner began"}},
        {"beside the inner dot, node shared", "s2", {197, 240}, true, {"empty tap"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VLSGraphicGroup* group = graphic(c.group);
        ASSERT_NE(group, nullptr);
        c.visible ? group->show() : group->hide();
        forget();
        stroke(1, c.at, {});
        EXPECT_EQ(heard(), c.expected);
        EXPECT_EQ(page->getHeldGraphic(), nullptr);
        group->show();
    }
}

TEST_F(TouchTest, ASecondFingerSoonAfterTheFirstReachesNoGraphic) {
    struct Case {
        double after;
        Heard expected;
    };
    for (const Case& c : {Case{1.5, {}}, Case{2.5, {"a began", "a ended"}}}) {
        SCOPED_TRACE("second finger after " + std::to_string(c.after) + " s");
        touch(TouchPhase::Began, 1, {30, 20});
        seconds(c.after - kDt);
        forget();
        stroke(2, {110, 110}, {});
        EXPECT_EQ(heard(), c.expected);
        touch(TouchPhase::Ended, 1, {30, 20});
    }
}

} // namespace
} // namespace vorlen::test
