/*
 * Covers a single device: reading it from a dictionary with the name under 101, the candidate flag
 * under 102 and the size text under 103, and copying it. Reading works on top of the values the
 * device already has, so the tests start from a known name and size to tell a kept value from one
 * that was read. A value that cannot be used is named in the ignored text while the load still
 * succeeds; a null dictionary makes the load fail.
 */
#include "tests/player/DeviceTestSupport.h"
#include "vorlen/player/VLSDevice.h"

namespace device_test {
namespace {

using VLSDeviceTest = DeviceTest;

TEST_F(VLSDeviceTest, ReadsNameCandidateFlagAndSizeText) {
    VLSDevice device(deviceDictionary("ipad", "1536,2048", true));
    EXPECT_TRUE(device.getError().empty()) << device.getError();
    EXPECT_EQ(device.getName(), "ipad");
    EXPECT_EQ(device.getSize(), engine::Size(1536.0f, 2048.0f));
    EXPECT_TRUE(device.isCandidate());
    EXPECT_EQ(device.getClassName(), "VLSDevice");
}

TEST_F(VLSDeviceTest, MissingCodesKeepWhatTheDeviceHad) {
    VLSDevice device("kept", engine::Size(10.0f, 20.0f));
    device.setCandidate(true);
    // Just the size code is present, so the name and the flag must survive from before the call
    // while 10 x 20 gives way to 30 x 40.
    VLSCodeDictionary* onlySize = VLSCodeDictionary::dictionary();
    onlySize->setObjectForKey(VLSString::stringWithString("30,40"), 103);
    ASSERT_TRUE(device.initWithProperties(onlySize));
    EXPECT_EQ(device.getName(), "kept");
    EXPECT_TRUE(device.isCandidate());
    EXPECT_EQ(device.getSize(), engine::Size(30.0f, 40.0f));
}

TEST_F(VLSDeviceTest, CopyIsIndependent) {
    VLSDevice original("a", engine::Size(1.0f, 2.0f));
    original.setCandidate(true);
    VLSDevice copy(original);
    // The changes come after the copy was made, so shared state between the two would show up in
    // the copy.
    original.setName("b");
    original.setSize(engine::Size(3.0f, 4.0f));
    EXPECT_EQ(copy.getName(), "a");
    EXPECT_EQ(copy.getSize(), engine::Size(1.0f, 2.0f));
    EXPECT_TRUE(copy.isCandidate());
}

// Each dictionary is wrong in one way: the device reads the value as absent, keeps what it had
// and names the code; the other codes are still read.
TEST_F(VLSDeviceTest, ValuesOfTheWrongKindAndUnusableSizesKeepTheDefaults) {
    struct Case {
        const char* what;
        std::uint32_t code;
        VLSObject* value;
        const char* ignoredPart;
    };
    const Case cases[] = {
        {"name as a number", 101, VLSNumber::numberWithInteger(7), "101"},
        {"candidate as a size text", 102, VLSString::stringWithString("1024,768"), "102"},
        {"size as a number", 103, VLSNumber::numberWithInteger(1024), "103"},
        {"negative width", 103, VLSString::stringWithString("-5,3"), "-5,3"},
        {"infinite height", 103, VLSString::stringWithString("5,1e40"), "5,1e40"},
        {"not a number", 103, VLSString::stringWithString("nan,3"), "nan,3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VLSCodeDictionary* d = deviceDictionary("d", "30,40", true);
        // Replaces one good value and leaves the other two, which is how the checks below can see
        // that the remaining codes are still read.
        d->setObjectForKey(c.value, c.code);
        VLSDevice device{"kept", engine::Size(10.0f, 20.0f)};
        EXPECT_TRUE(device.initWithProperties(d));
        EXPECT_TRUE(device.getError().empty()) << device.getError();
        EXPECT_NE(device.getIgnored().find(c.ignoredPart), std::string::npos)
            << device.getIgnored();
        // These three checks derive the expectation from the code at fault: with 101 bad the name
        // stays "kept", otherwise it becomes "d" from the dictionary.
        EXPECT_EQ(device.getName(), c.code == 101 ? "kept" : "d");
        // The flag was false before the load, so true proves that it was read, and false in the
        // 102 case that it was left alone.
        EXPECT_EQ(device.isCandidate(), c.code != 102);
        EXPECT_EQ(device.getSize(),
                  c.code == 103 ? engine::Size(10.0f, 20.0f) : engine::Size(30.0f, 40.0f));
    }
    VLSDevice device{std::string(), engine::Size()};
    EXPECT_FALSE(device.initWithProperties(nullptr));
    EXPECT_FALSE(device.getError().empty());
}

// The list reader gives 0 x 0 for a size text without two numbers.
TEST_F(VLSDeviceTest, ASizeTextWithoutTwoNumbersReadsAsNoSize) {
    for (const char* text : {"1024", "", "wide,tall"}) {
        SCOPED_TRACE(text);
        VLSCodeDictionary* d = deviceDictionary("d", "", false);
        d->setObjectForKey(VLSString::stringWithString(text), 103);
        VLSDevice device{"d", engine::Size(10.0f, 20.0f)};
        EXPECT_TRUE(device.initWithProperties(d));
        // Unlike the negative or infinite sizes above, this replaces the earlier 10 x 20 with zero
        // and is not reported as ignored.
        EXPECT_EQ(device.getSize(), engine::Size(0.0f, 0.0f));
        EXPECT_TRUE(device.getIgnored().empty()) << device.getIgnored();
    }
}

} // namespace
} // namespace device_test
