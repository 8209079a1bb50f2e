// The desktop host, reached through the player's communicator and the JNI environment without a
// JVM: what each Java method does for real (directories, pictures, recordings, view state) and
// when its answers are posted.

#include "engine/audio/SimAudio.h"
#include "engine/base/Limits.h"
#include "engine/base/ReleasePool.h"
#include "engine/platform/jni/FakeJvm.h"
#include "engine/platform/jni/JniLookup.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/system/Clock.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"
#include "host/DesktopHost.h"
#include "tests/player/JniCommunicatorCases.h"
#include "vorlen/player/JniCommunicator.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using namespace vorlen::engine;
using vorlen::JniCommunicator;
using vorlen::host::DesktopHost;
using vorlen::host::kRecordingSampleRate;
using vorlen::host::NativeView;

// A 64th of a second has an exact binary form, so adding it up frame by frame gives no rounding
// error. 96 frames are exactly 1.5 s and 128 frames exactly 2 s, which is why the tests can
// compare times with EXPECT_EQ.
constexpr float kDt = 1.0f / 64.0f;

Image::Pixel rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return Image::Pixel{r, g, b, a};
}

// Decodes a PNG file; an empty image when it cannot be read.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Image::Pixel> pixels;
    // Pixels lie row by row from the top, so in a picture 64 wide at(0, 8) reads index 512. There
    // is no range check: x must be below width and y below height, and an empty picture has no
    // valid position.
    Image::Pixel at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Picture readPng(const std::string& path) {
    Picture p;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    Image image;
    // The empty check comes first, so a missing or zero-length file never reaches the decoder.
    // Either way the caller sees a width and height of 0.
    if (bytes.empty() || !image.initWithImageData(bytes.data(), bytes.size(), Image::Format::Png))
        return p;
    p.width = image.getWidth();
    p.height = image.getHeight();
    // Rows are the outer loop because at() computes its index as y * width + x; swapping the loops
    // would transpose the picture.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.pixels.push_back(image.pixelAt(x, y));
    return p;
}

// Writes a picture of premultiplied pixels, rows top-down.
void writePng(const std::string& path, int w, int h, const std::vector<Image::Pixel>& pixels) {
    // The pixels are flattened to four bytes each in r, g, b, a order. Colours must already be
    // multiplied by alpha, so half-transparent red is passed as 128, 0, 0, 128.
    std::vector<std::uint8_t> bytes;
    for (const Image::Pixel& p : pixels)
        bytes.insert(bytes.end(), {p.r, p.g, p.b, p.a});
    // A fatal assertion needs a function returning void, and it leaves only this helper: the
    // calling test carries on after the failure is recorded.
    ASSERT_TRUE(Image::writePngFile(path, bytes.data(), w, h, 0));
}

// Gives the raw contents, for comparing files byte for byte or checking their size. A file that
// cannot be opened gives an empty vector.
std::vector<unsigned char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Gives each test its own fake JVM, host and folder. Calls made on jc find the JVM through
// JniLookup and end in the host; messages the host posts come back through the poster into
// `posted` once a frame is stepped. The Director, Renderer, Clock, release pool and Log are shared
// by the whole process, so they are reset around the tests.
class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pool is drained after the Director and Renderer are purged, so that anything they
        // release into it goes too. The clock restarts before the test makes its first call.
        Director::purgeShared();
        Renderer::purgeShared();
        Clock::shared().reset();
        ReleasePool::current().drain();
        JniLookup::setJavaVM(jvm.getJavaVM());
        host.setMessagePoster([this](const std::string& m) { posted.push_back(m); });
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder is named after the running test, so tests do not see each other's files. It
        // is removed before it is made, since a run that was cut short may have left files behind.
        dir = fs::path(VORLEN_BINARY_DIR) / "host-test" / info->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Cleared last, so that tests counting log lines start from none.
        Log::clear();
    }
    void TearDown() override {
        Director::purgeShared();
        Renderer::purgeShared();
        ReleasePool::current().drain();
        Clock::shared().reset();
        // The JVM is a member of this fixture and is destroyed with it, so the process-wide lookup
        // must not keep pointing at it.
        JniLookup::setJavaVM(nullptr);
        fs::remove_all(dir);
    }

    std::string path(const std::string& name) const { return (dir / name).string(); }
    // A step moves the simulated clock by kDt and also hands over the messages queued by the host.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            Director::shared().stepFrame(kDt);
    }
    // Moves the clock without running a frame, so time passes for recordings and videos while
    // queued messages stay queued.
    void advance(double seconds) { Clock::shared().advance(seconds); }

    // A 64 x 48 screen: red left half, blue right half, a green strip across the top 8 rows.
    void showTestScene() {
        Director& director = Director::shared();
        director.getOpenGLView()->setFrameSize(64, 48);
        Scene* scene = Scene::create();
        LayerColor* red = LayerColor::create(Color4B(255, 0, 0, 255), Size(32, 48));
        LayerColor* blue = LayerColor::create(Color4B(0, 0, 255, 255), Size(32, 48));
        blue->setPosition(Vec2(32, 0));
        LayerColor* green = LayerColor::create(Color4B(0, 255, 0, 255), Size(64, 8));
        // Scene coordinates start at the bottom left, so y 40 to 48 is the top of the 48-high
        // screen. The strip is added last and therefore covers the red and blue halves there.
        green->setPosition(Vec2(0, 40));
        scene->addChild(red);
        scene->addChild(blue);
        scene->addChild(green);
        director.runWithScene(scene);
        frames(1);
    }

    // The JVM is declared before the host because the host is constructed with a reference to it;
    // members are destroyed in reverse order, so the JVM also outlives the host.
    FakeJvm jvm;
    DesktopHost host{jvm};
    // The communicator is one instance for the whole process, not one per test. What changes
    // between tests is the JVM that JniLookup gives it.
    JniCommunicator& jc = *JniCommunicator::getInstatnce();
    std::vector<std::string> posted;
    fs::path dir;
};

TEST_F(DesktopHostTest, EveryMethodOfTheBridgeIsRegisteredWithItsSignature) {
    for (const jni_cases::CommunicatorCase& c : jni_cases::communicatorCases())
        EXPECT_TRUE(jvm.hasStaticMethod(c.classPath, c.method, c.signature)) << c.member;
    // The loop finds methods that are absent or have another signature; the count finds the
    // opposite, a method registered without an entry in the table. A new bridge method therefore
    // needs both.
    EXPECT_EQ(jvm.getMethodCount(), jni_cases::communicatorCases().size());
}

TEST_F(DesktopHostTest, DirectoriesAreMadeWithTheirParentsBeforeTheCallReturns) {
    jc.utilCreateDirectory(path("a/b/c"));
    EXPECT_TRUE(fs::is_directory(path("a/b/c")));
    jc.createDirectory(path("x/y"));
    EXPECT_TRUE(fs::is_directory(path("x/y")));
    // An existing directory is fine; a path under a file cannot be made and is logged.
    jc.utilCreateDirectory(path("a/b/c"));
    // A regular file in the parent's place makes the creation fail on any platform, without
    // relying on permissions. The log is cleared afterwards so that the single line counted below
    // belongs to this call.
    std::ofstream(path("file")) << "x";
    Log::clear();
    jc.utilCreateDirectory(path("file/sub"));
    EXPECT_FALSE(fs::exists(path("file/sub")));
    ASSERT_EQ(Log::lines().size(), 1u);
    EXPECT_NE(Log::lines()[0].find("file/sub"), std::string::npos);
}

TEST_F(DesktopHostTest, TheDeviceVolumeIsFullUnlessConfigured) {
    EXPECT_EQ(jc.utilGetDeviceVolume(), 1.0f);
    EXPECT_EQ(jc.getDeviceVolume(), 1.0f);
    host.setDeviceVolume(0.25f);
    EXPECT_EQ(jc.utilGetDeviceVolume(), 0.25f);
}

TEST_F(DesktopHostTest, ACaptureWritesTheAskedFrameAtTheOutputSizeAndPostsOnTheNextFrame) {
    showTestScene();
    // The right half below the strip, at half size.
    jc.captureScreen(path("right.png"), "shotOk", "shotFail", 32, 0, 32, 40, 16, 20);
    // The strip (GL y from 40 to 48 is the top of the screen), at full size.
    jc.captureScreen(path("strip.png"), "stripOk", "stripFail", 0, 40, 64, 8, 64, 8);
    EXPECT_TRUE(posted.empty()) << "posted before the next frame";

    // The pictures are read before another frame is stepped: the file is complete when the call
    // returns, and only the message waits.
    const Picture right = readPng(path("right.png"));
    ASSERT_EQ(right.width, 16);
    ASSERT_EQ(right.height, 20);
    for (const Image::Pixel& p : right.pixels)
        ASSERT_EQ(p, rgba(0, 0, 255, 255));
    const Picture strip = readPng(path("strip.png"));
    ASSERT_EQ(strip.width, 64);
    ASSERT_EQ(strip.height, 8);
    for (const Image::Pixel& p : strip.pixels)
        ASSERT_EQ(p, rgba(0, 255, 0, 255));

    frames(1);
    // Messages arrive in the order of the calls that queued them.
    EXPECT_EQ(posted, (std::vector<std::string>{"shotOk", "stripOk"}));
}

TEST_F(DesktopHostTest, AWholeScreenCaptureKeepsLeftRightAndTop) {
    showTestScene();
    jc.captureScreen(path("all.png"), "ok", "fail", 0, 0, 64, 48, 64, 48);
    const Picture all = readPng(path("all.png"));
    ASSERT_EQ(all.width, 64);
    ASSERT_EQ(all.height, 48);
    // The points sit on both sides of each border: rows 7 and 8 around the strip, columns 31 and
    // 32 around the middle. A picture written upside down would have its green in rows 40 to 47
    // and fail here.
    EXPECT_EQ(all.at(0, 0), rgba(0, 255, 0, 255));
    EXPECT_EQ(all.at(63, 7), rgba(0, 255, 0, 255));
    EXPECT_EQ(all.at(0, 8), rgba(255, 0, 0, 255));
    EXPECT_EQ(all.at(31, 47), rgba(255, 0, 0, 255));
    EXPECT_EQ(all.at(32, 8), rgba(0, 0, 255, 255));
    EXPECT_EQ(all.at(63, 47), rgba(0, 0, 255, 255));
}

TEST_F(DesktopHostTest, ACaptureThatCannotBeWrittenPostsTheFailureMessage) {
    showTestScene();
    struct Case {
        const char* name;
        std::string file;
        float w, h, outW, outH;
    };
    // The numbers are frame width, frame height, output width and output height. Each case breaks
    // one condition and keeps the rest usable, so a failure points at a single check.
    const Case cases[] = {
        {"no output width", path("a.png"), 10, 10, 0, 10},
        {"negative output", path("b.png"), 10, 10, 10, -4},
        {"empty frame", path("c.png"), 0, 10, 10, 10},
        {"unwritable path", path("missing/d.png"), 10, 10, 10, 10},
        {"output beyond the limits", path("e.png"), 10, 10, 100000, 10},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the comparison also proves that exactly one message comes per
        // call and that the success message is not posted as well.
        posted.clear();
        jc.captureScreen(c.file, "ok", "fail", 0, 0, c.w, c.h, c.outW, c.outH);
        frames(1);
        EXPECT_EQ(posted, std::vector<std::string>{"fail"}) << c.name;
        EXPECT_FALSE(fs::exists(c.file)) << c.name;
    }
}

TEST_F(DesktopHostTest, AMaskKeepsTheSourceWhereTheMaskIsOpaque) {
    // 4 x 2 opaque red; the 2 x 1 mask (opaque | half | ...) is stretched to the source.
    writePng(path("src.png"), 4, 2, std::vector<Image::Pixel>(8, rgba(255, 0, 0, 255)));
    // Only the mask's alpha counts: its pixels are black, yet the result stays red. Stretched from
    // 2 to 4 columns without blending, the first mask pixel covers columns 0 and 1 and the second
    // covers 2 and 3. There every channel is scaled by 128/255, so 255, 0, 0, 255 becomes 128, 0,
    // 0, 128.
    writePng(path("mask.png"), 2, 1, {rgba(0, 0, 0, 255), rgba(0, 0, 0, 128)});
    jc.imageMask(path("src.png"), path("mask.png"), path("out.png"), "maskOk", "maskFail");
    const Picture out = readPng(path("out.png"));
    ASSERT_EQ(out.width, 4);
    ASSERT_EQ(out.height, 2);
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(out.at(0, y), rgba(255, 0, 0, 255));
        EXPECT_EQ(out.at(1, y), rgba(255, 0, 0, 255));
        EXPECT_EQ(out.at(2, y), rgba(128, 0, 0, 128));
        EXPECT_EQ(out.at(3, y), rgba(128, 0, 0, 128));
    }
    frames(1);
    EXPECT_EQ(posted, std::vector<std::string>{"maskOk"});
}

TEST_F(DesktopHostTest, AMaskWithAMissingOrUnreadablePicturePostsTheFailureMessage) {
    writePng(path("src.png"), 1, 1, {rgba(1, 2, 3, 255)});
    std::ofstream(path("junk.png")) << "not a picture";
    // The first call has a good source and no mask file, the second a source that does not decode
    // and a good mask. Distinct failure messages show that each call is answered for itself, in
    // order.
    jc.imageMask(path("src.png"), path("none.png"), path("out1.png"), "ok", "fail1");
    jc.imageMask(path("junk.png"), path("src.png"), path("out2.png"), "ok", "fail2");
    frames(1);
    EXPECT_EQ(posted, (std::vector<std::string>{"fail1", "fail2"}));
    EXPECT_FALSE(fs::exists(path("out1.png")));
    EXPECT_FALSE(fs::exists(path("out2.png")));
}

TEST_F(DesktopHostTest, AResizeWritesThePictureAtTheNewSizeWithOpaqueEdges) {
    // Left red, right blue: the edges keep their colours, nothing turns transparent.
    writePng(
        path("in.png"), 2, 2,
        {rgba(255, 0, 0, 255), rgba(0, 0, 255, 255), rgba(255, 0, 0, 255), rgba(0, 0, 255, 255)});
    // A resize takes no messages, so its outcome shows only in whether the output file exists and
    // what it holds.
    jc.utilResizeImage(path("in.png"), path("out.png"), 8, 6);
    const Picture out = readPng(path("out.png"));
    ASSERT_EQ(out.width, 8);
    ASSERT_EQ(out.height, 6);
    for (int y = 0; y < 6; ++y) {
        EXPECT_EQ(out.at(0, y), rgba(255, 0, 0, 255)) << y;
        EXPECT_EQ(out.at(7, y), rgba(0, 0, 255, 255)) << y;
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(out.at(x, y).a, 255);
    }
    // Between the two columns the colours blend.
    EXPECT_GT(out.at(4, 3).b, 0);
    EXPECT_GT(out.at(3, 3).r, 0);

    jc.utilResizeImage(path("none.png"), path("none-out.png"), 8, 6);
    jc.utilResizeImage(path("in.png"), path("zero.png"), 0, 6);
    EXPECT_FALSE(fs::exists(path("none-out.png")));
    EXPECT_FALSE(fs::exists(path("zero.png")));
}

// A resize to exactly the largest side is written; one pixel more is refused with one line.
TEST_F(DesktopHostTest, AResizeToExactlyTheLargestSideIsWrittenAndOneMoreIsRefused) {
    writePng(path("in.png"), 2, 1, {rgba(255, 0, 0, 255), rgba(0, 0, 255, 255)});
    // The limit applies to each side separately, so width and height are each tried one over it.
    // Keeping the other side at 1 keeps the pictures small even at the largest size.
    const int side = static_cast<int>(kImageSideMax);
    jc.utilResizeImage(path("in.png"), path("widest.png"), side, 1);
    const Picture widest = readPng(path("widest.png"));
    EXPECT_EQ(widest.width, side);
    EXPECT_EQ(widest.height, 1);
    EXPECT_EQ(widest.at(0, 0), rgba(255, 0, 0, 255));
    EXPECT_EQ(widest.at(side - 1, 0), rgba(0, 0, 255, 255));
    jc.utilResizeImage(path("in.png"), path("too-wide.png"), side + 1, 1);
    EXPECT_FALSE(fs::exists(path("too-wide.png")));
    jc.utilResizeImage(path("in.png"), path("too-tall.png"), 1, side + 1);
    EXPECT_FALSE(fs::exists(path("too-tall.png")));
}

TEST_F(DesktopHostTest, ImportsCopyTheConfiguredImageAndPostTheSuccessMessage) {
    writePng(path("import.png"), 3, 2, std::vector<Image::Pixel>(6, rgba(9, 8, 7, 255)));
    host.setImportImage(path("import.png"));
    jc.importCamera(path("cam.png"), "camOk", "camFail");
    jc.importPhotoLibrary(path("lib.png"), "libOk", "libFail");
    // Comparing bytes rather than pixels shows that the file is copied as it is and not encoded
    // again. The copy is already there before the frame that delivers the message.
    EXPECT_EQ(fileBytes(path("cam.png")), fileBytes(path("import.png")));
    EXPECT_EQ(fileBytes(path("lib.png")), fileBytes(path("import.png")));
    EXPECT_TRUE(posted.empty());
    frames(1);
    EXPECT_EQ(posted, (std::vector<std::string>{"camOk", "libOk"}));
}

TEST_F(DesktopHostTest, ImportsFailWithoutAnImportImageOrWithAnUnreadableOne) {
    // No import image has been set yet, so this covers the unconfigured host; the second import
    // has a path set, but no file is there.
    jc.importCamera(path("cam.png"), "camOk", "camFail");
    host.setImportImage(path("missing.png"));
    jc.importPhotoLibrary(path("lib.png"), "libOk", "libFail");
    frames(1);
    EXPECT_EQ(posted, (std::vector<std::string>{"camFail", "libFail"}));
    EXPECT_FALSE(fs::exists(path("cam.png")));
    EXPECT_FALSE(fs::exists(path("lib.png")));
}

TEST_F(DesktopHostTest, AnImportThatDoesNotDecodeFailsAndWritesNothing) {
    writePng(path("good.png"), 4, 4, std::vector<Image::Pixel>(16, rgba(1, 2, 3, 255)));
    const std::vector<unsigned char> png = fileBytes(path("good.png"));
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The cases get gradually closer to a real picture: plain text, a PNG signature with rubbish
    // after it, the first half of a valid file, and no bytes. A check of the signature alone would
    // accept the second and third, so the import has to decode the picture before it copies
    // anything.
    const std::vector<Case> cases = {
        {"text.png", "not a picture at all"},
        {"header.png", "\x89PNG\r\n\x1a\n but nothing after"},
        {"cut.png", std::string(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
        {"empty.png", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(path(c.name), std::ios::binary) << c.bytes;
        host.setImportImage(path(c.name));
        posted.clear();
        Log::clear();
        jc.importCamera(path("cam.png"), "camOk", "camFail");
        frames(1);
        EXPECT_EQ(posted, std::vector<std::string>{"camFail"});
        EXPECT_FALSE(fs::exists(path("cam.png")));
        EXPECT_EQ(Log::lines().size(), 1u);
    }
    // The same file whole imports.
    host.setImportImage(path("good.png"));
    posted.clear();
    jc.importCamera(path("cam.png"), "camOk", "camFail");
    frames(1);
    EXPECT_EQ(posted, std::vector<std::string>{"camOk"});
    EXPECT_EQ(fileBytes(path("cam.png")), png);
}

TEST_F(DesktopHostTest, EveryAnswerReachesTheAnswerListener) {
    std::vector<std::string> answers;
    host.setAnswerListener([&](const std::string& method, const std::string& message, double v) {
        // An empty method name marks a posted message, with its text in `message`; otherwise the
        // answer is the value returned by the named method. std::to_string prints six decimals,
        // hence 0.250000.
        answers.push_back(method.empty() ? "message " + message : method + " " + std::to_string(v));
    });
    writePng(path("import.png"), 2, 2, std::vector<Image::Pixel>(4, rgba(9, 8, 7, 255)));
    host.setImportImage(path("import.png"));
    jc.importCamera(path("cam.png"), "camOk", "camFail");
    jc.startRecordingVoice(path("voice.wav"));
    advance(0.25);
    EXPECT_EQ(answers, std::vector<std::string>{});
    // The import was asked for first, but its answer waits for a frame while the recording's
    // length is returned at once, so the recording comes first in the list.
    jc.stopRecordingVoice();
    // A message is answered when it is handed over, on the next frame.
    EXPECT_EQ(answers, std::vector<std::string>{"stopRecordingVoice 0.250000"});
    frames(1);
    EXPECT_EQ(answers, (std::vector<std::string>{"stopRecordingVoice 0.250000", "message camOk"}));
}

TEST_F(DesktopHostTest, ARecordingIsAWavOfSilenceAsLongAsTheSimulatedTime) {
    jc.utilStartRecordingVoice(path("voice.wav"));
    EXPECT_TRUE(host.isRecording());
    frames(96); // 1.5 s
    const float length = jc.utilStopRecordingVoice();
    EXPECT_EQ(length, 1.5f);
    EXPECT_FALSE(host.isRecording());
    // 44-byte header, 16-bit mono samples, all zero.
    const std::vector<unsigned char> bytes = fileBytes(path("voice.wav"));
    // 1.5 s at 16000 samples a second is 24000 samples of two bytes, which with the header makes
    // 48044 bytes.
    ASSERT_EQ(bytes.size(), 44u + 2u * 24000u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    for (std::size_t i = 44; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], 0u) << i;
    // Another reader of sound files agrees on the length.
    EXPECT_DOUBLE_EQ(SimAudio::shared().lengthFor(path("voice.wav")), 1.5);
    // The fixture does not reset SimAudio, so the instance used here is dropped by the test
    // itself.
    SimAudio::purgeShared();
}

TEST_F(DesktopHostTest, RecordingEdgeCases) {
    // Stopping with nothing recording answers 0 and writes nothing.
    EXPECT_EQ(jc.stopRecordingVoice(), 0.0f);
    // Starting again while recording finishes the first recording.
    jc.startRecordingVoice(path("first.wav"));
    advance(0.25);
    jc.startRecordingVoice(path("second.wav"));
    // The first file is complete as soon as the second recording starts: 0.25 s gives 4000
    // samples, or 8044 bytes. The second recording counts from its own start, so its 0.5 s gives
    // 8000 samples.
    EXPECT_EQ(fileBytes(path("first.wav")).size(), 44u + 2u * 4000u);
    advance(0.5);
    EXPECT_EQ(jc.stopRecordingVoice(), 0.5f);
    EXPECT_EQ(fileBytes(path("second.wav")).size(), 44u + 2u * 8000u);
    // A recording into a place that cannot be written answers 0.
    jc.startRecordingVoice(path("missing/voice.wav"));
    advance(1.0);
    EXPECT_EQ(jc.stopRecordingVoice(), 0.0f);
    EXPECT_EQ(kRecordingSampleRate, 16000);
}

TEST_F(DesktopHostTest, AVideoKeepsItsStateAndItsTimeAdvancesWithTheClock) {
    // The file is named by the preload and the frame by the setup; both calls use UI code 5, and
    // the view ends up with both.
    jc.utilPreloadVideoData(5, "/media/movie.mp4");
    jc.utilSetupVideoPlayer(5, false, 1.0f, 2.0f, 300.0f, 200.0f);
    const NativeView* v = host.findView(5);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->kind, NativeView::Kind::Video);
    EXPECT_EQ(v->filePath, "/media/movie.mp4");
    EXPECT_EQ(v->frame, Rect(1, 2, 300, 200));
    EXPECT_EQ(jc.utilGetCurrentVideoTime(5), 0.0f);

    jc.utilPlayVideo(5);
    frames(128);
    EXPECT_EQ(jc.utilGetCurrentVideoTime(5), 2.0f);
    jc.utilPauseVideo(5);
    advance(1.0);
    EXPECT_EQ(jc.utilGetCurrentVideoTime(5), 2.0f) << "paused";
    jc.utilResumeVideo(5);
    advance(0.5);
    EXPECT_EQ(jc.utilGetCurrentVideoTime(5), 2.5f);
    // The time is the last set position plus the clock time played since: 10 after the seek, then
    // 11 a second later. Pausing freezes it, as at 2.0 above, and resuming goes on from there to
    // 2.5.
    jc.utilSeekVideoToTime(5, 10.0f);
    advance(1.0);
    EXPECT_EQ(jc.utilGetCurrentVideoTime(5), 11.0f) << "seeking keeps playing";
    // The communicator's own methods act on the same view.
    EXPECT_EQ(jc.getCurrentVideoTime(5), 11.0f);
    jc.stopVideo(5);
    advance(1.0);
    EXPECT_EQ(jc.utilGetCurrentVideoTime(5), 0.0f) << "stopping rewinds";
    // After a stop, playing starts from 0 and not from the 11 s reached earlier, so a quarter of a
    // second later the time is 0.25.
    jc.playVideo(5);
    advance(0.25);
    EXPECT_EQ(jc.getCurrentVideoTime(5), 0.25f);

    EXPECT_EQ(jc.utilGetCurrentVideoTime(99), 0.0f) << "unknown view";
}

TEST_F(DesktopHostTest, ViewsKeepTheirFramesVisibilityAlphaAndContentByUiCode) {
    jc.utilSetupWebView(1, true, 5, 6, 7, 8);
    jc.utilLoadWebURL(1, "https://example.org/");
    // The flag before the frame is the initial visibility: false here makes the view start with
    // visible false and hidden true. Views are keyed by UI code whichever class sets them up, so
    // the later calls may come through either one.
    jc.utilSetupTextEdit(2, "hello", false, 1, 1, 100, 20);
    jc.setupAdView(3, "unit-1", 2, false, 0, 0, 320, 50);
    jc.utilSetViewAlpha(1, 0.5f);
    jc.utilSetViewHidden(1, false);
    jc.setViewAlpha(2, 0.25f);

    const NativeView* web = host.findView(1);
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->kind, NativeView::Kind::WebView);
    EXPECT_EQ(web->url, "https://example.org/");
    EXPECT_EQ(web->frame, Rect(5, 6, 7, 8));
    EXPECT_EQ(web->alpha, 0.5f);
    EXPECT_FALSE(web->hidden);
    const NativeView* edit = host.findView(2);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->kind, NativeView::Kind::TextEdit);
    EXPECT_EQ(edit->text, "hello");
    EXPECT_FALSE(edit->visible);
    EXPECT_TRUE(edit->hidden);
    EXPECT_EQ(edit->alpha, 0.25f);
    const NativeView* ad = host.findView(3);
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->kind, NativeView::Kind::AdView);
    EXPECT_EQ(ad->adUnit, "unit-1");
    EXPECT_EQ(ad->adKind, 2);
    EXPECT_EQ(ad->frame, Rect(0, 0, 320, 50));

    // Calls for a UI code without a view create nothing.
    jc.utilSetViewHidden(77, true);
    jc.utilPlayVideo(77);
    jc.utilLoadWebURL(77, "x");
    // The three views set up above are the only ones; the calls for code 77 were ignored rather
    // than creating a fourth.
    EXPECT_EQ(host.getViewCount(), 3u);
    jc.utilRemoveView(1);
    jc.removeView(3);
    EXPECT_EQ(host.findView(1), nullptr);
    EXPECT_EQ(host.findView(3), nullptr);
    EXPECT_NE(host.findView(2), nullptr);
}

TEST_F(DesktopHostTest, ProgressNotificationsUrlsAndTheQuitDialogAreKept) {
    jc.utilSetProgressIndicator("Loading", 3, 0.5f);
    jc.utilShowProgressIndicator();
    EXPECT_EQ(host.getProgressIndicator().text, "Loading");
    EXPECT_EQ(host.getProgressIndicator().value, 3);
    EXPECT_EQ(host.getProgressIndicator().fraction, 0.5f);
    EXPECT_TRUE(host.getProgressIndicator().shown);
    // Set and shown through one Java class and hidden through the other: both work on the same
    // indicator.
    jc.hideProgressIndicator();
    EXPECT_FALSE(host.getProgressIndicator().shown);

    jc.notify("one");
    jc.notify("two");
    EXPECT_EQ(host.getNotifications(), (std::vector<std::string>{"one", "two"}));
    jc.utilDisplayWebView("https://a.example/");
    jc.displayWebView("https://b.example/");
    EXPECT_EQ(host.getOpenedUrls(),
              (std::vector<std::string>{"https://a.example/", "https://b.example/"}));
    jc.OpenQuitDialog();
    EXPECT_EQ(host.getQuitDialogCount(), 1);
}

TEST_F(DesktopHostTest, TheSharedTemporaryDirectoryIsNullUntilConfigured) {
    EXPECT_EQ(jc.getSharedTempDirectory(), "");
    host.setSharedTempDirectory("/tmp/shared");
    EXPECT_EQ(jc.getSharedTempDirectory(), "/tmp/shared");
    // Each string returned from Java arrives as a local reference that has to be deleted after
    // copying. A count of 0 after both calls shows that neither left one behind.
    EXPECT_EQ(jvm.getLiveLocalRefCount(), 0u);
}

TEST_F(DesktopHostTest, ARefusedLookupMeansTheHostDoesNothing) {
    // A refusal is for one class, method and signature together. The communicator's
    // createDirectory belongs to another class, so it still works below.
    host.refuseLookup(DesktopHost::kUtilClass, "CreateDirectory", "(Ljava/lang/String;)V");
    jc.utilCreateDirectory(path("refused"));
    EXPECT_FALSE(fs::exists(path("refused")));
    jc.createDirectory(path("other"));
    EXPECT_TRUE(fs::exists(path("other"))) << "only that method was refused";
}

TEST_F(DesktopHostTest, MessagesQueuedByAHostThatIsGoneAreDropped) {
    // Declared outside the block because the poster holds a reference to it, and it is read after
    // that host is gone.
    std::vector<std::string> heard;
    {
        FakeJvm otherJvm;
        DesktopHost other(otherJvm);
        other.setMessagePoster([&heard](const std::string& m) { heard.push_back(m); });
        JniLookup::setJavaVM(otherJvm.getJavaVM());
        jc.importCamera(path("x.png"), "ok", "fail");
    }
    // The other JVM was destroyed at the end of the block, so the lookup is pointed back at the
    // fixture's before frames are stepped. Those frames would have delivered the message had its
    // host still existed.
    JniLookup::setJavaVM(jvm.getJavaVM());
    frames(2);
    EXPECT_TRUE(heard.empty());
}

TEST_F(DesktopHostTest, WithoutAPosterMessagesAreLoggedAndKept) {
    host.setMessagePoster({});
    // No import image is set, so the failure message is the one queued.
    jc.importCamera(path("x.png"), "ok", "noImport");
    frames(1);
    EXPECT_EQ(host.getPostedMessages(), std::vector<std::string>{"noImport"});
    bool logged = false;
    // Looks for the line anywhere in the log, so other lines logged during the import do not
    // matter.
    for (const std::string& line : Log::lines())
        logged = logged || line.find("no message poster") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(DesktopHostTest, EveryCallReachesTheListenerInTheTraceFormat) {
    std::vector<std::string> trace;
    jvm.setCallListener([&trace](const HostCall& call) { trace.push_back(call.toJsonFields()); });
    jc.notify("done");
    // No view has UI code 4, yet the call is traced, since the listener hears calls whether or not
    // they have an effect. The float must print as 0.1 and not with the extra digits of its stored
    // value.
    jc.utilSetViewAlpha(4, 0.1f);
    // The quote inside the text has to come out escaped, so that each traced line stays valid JSON
    // once braces are put around it.
    jc.setupTextEdit(2, "a\"b", true, 1, 2, 3, 4);
    EXPECT_EQ(
        trace,
        (std::vector<std::string>{
            R"("class":"com/vorlensoft/vorlenlib/JniCommunicator","method":"notify","args":["done"])",
            R"("class":"com/vorlensoft/vorlenlib/VLSUtil","method":"setViewAlpha","args":[4,0.1])",
            R"("class":"com/vorlensoft/vorlenlib/JniCommunicator","method":"setupTextEdit","args":[2,"a\"b",true,1,2,3,4])",
        }));
}

} // namespace
