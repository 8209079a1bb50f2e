// The open-address action hands its address to the host's web view through the JNI bridge (the
// desktop host behind the JNI environment without a JVM), unchanged and once per call.

#include "tests/actions/ControlPageTestSupport.h"
#include "vorlen/actions/VLSOpenURLAction.h"
#include "vorlen/graphics/VLSSymbol.h"

namespace {

using namespace control_test;

class OpenURLTest : public ControlPageTest {};

TEST_F(OpenURLTest, ThePageTimelineOpensItsAddressInTheHostOnceAndAnEmptyAddressNothing) {
    VLSPageController* controller = startControl();
    // c1's prologue: "site" at 0 s, "blank" (no address) at 0.25 s.
    seconds(1.0);
    const std::vector<std::string> opened{"https://example.org/c1?a=1&b=2"};
    EXPECT_EQ(host.getOpenedUrls(), opened);
    int webViewCalls = 0;
    for (const engine::HostCall& call : jvm.getCalls())
        webViewCalls += call.method == "DisplayWebView";
    EXPECT_EQ(webViewCalls, 1);
    EXPECT_EQ(jvm.getLiveLocalRefCount(), 0u);

    VLSSymbol* page = controller->getCurrentPage();
    ASSERT_NE(page, nullptr);
    auto* site = dynamic_cast<VLSOpenURLAction*>(page->getResourceForTag("site"));
    auto* blank = dynamic_cast<VLSOpenURLAction*>(page->getResourceForTag("blank"));
    ASSERT_NE(site, nullptr);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(site->getClassName(), "VLSOpenURLAction");
    EXPECT_EQ(site->getActionType(), VLSAction::kActionTypeGeneral);
    EXPECT_EQ(blank->getAddress(), "");

    // Every call opens again.
    page->triggerAction(site);
    EXPECT_EQ(host.getOpenedUrls().size(), 2u);
    EXPECT_FALSE(site->isRunning());
}

} // namespace
