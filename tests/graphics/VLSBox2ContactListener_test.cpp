// Contacts between physics layers answer the page's frequent hit tests that name two of them:
// once per contact begin, whichever of the two is the source, and no longer by polling.

#include "tests/graphics/PhysicsTestSupport.h"
#include "vorlen/actions/VLSHitTestAction.h"
#include "vorlen/graphics/VLSBox2ContactListener.h"
#include "vorlen/resources/VLSResourceArray.h"

#include <box2d/b2_world.h>
#include <gtest/gtest.h>

namespace vorlen::test {
namespace {

class ContactTest : public PhysicsTest {};

// A hit linker that notes whether the world was in the middle of its step when it ran.
class LockProbe : public VLSAction {
public:
    explicit LockProbe(VLSPage* page) : VLSAction(nullptr), m_page(page) {}
    void _trigger() override {
        ++runs;
        lockedRuns += m_page->getWorld()->IsLocked() ? 1 : 0;
    }
    int runs = 0;
    int lockedRuns = 0;

private:
    VLSPage* m_page;
};

TEST_F(ContactTest, HitTestsBetweenTwoPhysicsLayersAreToldOfContactBeginsNotPolled) {
    VLSBox2ContactListener* listener = page->getContactListener();
    ASSERT_NE(listener, nullptr);
    ASSERT_EQ(listener->getHitTests().size(), 2u);
    for (VLSHitTestAction* test : listener->getHitTests())
        EXPECT_TRUE(test->isAnsweredByContacts());
    // Falling: nothing touches yet.
    seconds(0.5);
    EXPECT_EQ(heardCount("box hit ground"), 0);
    // Landed and resting for two seconds: one contact began, in either order of the two.
    seconds(2.5);
    EXPECT_EQ(heardCount("box hit ground"), 1);
    EXPECT_EQ(heardCount("ground hit box"), 1);
    // Lifted off and dropped again: a second contact begin.
    b2Body* box = layer("box")->getBody();
    box->SetTransform(b2Vec2(box->GetPosition().x, 6.0f), 0.0f);
    seconds(0.25);
    EXPECT_EQ(heardCount("box hit ground"), 1);
    seconds(2.0);
    EXPECT_EQ(heardCount("box hit ground"), 2);
    EXPECT_EQ(heardCount("ground hit box"), 2);
    // The crate and the ball rest on the ground too, but no hit test names them.
    EXPECT_EQ(recorder->heard.size(), 4u);
}

} // namespace
} // namespace vorlen::test

namespace vorlen::test {
namespace {

TEST_F(ContactTest, HitLinkersRunAfterTheWorldsStepSoTheyMayMakeAndDestroyBodies) {
    VLSHitTestAction* test = page->getContactListener()->getHitTests().front();
    auto* probe = new LockProbe(page);
    page->addRuntimeResource(probe);
    test->getHitLinkers()->pushBack(probe);
    seconds(3.0);
    EXPECT_EQ(probe->runs, 1);
    EXPECT_EQ(probe->lockedRuns, 0);
}

} // namespace
} // namespace vorlen::test
