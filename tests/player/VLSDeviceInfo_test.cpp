/*
 * Builds device information from small code dictionaries and checks what the loader makes of them.
 * In the outer dictionary code 101 holds the main model index and code 102 the list of devices,
 * and a list position serves as the device's index everywhere else. One group of tests loads good,
 * incomplete and wrongly typed values and reads back the validity, the error text and the text of
 * what was passed over. The rest take a loaded object further: copying it, choosing the candidate
 * nearest to a screen, and scaling a device against the main model.
 */
#include "tests/player/DeviceTestSupport.h"
#include "vorlen/player/VLSDevice.h"
#include "vorlen/player/VLSDeviceInfo.h"

#include <vector>

namespace device_test {
namespace {

using VLSDeviceInfoTest = DeviceTest;

// One device in plain form, so that a test can state its list inline. The size is the text
// "width,height", as it stands in the dictionary.
struct DeviceSpec {
    const char* name;
    const char* size;
    bool candidate;
};

// Starts from a dictionary with an empty device list and appends the specs in order, so spec 0
// becomes device 0. The main model index goes in as given: -1, or 2 with two devices, reaches the
// loader unchanged.
VLSCodeDictionary* infoOf(int mainModelIndex, const std::vector<DeviceSpec>& devices) {
    VLSCodeDictionary* d = deviceInfoDictionary(mainModelIndex, {});
    // The cast is unchecked: it relies on the builder putting an array under 102 even when it is
    // given no devices.
    auto* list = static_cast<VLSArray*>(d->getObjectForKey(102));
    for (const DeviceSpec& s : devices)
        list->addObject(deviceDictionary(s.name, s.size, s.candidate));
    return d;
}

// A null device becomes the text "(none)", so a lookup that finds nothing fails as a readable
// mismatch, and a test can also expect it as an answer.
std::string nameOf(const VLSDevice* device) {
    return device ? device->getName() : "(none)";
}

TEST_F(VLSDeviceInfoTest, LoadsDevicesInFileOrderAndStartsOnTheMainModel) {
    // The main model is device 1 because 0 is what a missing index reads as; with 0 the test could
    // not tell a read index from the default.
    VLSDeviceInfo info(infoOf(1, {{"phone", "640,960", true}, {"tablet", "768,1024", false}}));
    ASSERT_TRUE(info.getError().empty()) << info.getError();
    EXPECT_TRUE(info.isValid());
    EXPECT_EQ(info.getClassName(), "VLSDeviceInfo");
    ASSERT_EQ(info.getDeviceCount(), 2u);
    EXPECT_EQ(nameOf(info.getDeviceAtIndex(0)), "phone");
    EXPECT_EQ(info.getDeviceAtIndex(0)->getSize(), engine::Size(640.0f, 960.0f));
    EXPECT_TRUE(info.getDeviceAtIndex(0)->isCandidate());
    EXPECT_EQ(nameOf(info.getDeviceAtIndex(1)), "tablet");
    EXPECT_FALSE(info.getDeviceAtIndex(1)->isCandidate());
    // The index just past the last device gives null instead of reading outside the list.
    EXPECT_EQ(info.getDeviceAtIndex(2), nullptr);
    EXPECT_EQ(info.getMainModelIndex(), 1);
    // Compared as pointers: the main model and the current device are the very object in the list,
    // not copies of it.
    EXPECT_EQ(info.getMainModelDevice(), info.getDeviceAtIndex(1));
    EXPECT_EQ(info.getCurrentDevice(), info.getDeviceAtIndex(1));
}

TEST_F(VLSDeviceInfoTest, LoadingAgainReplacesTheDevices) {
    VLSDeviceInfo info(infoOf(0, {{"a", "10,10", true}, {"b", "20,20", true}}));
    // If the second load added to the first, the count would be 3 and index 0 would still name
    // "a".
    ASSERT_TRUE(info.initWithProperties(infoOf(0, {{"c", "30,30", true}})));
    ASSERT_EQ(info.getDeviceCount(), 1u);
    EXPECT_EQ(nameOf(info.getCurrentDevice()), "c");
}

// Device information without a usable main model still loads: values of the wrong kind are
// read as absent, and the result has no valid main model (pages then keep scale 1).
TEST_F(VLSDeviceInfoTest, InformationWithoutAUsableMainModelLoadsWithTheDefaults) {
    struct Case {
        const char* what;
        VLSCodeDictionary* properties;
        std::size_t devices;
        const char* ignoredPart; // empty: nothing passed over
    };
    VLSCodeDictionary* noList = VLSCodeDictionary::dictionary();
    // The index is present and usable here, so the missing list is the one thing that differs from
    // good information.
    noList->setObjectForKey(VLSNumber::numberWithInteger(0), 101);
    VLSCodeDictionary* listNotArray = infoOf(0, {});
    // Puts a text in place of the array under the same code; the loader then has no devices and
    // must mention 102 among what it passed over.
    listNotArray->setObjectForKey(VLSString::stringWithString("ipad"), 102);
    // Width 0 with height 768: one side of zero is enough to make the main model unusable.
    VLSCodeDictionary* flatOnly = infoOf(0, {{"flat", "0,768", true}});
    const Case cases[] = {
        {"no device list", noList, 0, ""},
        {"empty device list", infoOf(0, {}), 0, ""},
        {"device list not an array", listNotArray, 0, "102"},
        {"negative main model index", infoOf(-1, {{"a", "10,10", true}}), 1, ""},
        {"main model index past the end", infoOf(2, {{"a", "1,1", true}, {"b", "1,1", true}}), 2,
         ""},
        {"main model without width", flatOnly, 1, ""},
        {"main model without size code", infoOf(0, {{"nosize", "", true}}), 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VLSDeviceInfo info;
        EXPECT_TRUE(info.initWithProperties(c.properties));
        EXPECT_TRUE(info.getError().empty()) << info.getError();
        // Both sides must agree: either the case expects nothing passed over and the report is
        // empty, or it expects something and the report has text.
        EXPECT_EQ(std::string(c.ignoredPart).empty(), info.getIgnored().empty())
            << info.getIgnored();
        // Searching for an empty text succeeds at once, so for those cases the check above is the
        // one that counts.
        EXPECT_NE(info.getIgnored().find(c.ignoredPart), std::string::npos) << info.getIgnored();
        EXPECT_FALSE(info.isValid());
        EXPECT_EQ(info.getDeviceCount(), c.devices);
        // A pointer comparison, which holds whether both are null or both are the same device
        // without a usable size.
        EXPECT_EQ(info.getCurrentDevice(), info.getMainModelDevice());
        // Without a valid main model every screen scale is 1.
        EXPECT_EQ(info.getScreenScaleForDevice(info.getDeviceAtIndex(0)), 1.0f);
    }
    // No dictionary at all is a real failure, unlike the unusable values above: the call returns
    // false and fills the error text, not the ignored text.
    VLSDeviceInfo info;
    EXPECT_FALSE(info.initWithProperties(nullptr));
    EXPECT_NE(info.getError().find("no device information"), std::string::npos);
}

TEST_F(VLSDeviceInfoTest, ValuesOfTheWrongKindKeepTheirDefaultsAndTheirPlaces) {
    // A main model index stored as a real number is converted; one stored as text is read as
    // absent (index 0).
    VLSCodeDictionary* realIndex = infoOf(0, {{"a", "10,10", true}, {"b", "20,20", true}});
    // 1.0 becomes index 1, so the main model is "b" and nothing is reported as passed over.
    realIndex->setObjectForKey(VLSNumber::numberWithDouble(1.0), 101);
    VLSDeviceInfo converted(realIndex);
    EXPECT_EQ(nameOf(converted.getMainModelDevice()), "b");
    EXPECT_TRUE(converted.getIgnored().empty()) << converted.getIgnored();

    // The text "1" replaces a good index 1. Were the text parsed, the main model would be "b"; "a"
    // shows that it fell back to index 0.
    VLSCodeDictionary* textIndex = infoOf(1, {{"a", "10,10", true}, {"b", "20,20", true}});
    textIndex->setObjectForKey(VLSString::stringWithString("1"), 101);
    VLSDeviceInfo defaulted(textIndex);
    EXPECT_EQ(nameOf(defaulted.getMainModelDevice()), "a");
    EXPECT_NE(defaulted.getIgnored().find("101"), std::string::npos) << defaulted.getIgnored();

    // An entry that is not a dictionary stays in its place as a device of the defaults, so the
    // main model index still names the device after it.
    VLSCodeDictionary* entryNotDictionary = infoOf(1, {});
    auto* list = static_cast<VLSArray*>(entryNotDictionary->getObjectForKey(102));
    // Takes position 0. Were it skipped, "model" would move to position 0 and the main model index
    // 1 would point past the end.
    list->addObject(VLSString::stringWithString("b"));
    list->addObject(deviceDictionary("model", "800,600", true));
    VLSDeviceInfo placed(entryNotDictionary);
    ASSERT_EQ(placed.getDeviceCount(), 2u);
    EXPECT_EQ(nameOf(placed.getMainModelDevice()), "model");
    EXPECT_TRUE(placed.isValid());
    EXPECT_EQ(placed.getDeviceAtIndex(0)->getSize(), engine::Size(0.0f, 0.0f));
    EXPECT_FALSE(placed.getDeviceAtIndex(0)->isCandidate());
    EXPECT_NE(placed.getIgnored().find("device 0"), std::string::npos) << placed.getIgnored();

    // The size written under the candidate code, as an editor that mixed up the codes would:
    // the device is no candidate and has no size.
    VLSCodeDictionary* mixedDevice = VLSCodeDictionary::dictionary();
    // Codes have their own meaning in a device dictionary: 101 is the name, 102 the candidate flag
    // and 103 the size.
    mixedDevice->setObjectForKey(VLSString::stringWithString("ipad"), 101);
    mixedDevice->setObjectForKey(VLSString::stringWithString("1024,768"), 102);
    VLSDeviceInfo mixed(deviceInfoDictionary(0, {mixedDevice}));
    ASSERT_EQ(mixed.getDeviceCount(), 1u);
    EXPECT_FALSE(mixed.getDeviceAtIndex(0)->isCandidate());
    // Nothing stands under 103, so the size stays 0 x 0, and as this device is the main model the
    // whole information is not valid.
    EXPECT_FALSE(mixed.isValid());
    EXPECT_NE(mixed.getIgnored().find("device 0: candidate"), std::string::npos)
        << mixed.getIgnored();
}

TEST_F(VLSDeviceInfoTest, OnlyTheMainModelNeedsASize) {
    // The main model is no candidate and still valid: the candidate flag matters to the fitting
    // search, not to validity.
    VLSDeviceInfo info(infoOf(0, {{"main", "1024,768", false}, {"blank", "0,0", true}}));
    EXPECT_TRUE(info.isValid()) << info.getError();
    EXPECT_EQ(info.getDeviceCount(), 2u);
}

TEST_F(VLSDeviceInfoTest, NeverInitialisedInfoIsNotValid) {
    VLSDeviceInfo info;
    EXPECT_FALSE(info.isValid());
    EXPECT_EQ(info.getDeviceCount(), 0u);
    EXPECT_EQ(info.getMainModelDevice(), nullptr);
}

TEST_F(VLSDeviceInfoTest, CopyOwnsItsDevicesAndKeepsTheCurrentPosition) {
    VLSDeviceInfo original(infoOf(0, {{"a", "100,100", true}, {"b", "200,200", true}}));
    // Moves the current device away from main model 0, so a copy that merely started again on its
    // main model would be caught.
    original.setCurrentDevice(original.getDeviceAtIndex(1));
    VLSDeviceInfo copy(original);
    ASSERT_EQ(copy.getDeviceCount(), 2u);
    EXPECT_NE(copy.getDeviceAtIndex(1), original.getDeviceAtIndex(1));
    // The copy finds its current device in its own list; a pointer carried over from the original
    // would depend on the original's lifetime.
    EXPECT_EQ(copy.getCurrentDevice(), copy.getDeviceAtIndex(1));
    original.getDeviceAtIndex(1)->setName("renamed");
    EXPECT_EQ(nameOf(copy.getDeviceAtIndex(1)), "b");
    EXPECT_TRUE(copy.isValid());
}

TEST_F(VLSDeviceInfoTest, MostFittingDeviceIsTheNearestCandidate) {
    struct Case {
        const char* what;
        std::vector<DeviceSpec> devices;
        engine::Size screen;
        const char* expected;
    };
    const Case cases[] = {
        {"exact match among candidates",
         {{"small", "640,960", true}, {"large", "1536,2048", true}, {"other", "1536,2048", false}},
         {1536, 2048},
         "large"},
        {"a non-candidate that matches exactly is passed over",
         {{"other", "1536,2048", false}, {"small", "640,960", true}},
         {1536, 2048},
         "small"},
        // 768 and 1280 are a quarter below and above 1024: equal distances, exactly.
        {"equal distances keep the first",
         {{"narrow", "768,1024", true}, {"wide", "1280,1024", true}},
         {1024, 1024},
         "narrow"},
        {"equal distances keep the first, other order",
         {{"wide", "1280,1024", true}, {"narrow", "768,1024", true}},
         {1024, 1024},
         "wide"},
        // Distances are of device / screen ratios: twice the screen is 1 off per side, half
        // of it 0.5.
        {"a device twice the screen is farther than one half of it",
         {{"big", "2048,1536", true}, {"half", "512,384", true}},
         {1024, 768},
         "half"},
        {"no candidate",
         {{"a", "1024,768", false}, {"b", "800,600", false}},
         {1024, 768},
         "(none)"},
        {"screen without a size", {{"a", "1024,768", true}}, {0, 0}, "(none)"},
    };
    for (const Case& c : cases) {
        // The main model is listed first and never a candidate, so it cannot be the answer by
        // accident.
        std::vector<DeviceSpec> devices = c.devices;
        // Its size is what makes the information valid. At 1000 x 1000 it is also nearer to a 1024
        // x 1024 screen (ratio about 0.98) than "narrow" or "wide" (0.25 off), so ignoring the
        // candidate flag would show.
        devices.insert(devices.begin(), {"model", "1000,1000", false});
        VLSDeviceInfo info(infoOf(0, devices));
        ASSERT_TRUE(info.isValid()) << c.what << ": " << info.getError();
        EXPECT_EQ(nameOf(info.getMostFittingDevice(c.screen)), c.expected) << c.what;
    }
}

TEST_F(VLSDeviceInfoTest, MostFittingDeviceReadsTheScreenFromThePlatform) {
    setWindow(1536.0f, 2048.0f, 2.0f);
    // "x" is exactly half the window on both sides, so the answer "large" shows that the size was
    // not divided by the 2 passed with it.
    VLSDeviceInfo info(infoOf(
        0, {{"small", "640,960", true}, {"large", "1536,2048", true}, {"x", "768,1024", true}}));
    EXPECT_EQ(nameOf(info.getMostFittingDevice()), "large");
    // The same object is asked again after the window changed, so an answer kept from the first
    // call would be wrong.
    setWindow(640.0f, 960.0f);
    EXPECT_EQ(nameOf(info.getMostFittingDevice()), "small");
}

TEST_F(VLSDeviceInfoTest, ScreenScaleIsTheRatioCloserToOne) {
    // Ratios are device side over model side, and the one less far from 1 wins. For 1280 x 192
    // they are 1.25 and 0.25, which is 0.25 and 0.75 off, so the scale is 1.25.
    VLSDeviceInfo info(infoOf(0, {{"model", "1024,768", true}}));
    struct Case {
        engine::Size device;
        float expected;
    };
    const Case cases[] = {
        {{2048, 1536}, 2.0f}, // both ratios 2
        {{2048, 768}, 1.0f},  // width 2, height 1
        {{1024, 1536}, 1.0f}, // width 1, height 2
        {{1536, 384}, 0.5f},  // width 1.5, height 0.5: a tie, the height ratio
        {{1280, 192}, 1.25f}, // width 1.25, height 0.25
        {{512, 1152}, 1.5f},  // width 0.5, height 1.5: a tie, the height ratio
        {{768, 1344}, 0.75f}, // width 0.75, height 1.75
    };
    for (const Case& c : cases) {
        // The device belongs to no list: the scale needs nothing but its size and the main
        // model's.
        VLSDevice device("d", c.device);
        EXPECT_FLOAT_EQ(info.getScreenScaleForDevice(&device), c.expected)
            << c.device.width << " x " << c.device.height;
    }
    EXPECT_FLOAT_EQ(info.getScreenScaleForDevice(nullptr), 1.0f);
}

} // namespace
} // namespace device_test
