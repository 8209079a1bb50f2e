/*
 * Checks the observer lists of a notification registry on their own, without a resource manager:
 * merging, delivering and posting while the lists change. Recording observers append
 * "name:message" to one shared vector, which shows who was told and in which order. Callbacks set
 * on an observer alter the lists in the middle of a delivery.
 */
#include "ResourcesTestSupport.h"
#include "vorlen/resources/VLSNotificationRegistry.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorlen {
namespace {

using List = VLSNotificationRegistry::ObserverList;

TEST(VLSNotificationRegistry, MovingKeepsTheOrderAfterTheTargetsOwnAndDropsBlankedEntries) {
    std::vector<std::string> heard;
    test::RecordingObserver a("a", &heard), b("b", &heard), c("c", &heard);
    VLSNotificationRegistry source, target;
    target.add(&c, "go");
    source.add(&a, "go");
    source.add(&b, "go");
    source.add(&a, "go");
    source.remove(&b, "go"); // blanked: nothing to move
    source.add(&b, "other");
    source.moveInto(target);

    EXPECT_FALSE(source.hasMessage("go"));
    EXPECT_FALSE(source.hasMessage("other"));
    // The source list was a, blank, a. The target's c was there first, so the result is c, a, a,
    // with the duplicate kept.
    EXPECT_EQ(*target.observersFor("go", false), (List{&c, &a, &a}));
    EXPECT_EQ(*target.observersFor("other", false), (List{&b}));
}

TEST(VLSNotificationRegistry, ADeliveryOverTheCallersListStopsAtTheLengthItStartedWith) {
    std::vector<std::string> heard;
    test::RecordingObserver a("a", &heard), late("late", &heard);
    List list{&a};
    a.setOnNotify([&](const std::string&) { list.push_back(&late); });
    VLSNotificationRegistry::deliver(list, "go");
    EXPECT_EQ(heard, std::vector<std::string>{"a:go"});
    a.setOnNotify({});
    // This delivery starts with two entries, so late is told as well.
    VLSNotificationRegistry::deliver(list, "go");
    EXPECT_EQ(heard, (std::vector<std::string>{"a:go", "a:go", "late:go"}));
}

TEST(VLSNotificationRegistry, AListTakenForAPostOutlivesTheRegistryDroppingIt) {
    std::vector<std::string> heard;
    test::RecordingObserver a("a", &heard), b("b", &heard);
    VLSNotificationRegistry internal, normal;
    normal.add(&a, "go");
    normal.add(&b, "go");
    a.setOnNotify([&](const std::string&) { normal.clear(); });
    VLSNotificationRegistry::post(internal, normal, "go");
    // The list lived on through the clearing, and b, blanked by it, was skipped.
    EXPECT_EQ(heard, std::vector<std::string>{"a:go"});
    EXPECT_FALSE(normal.hasMessage("go"));
}

} // namespace
} // namespace vorlen
