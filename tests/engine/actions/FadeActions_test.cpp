/*
 * Checks the opacity actions: interpolation from the value found at the start to a fixed end, and
 * its conversion to a byte. An overshooting ease supplies progress outside 0 to 1, and the static
 * opacityAt is also called directly for such values. The remaining tests cover children, the
 * FadeIn and FadeOut pair, and reuse of one action from different starting values.
 */
#include "engine/actions/EaseAction.h"
#include "engine/actions/FadeActions.h"
#include "tests/engine/ActionTestSupport.h"

using namespace action_test;

namespace {

class FadeActionsTest : public ActionTest {};

TEST_F(FadeActionsTest, FadeToInterpolatesAndTruncatesTowardZero) {
    RecordingNode* node = new RecordingNode();
    NodeHolder hold(node);
    node->setOpacity(255);
    node->clearCalls();
    FadeTo* fade = FadeTo::create(1.0f, 0);
    fade->startWithTarget(node);
    fade->update(0.5f);
    EXPECT_EQ(node->getOpacity(), 127); // 127.5 truncated
    fade->update(0.25f);
    EXPECT_EQ(node->getOpacity(), 191); // 191.25
    fade->update(1.0f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->calls, (std::vector<std::string>{"opacity", "opacity", "opacity"}));
    EXPECT_EQ(fade->reverse(), nullptr);
}

TEST_F(FadeActionsTest, OvershootingEaseIsHeldInsideTheByteRange) {
    // Back in is about -0.08 at t = 0.3: 200 · -0.08 = -16 must not wrap around to 240.
    Node* node = keep(Node::create());
    node->setOpacity(0);
    EaseAction* ease = EaseBackIn::create(FadeTo::create(1.0f, 200));
    ease->startWithTarget(node);
    ease->update(0.3f);
    EXPECT_EQ(node->getOpacity(), 0);
    // 255 · 1.2 = 306 is held at 255, and 255 - 306 = -51 in the next check is held at 0.
    EXPECT_EQ(FadeTo::opacityAt(0, 255, 1.2f), 255);
    EXPECT_EQ(FadeTo::opacityAt(255, 0, 1.2f), 0);
    // The result is limited, not the progress: 100 + 100 · (-0.5) = 50 is a valid byte and stays,
    // although t is below 0.
    EXPECT_EQ(FadeTo::opacityAt(100, 200, -0.5f), 50);
}

TEST_F(FadeActionsTest, FadeChangesOnlyTheNodeNotItsChildren) {
    Node* parent = keep(Node::create());
    Node* child = Node::create();
    parent->addChild(child);
    parent->runAction(FadeTo::create(0.25f, 0));
    frames(20);
    EXPECT_EQ(parent->getOpacity(), 0);
    EXPECT_EQ(child->getOpacity(), 255);
}

TEST_F(FadeActionsTest, FadeInAndFadeOutAreEachOthersReverse) {
    Node* node = keep(Node::create());
    node->setOpacity(40);
    FadeIn* in = FadeIn::create(1.0f);
    in->startWithTarget(node);
    in->update(1.0f);
    EXPECT_EQ(node->getOpacity(), 255);
    FadeTo* out = in->reverse();
    // reverse() is declared with the base type FadeTo, so the real class has to be checked by a
    // cast.
    ASSERT_NE(dynamic_cast<FadeOut*>(out), nullptr);
    out->startWithTarget(node);
    out->update(1.0f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_NE(dynamic_cast<FadeIn*>(out->reverse()), nullptr);
}

TEST_F(FadeActionsTest, FadeStartsFromTheOpacityAtEachStart) {
    Node* node = keep(Node::create());
    FadeTo* fade = keep(FadeTo::create(0.25f, 100));
    node->setOpacity(200);
    node->runAction(fade);
    // The first frame is progress 0, so nine frames make eight steps of 1/64 s, or 0.125 s of 0.25
    // s.
    frames(9); // half-way: 200 - 50
    EXPECT_EQ(node->getOpacity(), 150);
    // Lets the first run finish before the same action is started again.
    frames(20);
    node->setOpacity(0);
    node->runAction(fade);
    // Now 0 + 50: the start value was read again, not kept at 200.
    frames(9);
    EXPECT_EQ(node->getOpacity(), 50);
}

} // namespace
