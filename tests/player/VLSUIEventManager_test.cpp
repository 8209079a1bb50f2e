/*
 * Checks how the manager numbers graphics with codes and routes touch and edit reports back to
 * them by code. The graphics are bare addresses that are compared and not read, so no scene is
 * needed. A recording subclass overrides the two delivery hooks and turns whatever would reach a
 * graphic into one ordered list. Apart from the last test, each builds its own manager, so its
 * counter starts at a known value.
 */
#include "vorlen/core/VLSLimits.h"
#include "vorlen/player/VLSUIEventManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorlen {
namespace {

// Graphics are only held by address here: stand-ins at distinct addresses.
struct Graphics {
    // Four ints give four distinct addresses, so indexes 0 to 3 are valid. No VLSGraphic lives
    // there, so the pointers must not be read through.
    int storage[4] = {};
    VLSGraphic* operator[](int i) { return reinterpret_cast<VLSGraphic*>(&storage[i]); }
};

// Records what the manager hands to graphics.
class RecordingManager : public VLSUIEventManager {
public:
    using VLSUIEventManager::VLSUIEventManager;
    // One record type for both hooks keeps touches and edits in a single list, so their order is
    // compared too.
    struct Delivery {
        VLSGraphic* graphic;
        std::uint32_t code;
        std::string what;
        bool operator==(const Delivery&) const = default;
    };
    std::vector<Delivery> deliveries;

protected:
    void deliverTouchUI(VLSGraphic* graphic, std::uint32_t code, int event) override {
        deliveries.push_back({graphic, code, "touch " + std::to_string(event)});
    }
    void deliverCompleteEdit(VLSGraphic* graphic, std::uint32_t code,
                             const std::string& text) override {
        deliveries.push_back({graphic, code, "edit " + text});
    }
};

TEST(VLSUIEventManagerTest, CodesStartAtOneAndAFreedCodeIsNotReusedAtOnce) {
    Graphics g;
    VLSUIEventManager manager;
    EXPECT_EQ(manager.getNewUICode(g[0]), 1u);
    EXPECT_EQ(manager.getNewUICode(g[1]), 2u);
    // Freeing 1 drops its graphic but does not turn the counter back, so the next code is 3. A
    // late report for 1 then finds nobody instead of a newer graphic.
    manager.removeUICode(1);
    EXPECT_EQ(manager.getGraphicForUICode(1), nullptr);
    EXPECT_EQ(manager.getNewUICode(g[2]), 3u);
    EXPECT_EQ(manager.getGraphicForUICode(2), g[1]);
    EXPECT_EQ(manager.getGraphicForUICode(3), g[2]);
    EXPECT_EQ(manager.getRegisteredCount(), 2u);
}

TEST(VLSUIEventManagerTest, CounterWrapsPastTheHighestCodeToOne) {
    Graphics g;
    // The argument is the last code taken as given, so the first request yields kVLSUICodeMax
    // itself.
    VLSUIEventManager manager(kVLSUICodeMax - 1u);
    EXPECT_EQ(manager.getNewUICode(g[0]), kVLSUICodeMax);
    // Neither the all-ones "no code" nor 0 is handed out.
    EXPECT_EQ(manager.getNewUICode(g[1]), 1u);
    EXPECT_EQ(manager.getNewUICode(g[2]), 2u);
    // A registration made before the wrap survives it.
    EXPECT_EQ(manager.getGraphicForUICode(kVLSUICodeMax), g[0]);
    EXPECT_EQ(manager.getGraphicForUICode(kVLSNoUICode), nullptr);
    EXPECT_EQ(manager.getGraphicForUICode(0), nullptr);
}

TEST(VLSUIEventManagerTest, NullGraphicGetsNoCodeAndLeavesTheCounter) {
    VLSUIEventManager manager;
    EXPECT_EQ(manager.getNewUICode(nullptr), kVLSNoUICode);
    // The null graphic is turned away before the counter moves, so the first real one would still
    // get 1.
    EXPECT_EQ(manager.getLastUICode(), 0u);
    EXPECT_EQ(manager.getRegisteredCount(), 0u);
}

TEST(VLSUIEventManagerTest, ReportsReachTheGraphicOfTheirCodeOnly) {
    Graphics g;
    RecordingManager manager;
    const std::uint32_t video = manager.getNewUICode(g[0]);
    const std::uint32_t edit = manager.getNewUICode(g[1]);
    const std::uint32_t gone = manager.getNewUICode(g[2]);
    // Removed before the reports, so this code was valid once, while 99 below was never given out.
    manager.removeUICode(gone);

    manager.touchBeganForUICode(video);
    manager.touchEndedForUICode(video);
    manager.sendCompleteEditTextMessage(edit, "hello");
    manager.touchBeganForUICode(gone);
    manager.touchEndedForUICode(99);
    manager.sendCompleteEditTextMessage(gone, "lost");
    manager.sendCompleteEditTextMessage(kVLSNoUICode, "none");

    // Of seven reports three arrive. A began touch is event 0 and an ended one is event 1.
    const std::vector<RecordingManager::Delivery> expected = {
        {g[0], video, "touch 0"},
        {g[0], video, "touch 1"},
        {g[1], edit, "edit hello"},
    };
    EXPECT_EQ(manager.deliveries, expected);
}

TEST(VLSUIEventManagerTest, SharedManagerIsCreatedOnceAndKeepsItsCodes) {
    Graphics g;
    VLSUIEventManager* shared = VLSUIEventManager::sharedUIEventManager();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(VLSUIEventManager::sharedUIEventManager(), shared);
    const std::uint32_t code = shared->getNewUICode(g[3]);
    EXPECT_EQ(VLSUIEventManager::sharedUIEventManager()->getGraphicForUICode(code), g[3]);
    // The shared manager outlives this test but g does not, so a code left registered would keep a
    // dangling address.
    shared->removeUICode(code);
}

} // namespace
} // namespace vorlen
