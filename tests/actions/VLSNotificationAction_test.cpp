// The notification action posts its message through the resource manager: the player's own
// observer of every message passes it to the host's notify (the desktop host behind the JNI
// environment without a JVM), once per call, and actions observing the message react at once.

#include "engine/platform/jni/FakeJvm.h"
#include "engine/platform/jni/JniLookup.h"
#include "host/DesktopHost.h"
#include "tests/actions/TimelineTestSupport.h"
#include "vorlen/actions/VLSNotificationAction.h"
#include "vorlen/player/MyNotificationObserver.h"

namespace {

using namespace timeline_test;

class NotificationActionTest : public TimelineTest {
protected:
    void SetUp() override {
        TimelineTest::SetUp();
        engine::JniLookup::setJavaVM(m_jvm.getJavaVM());
        m_observer = new MyNotificationObserver();
        m_manager->addNotificationObserver(m_observer, "");
    }
    void TearDown() override {
        m_manager->removeNotificationObserver(m_observer, "");
        m_observer->release();
        TimelineTest::TearDown();
        engine::JniLookup::setJavaVM(nullptr);
    }

    // A notification action made by the factory from its file form, placed at id.
    VLSNotificationAction* notification(std::uint32_t id, const std::string& message,
                                        std::uint32_t group, float start, float delay = 0.0f) {
        VLSResource* made = m_manager->newResourceWithProperties(
            withGroup(
                dict({{1, num(2038)}, {205, real(start)}, {301, real(delay)}, {501, str(message)}}),
                group),
            m_symbol, false);
        auto* action = dynamic_cast<VLSNotificationAction*>(made);
        EXPECT_NE(action, nullptr);
        made->setIndex(id);
        m_symbol->replaceRuntimeResource(id, made);
        made->release();
        return action;
    }

    engine::FakeJvm m_jvm;
    host::DesktopHost m_host{m_jvm};
    MyNotificationObserver* m_observer = nullptr;
};

TEST_F(NotificationActionTest, EachPostReachesTheHostsNotifyExactlyOnce) {
    VLSNotificationAction* entered = notification(5, "entered", 4, 0.0f);
    notification(6, "later", 4, 0.5f);
    VLSActionGroup* g = group(4, "prologue", "6,7", 0.0f);
    EXPECT_EQ(entered->getMessage(), "entered");
    EXPECT_EQ(entered->getActionType(), VLSAction::kActionTypeGeneral);
    EXPECT_EQ(entered->getClassName(), "VLSNotificationAction");

    g->trigger();
    // The call at 0 posts inside the group's start.
    EXPECT_EQ(m_host.getNotifications(), std::vector<std::string>{"entered"});
    seconds(2.0f);
    EXPECT_EQ(m_host.getNotifications(), (std::vector<std::string>{"entered", "later"}));
    EXPECT_FALSE(g->isRunning());
    EXPECT_EQ(m_jvm.getLiveLocalRefCount(), 0u);
}

TEST_F(NotificationActionTest, AnObservingInstantCallRunsAtOnceEvenWhenDisabled) {
    LoggingCall* observer = call(5, "observer", kNone, 0.0f);
    observer->setEnabled(false);
    observer->getObservations(true)->push_back("ring");
    m_manager->addInternalNotificationObserver(observer, "ring");
    VLSNotificationAction* ring = notification(6, "ring", kNone, 0.0f);

    ring->trigger();
    EXPECT_EQ(countOf("call observer"), 1);
    EXPECT_EQ(m_host.getNotifications(), std::vector<std::string>{"ring"});
    EXPECT_FALSE(ring->isRunning());

    // Without a manager there is nowhere to post: nothing happens.
    auto* orphan = new VLSNotificationAction(dict({{501, str("ring")}}));
    orphan->trigger();
    EXPECT_EQ(m_host.getNotifications().size(), 1u);
    EXPECT_EQ(countOf("call observer"), 1);
    orphan->release();
}

} // namespace
