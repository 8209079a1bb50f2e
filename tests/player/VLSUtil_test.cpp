/*
 * Tests VLSUtil in two groups, each with its own fixture. The first works on real files, the
 * engine clock and rendered scenes, with a scratch directory for each test. The second installs a
 * fake JVM in JniLookup, lets the utility call the host's static methods, and compares the
 * recorded calls as text, in order. The fake JVM belongs to the fixture, so it is taken out of
 * JniLookup again before the fixture goes away.
 */
#include "engine/platform/jni/FakeJvm.h"
#include "engine/platform/jni/HostCall.h"
#include "engine/platform/jni/JniLookup.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/system/FileUtils.h"
#include "engine/system/TimeFormat.h"
#include "tests/player/DeviceTestSupport.h"
#include "vorlen/player/VLSUtil.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace device_test {
namespace {

namespace fs = std::filesystem;

class VLSUtilTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // Process id and test name together give each test its own directory, even when several
        // test processes run at once.
        m_dir = fs::temp_directory_path() /
                ("vorlen-util-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended early may have left files under the same name, and tests such as the
        // missing source need a clean start.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        fs::remove_all(m_dir);
        DeviceTest::TearDown();
    }
    std::string path(const std::string& name) const { return (m_dir / name).string(); }
    // Binary mode keeps the bytes as given, and opening the stream empties an existing file. The
    // temporary stream closes at the end of the statement, so the file is complete when this
    // returns.
    static void write(const std::string& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    VLSUtil* util() { return VLSUtil::sharedUtil(); }

private:
    fs::path m_dir;
};

TEST_F(VLSUtilTest, FileExtensionIsWhatFollowsTheLastDot) {
    struct Case {
        const char* path;
        const char* ext;
    };
    // The last dot is searched for in the whole path, not just in the last component, so "a.b/c"
    // gives "b/c". No dot, or nothing after it, gives an empty string.
    const Case cases[] = {
        {"photo.png", "png"}, {"archive.tar.gz", "gz"}, {"a.b/c", "b/c"},           {"name", ""},
        {"ends.", ""},        {".hidden", "hidden"},    {"/dir.d/file.JPG", "JPG"}, {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(util()->getFileExt(c.path), c.ext) << c.path;
}

TEST_F(VLSUtilTest, CopiesEveryByteAcrossBlocksAndReplacesTheTarget) {
    // 3 blocks and a part, zero bytes included.
    std::string bytes;
    // 3149 bytes in all. Because 131 is odd, each full run of 256 bytes holds every byte value
    // once, zero included; the first two are 7 and 138.
    for (int i = 0; i < 3 * 1024 + 77; ++i)
        bytes.push_back(static_cast<char>((i * 131 + 7) % 256));
    write(path("source.bin"), bytes);
    // The old target is longer than the 3149 new bytes, so a copy that overwrote without
    // truncating would leave a tail of x and fail the comparison.
    write(path("target.bin"), std::string(5000, 'x'));
    EXPECT_TRUE(util()->copyFile(path("source.bin"), path("target.bin")));
    EXPECT_EQ(read(path("target.bin")), bytes);

    write(path("empty.bin"), "");
    // An empty source counts as a successful copy and still creates the target.
    EXPECT_TRUE(util()->copyFile(path("empty.bin"), path("new.bin")));
    EXPECT_TRUE(fs::exists(path("new.bin")));
    EXPECT_EQ(fs::file_size(path("new.bin")), 0u);
}

TEST_F(VLSUtilTest, CopyThatCannotHappenLeavesTheTargetAlone) {
    write(path("target.bin"), "keep me");
    EXPECT_FALSE(util()->copyFile(path("missing.bin"), path("target.bin")));
    EXPECT_EQ(read(path("target.bin")), "keep me");

    // Onto itself, also under another name: opening the target would empty the source.
    fs::create_directories(path("sub"));
    EXPECT_FALSE(util()->copyFile(path("target.bin"), path("target.bin")));
    // The two texts differ but name one file, so comparing strings would not catch it. "sub" has
    // to exist for the system to resolve the path through it.
    EXPECT_FALSE(util()->copyFile(path("target.bin"), path("sub/../target.bin")));
    EXPECT_EQ(read(path("target.bin")), "keep me");

    // Missing directories on the way to the target are not created; the copy fails.
    EXPECT_FALSE(util()->copyFile(path("target.bin"), path("no/such/dir/copy.bin")));
}

TEST_F(VLSUtilTest, DeleteFileAnswersZeroOnlyWhenAFileWasRemoved) {
    write(path("doomed.txt"), "x");
    EXPECT_EQ(util()->deleteFile(path("doomed.txt")), 0);
    EXPECT_FALSE(fs::exists(path("doomed.txt")));
    // The second call finds nothing to remove, so its answer must differ from 0.
    EXPECT_NE(util()->deleteFile(path("doomed.txt")), 0);
}

TEST_F(VLSUtilTest, FileExistsIsTheEnginesTest) {
    write(path("here.txt"), "x");
    EXPECT_TRUE(util()->isFileExists(path("here.txt")));
    EXPECT_FALSE(util()->isFileExists(path("gone.txt")));
    // The engine's test is for files: a directory is not one.
    EXPECT_FALSE(util()->isFileExists(path("")));
}

TEST_F(VLSUtilTest, SystemTimeCountsWholeSecondsFrom2000InLocalTime) {
    // 2000-01-01 00:00:00 UTC.
    constexpr double k2000 = 946684800.0;
    // The clock stands 86400.75 seconds after the start of 2000, and the fraction is dropped,
    // giving 86400. Advancing by 10.5 makes 86411.25, read as 86411. Both values need a local zone
    // with no offset from UTC.
    engine::Clock::shared().setEpoch(k2000 + 86400.0 + 0.75);
    EXPECT_EQ(util()->getSystemTime(), 86400.0);
    engine::Clock::shared().advance(10.5);
    EXPECT_EQ(util()->getSystemTime(), 86411.0);

    // Two hours east of UTC, local midnight came two hours earlier.
    const char* oldZone = std::getenv("TZ");
    // Copied now because setenv may invalidate the text getenv returned. Later oldZone is only
    // tested for null.
    const std::string saved = oldZone ? oldZone : "";
    // In POSIX zone strings the sign counts westward, so "XST-2" means two hours ahead of UTC. The
    // time since local midnight therefore grows by 7200 seconds.
    setenv("TZ", "XST-2", 1);
    tzset();
    const double east = util()->getSystemTime();
    // The zone is process-wide, so it is restored before the result is checked. An unset TZ is
    // unset again, since an empty value does not mean the same as none.
    if (oldZone)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_EQ(east, 86411.0 + 7200.0);
}

TEST_F(VLSUtilTest, CaptureHoldsTheRectangleOfTheRunningScene) {
    setWindow(64.0f, 48.0f);
    engine::Scene* scene = engine::Scene::create();
    // Red covers x 16 to 26 and green x 26 to 36, both y 8 to 18. They touch without overlapping,
    // so the captured rectangle is filled edge to edge.
    engine::LayerColor* red = engine::LayerColor::create({255, 0, 0, 255}, {10.0f, 10.0f});
    red->setPosition({16.0f, 8.0f});
    engine::LayerColor* green = engine::LayerColor::create({0, 255, 0, 255}, {10.0f, 10.0f});
    green->setPosition({26.0f, 8.0f});
    scene->addChild(red);
    scene->addChild(green);
    engine::Director::shared().runWithScene(scene);
    // One frame is stepped before the running scene is checked and captured.
    engine::Director::shared().stepFrame(1.0f / 60.0f);
    ASSERT_EQ(engine::Director::shared().getRunningScene(), scene);

    // Sizes are truncated: 20.9 x 10.7 points give 20 x 10 pixels at scale 1.
    engine::RenderTexture* texture = util()->captureScreen({16.0f, 8.0f, 20.9f, 10.7f});
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelWidth(), 20);
    EXPECT_EQ(texture->getPixelHeight(), 10);
    const engine::RenderTarget* target = texture->getTarget();
    // Pixel 0 of the capture is x 16 of the scene, so columns 0 to 9 are red and 10 to 19 green.
    // Reading both sides of the border at 9 and 10 would show a shift of a single pixel.
    EXPECT_EQ(target->pixelAtGL(0, 0), engine::Color4B(255, 0, 0, 255));
    EXPECT_EQ(target->pixelAtGL(9, 9), engine::Color4B(255, 0, 0, 255));
    EXPECT_EQ(target->pixelAtGL(10, 0), engine::Color4B(0, 255, 0, 255));
    EXPECT_EQ(target->pixelAtGL(19, 9), engine::Color4B(0, 255, 0, 255));
    // The scene is back where it was.
    EXPECT_EQ(scene->getPosition(), engine::Vec2(0.0f, 0.0f));

    // A rectangle beside the layers holds nothing.
    engine::RenderTexture* empty = util()->captureScreen({0.0f, 20.0f, 8.0f, 8.0f});
    ASSERT_NE(empty, nullptr);
    // Where nothing is drawn the texture is fully transparent, alpha included, not opaque black.
    EXPECT_EQ(empty->getTarget()->pixelAtGL(4, 4), engine::Color4B(0, 0, 0, 0));
}

TEST_F(VLSUtilTest, CaptureWithoutASceneIsAnEmptyTextureOfTheSize) {
    setWindow(64.0f, 48.0f, 2.0f);
    engine::RenderTexture* texture = util()->captureScreen({5.0f, 5.0f, 12.5f, 6.0f});
    ASSERT_NE(texture, nullptr);
    // Truncation happens in points, before scaling: 12.5 becomes 12, then 24 pixels at scale 2.
    // Scaling first would have given 25.
    EXPECT_EQ(texture->getContentSize(), engine::Size(12.0f, 6.0f));
    EXPECT_EQ(texture->getPixelWidth(), 24);
    EXPECT_EQ(texture->getPixelHeight(), 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 24; ++x)
            ASSERT_EQ(texture->getTarget()->pixelAt(x, y), engine::Color4B(0, 0, 0, 0));
}

TEST_F(VLSUtilTest, CaptureOfAnEmptyRectangleGivesNoTexture) {
    setWindow(64.0f, 48.0f);
    // A width of 0.9 truncates to 0, which leaves no pixels to hold, so the answer is null and
    // callers have to check for it. A negative height ends the same way.
    EXPECT_EQ(util()->captureScreen({0.0f, 0.0f, 0.9f, 10.0f}), nullptr);
    EXPECT_EQ(util()->captureScreen({0.0f, 0.0f, 10.0f, -3.0f}), nullptr);
}

// The host's utility class, answered by a JNI environment without a JVM whose methods record
// their calls and give fixed answers.
class VLSUtilHostTest : public DeviceTest {
protected:
    static constexpr const char* kUtil = "com/vorlensoft/vorlenlib/VLSUtil";

    void SetUp() override {
        DeviceTest::SetUp();
        auto none = [](const std::vector<engine::JavaValue>&) { return engine::JavaValue(); };
        // JNI finds a static method by name and signature together, so both must match what the
        // utility asks for. "(Ljava/lang/String;IF)V" takes a string, an int and a float and
        // returns nothing.
        const char* voids[][2] = {
            {"DisplayWebView", "(Ljava/lang/String;)V"},
            {"CreateDirectory", "(Ljava/lang/String;)V"},
            {"StartRecordingVoice", "(Ljava/lang/String;)V"},
            {"SetProgressIndicator", "(Ljava/lang/String;IF)V"},
            {"ShowProgressIndicator", "()V"},
            {"HideProgressIndicator", "()V"},
            {"ResizeImage", "(Ljava/lang/String;Ljava/lang/String;II)V"},
        };
        for (const auto& m : voids)
            ASSERT_TRUE(jvm.registerStaticMethod(kUtil, m[0], m[1], none));
        // Captures the fixture, not a value, so the length is read at call time and a test can
        // change it after SetUp.
        ASSERT_TRUE(jvm.registerStaticMethod(kUtil, "StopRecordingVoice", "()F", [this](auto&) {
            return engine::JavaValue::floatValue(recordedLength);
        }));
        ASSERT_TRUE(jvm.registerStaticMethod(kUtil, "GetDeviceVolume", "()F", [](auto&) {
            return engine::JavaValue::floatValue(0.25f);
        }));
        engine::JniLookup::setJavaVM(jvm.getJavaVM());
    }
    void TearDown() override {
        // The fake JVM is a member and is destroyed with the fixture; later tests must not reach
        // it through JniLookup.
        engine::JniLookup::setJavaVM(nullptr);
        DeviceTest::TearDown();
    }
    // The calls so far as "Method(arg, ...)" texts.
    std::vector<std::string> calls() const {
        std::vector<std::string> out;
        for (const engine::HostCall& call : jvm.getCalls()) {
            // The texts built below leave out the class, so it is checked here for each call.
            EXPECT_EQ(call.classPath, kUtil);
            std::string text = call.method + "(";
            for (std::size_t i = 0; i < call.args.size(); ++i)
                text += (i ? ", " : "") + call.args[i].toJson();
            out.push_back(text + ")");
        }
        return out;
    }

    engine::FakeJvm jvm;
    float recordedLength = 0.0f;
};

TEST_F(VLSUtilHostTest, ServicesReachTheHostsUtilityClassWithTheirArguments) {
    VLSUtil util;
    util.openURL("https://example.org/a?b=c");
    util.createDirectory("/save/book/");
    // Sizes are truncated toward zero.
    util.resizeImage("/in.png", "/out.png", {100.9f, 50.2f});
    util.setProgressIndicator("Loading", 3, 0.5f);
    util.showProgressIndicator();
    util.hideProgressIndicator();
    // The expected list has no entry for this call, and the 0.25 read next is the host's fixed
    // answer, not the 0.5 passed here.
    util.setDeviceVolume(0.5f);
    EXPECT_FLOAT_EQ(util.getDeviceVolume(), 0.25f);
    const std::vector<std::string> expected = {
        "DisplayWebView(\"https://example.org/a?b=c\")",
        "CreateDirectory(\"/save/book/\")",
        "ResizeImage(\"/in.png\", \"/out.png\", 100, 50)",
        "SetProgressIndicator(\"Loading\", 3, 0.5)",
        "ShowProgressIndicator()",
        "HideProgressIndicator()",
        "GetDeviceVolume()",
    };
    EXPECT_EQ(calls(), expected);
    // Each string handed to Java is a local reference. They must be released after use, or they
    // pile up in native code that does not soon return to Java.
    EXPECT_EQ(jvm.getLiveLocalRefCount(), 0u);
}

TEST_F(VLSUtilHostTest, StartingARecordingStopsTheOneRunning) {
    // A local object instead of the shared one, so the recording flag starts out false whatever
    // other tests did.
    VLSUtil util;
    EXPECT_FALSE(util.isRecording());
    util.startRecordingVoice("/save/2voice.wav");
    EXPECT_TRUE(util.isRecording());
    // The host is told to stop before it gets the new path, as the expected order shows. The
    // length of the interrupted recording is not passed back to the caller.
    util.startRecordingVoice("/save/1voice.wav");
    EXPECT_TRUE(util.isRecording());
    recordedLength = 3.5f;
    EXPECT_FLOAT_EQ(util.stopRecordingVoice(), 3.5f);
    EXPECT_FALSE(util.isRecording());
    const std::vector<std::string> expected = {
        "StartRecordingVoice(\"/save/2voice.wav\")",
        "StopRecordingVoice()",
        "StartRecordingVoice(\"/save/1voice.wav\")",
        "StopRecordingVoice()",
    };
    EXPECT_EQ(calls(), expected);
}

TEST_F(VLSUtilHostTest, WithoutTheHostsMethodsAnswersAreZeroAndRecordingEnds) {
    // Makes lookups of the utility class fail, as on a host that does not provide it.
    jvm.refuseClass(kUtil);
    VLSUtil util;
    util.startRecordingVoice("/save/2voice.wav");
    // A nonzero length, so the 0 expected next can't have come from the host.
    recordedLength = 9.0f;
    EXPECT_EQ(util.stopRecordingVoice(), 0.0f);
    // The flag is cleared even though no host answered; otherwise the utility would count as
    // recording forever.
    EXPECT_FALSE(util.isRecording());
    EXPECT_EQ(util.getDeviceVolume(), 0.0f);
    util.createDirectory("/save/");
    EXPECT_TRUE(calls().empty());
}

} // namespace
} // namespace device_test
