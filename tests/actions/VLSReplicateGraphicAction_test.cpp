/*
 * Copies a graphic group at run time and checks what each copy is, where it stands, how many one
 * action may make and when a copy leaves the stage. A test finds the action on the page by its
 * tag, fires it through the page's triggerAction or directly through actionCall, then asks it for
 * getLastReplica. That call gives the newest copy, so a test that compares two copies must keep
 * the first pointer before it fires again. The engine log is shared by the whole process, so tests
 * that read it clear it just before the calls they judge.
 */
#include "engine/scene/Scene.h"
#include "engine/system/Log.h"
#include "tests/actions/FollowTestSupport.h"
#include "vorlen/actions/VLSReplicateGraphicAction.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/resources/VLSResourceArray.h"

#include <gtest/gtest.h>

namespace vorlen::test {
namespace {

using engine::TouchPhase;

// The cast gives null both for a missing name and for a resource of another class.
VLSReplicateGraphicAction* replicator(VLSPage* page, const std::string& name) {
    return dynamic_cast<VLSReplicateGraphicAction*>(page->getResourceForTag(name));
}

TEST_F(FollowPageTest, EachCallMakesANewCopyWithItsChildrenOnTheSymbolAtTheOriginalsZOrder) {
    VLSReplicateGraphicAction* action = replicator(page, "copy stamp");
    ASSERT_NE(action, nullptr);
    VLSGraphicGroup* stamp = group("stamp");
    page->triggerAction("copy");
    VLSGraphicGroup* first = action->getLastReplica();
    page->triggerAction("copy");
    VLSGraphicGroup* second = action->getLastReplica();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(first, stamp);
    for (VLSGraphicGroup* copy : {first, second}) {
        // A run-time resource of the page, at a new index, showing the stored values.
        EXPECT_EQ(page->getResource(copy->getIndex()), copy);
        EXPECT_NE(copy->getIndex(), stamp->getIndex());
        EXPECT_EQ(copy->getName(), "stamp");
        EXPECT_EQ(positionOf(copy), engine::Vec2(400, 250));
        engine::Node* node = copy->getNodeIfAny();
        ASSERT_NE(node, nullptr);
        // On stage with the page.
        engine::Node* root = node;
        // The depth of the copy below the scene is not assumed, so the walk goes up to the topmost
        // node before comparing.
        while (root->getParent())
            root = root->getParent();
        EXPECT_EQ(root, static_cast<engine::Node*>(engine::Director::shared().getRunningScene()));
        EXPECT_EQ(node->getZOrder(), 5);
        // The child came along, as a copy of its own.
        ASSERT_EQ(copy->getChildren()->count(), 1u);
        // A child shared with the original would also give a count of one, so its identity is
        // compared too.
        EXPECT_NE(copy->getChildren()->getResourceAtIndex(0), group("stamp dot"));
    }
}

TEST_F(FollowPageTest, ACopyAtTheTouchStandsWhereTheFingerIs) {
    touch(TouchPhase::Began, {50, 250});
    // Fired between Began and Ended, while the finger is still down at (50, 250).
    page->triggerAction("stamp here");
    touch(TouchPhase::Ended, {50, 250});
    VLSGraphicGroup* copy = replicator(page, "copy stamp at touch")->getLastReplica();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(positionOf(copy), engine::Vec2(50, 250));
    EXPECT_EQ(positionOf(group("stamp")), engine::Vec2(400, 250));
}

TEST_F(FollowPageTest, AGraphicThatIsNoGroupIsNotCopied) {
    const std::size_t before = page->getResourceCount();
    engine::Log::clear();
    page->triggerAction("copy plain");
    EXPECT_EQ(page->getResourceCount(), before);
    EXPECT_EQ(replicator(page, "copy the plain graphic")->getLastReplica(), nullptr);
    // An assertion that ends the test, because back() on an empty list is undefined.
    ASSERT_FALSE(engine::Log::lines().empty());
    EXPECT_NE(engine::Log::lines().back().find("not a graphic group"), std::string::npos);
}

TEST_F(FollowPageTest, OneActionMakesAtMostTheLimitOfCopiesWithOneLogLine) {
    VLSReplicateGraphicAction* action = replicator(page, "copy stamp");
    for (std::size_t i = 0; i < kVLSReplicasMax; ++i)
        action->actionCall();
    EXPECT_EQ(action->getReplicaCount(), kVLSReplicasMax);
    VLSGraphicGroup* last = action->getLastReplica();
    const std::size_t count = page->getResourceCount();
    engine::Log::clear();
    action->actionCall();
    // The second refused call matters: a line logged per refusal would give two lines here, not
    // one.
    action->actionCall();
    EXPECT_EQ(action->getLastReplica(), last);
    EXPECT_EQ(page->getResourceCount(), count);
    EXPECT_EQ(engine::Log::lines().size(), 1u);
}

TEST_F(FollowPageTest, CopiesLeaveWithTheirPage) {
    page->triggerAction("copy");
    VLSGraphicGroup* copy = replicator(page, "copy stamp")->getLastReplica();
    ASSERT_NE(copy, nullptr);
    // The extra reference keeps the node alive after its page is gone; the copy itself is not
    // touched again after the trigger below.
    engine::Ref<engine::Node> node = engine::retainRef(copy->getNodeIfAny());
    page->triggerAction("leave");
    frames(4);
    ASSERT_EQ(currentPageName(), "g");
    // The copy's node left the stage with the old page.
    engine::Node* root = node.get();
    // For a detached node the loop does not run and root is the node itself, which also differs
    // from the running scene.
    while (root->getParent())
        root = root->getParent();
    EXPECT_NE(root, static_cast<engine::Node*>(engine::Director::shared().getRunningScene()));
}

} // namespace
} // namespace vorlen::test
