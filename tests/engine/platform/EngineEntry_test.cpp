/*
 * Drives the engine's platform entry points as a host would, through `EngineEntry` and the JNI
 * exports, and checks what reaches the application, the director and the input delegates. The
 * recorders keep what they hear as plain lists, so a test acts first and compares afterwards.
 * Touches and accelerometer samples are queued and delivered by the next `renderFrame`, so those
 * tests send, then render, then look. An application object has to exist before `surfaceCreated`,
 * because that call performs the launch. Director, entry state and current application are
 * process-wide, so the fixture clears the first two around each test.
 */
#include "engine/input/Touch.h"
#include "engine/input/TouchSet.h"
#include "engine/platform/EngineEntry.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <jni.h>
#include <memory>
#include <string>
#include <vector>

namespace engine = vorlen::engine;
using engine::Director;
using engine::EngineEntry;
using engine::TouchPhase;

namespace {

// Records every lifecycle call, in order.
class RecordingApplication : public engine::Application {
public:
    // Constructing the object also makes it the current application, so a test only has to declare
    // one. Passing false plays an application whose launch fails.
    explicit RecordingApplication(bool launches = true) : m_launches(launches) {}
    std::vector<std::string> calls;
    // The GL view frame size seen at launch.
    engine::Size sizeAtLaunch;

    // Reads the view from inside the callback, so the director must already have a view with its
    // size when the launch is announced.
    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        sizeAtLaunch = Director::shared().getOpenGLView()->getFrameSize();
        return m_launches;
    }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    // Frames stay out of `calls`, so rendering does not disturb the tests that compare the
    // lifecycle list.
    void applicationDidRenderFrame() override {
        ++framesHeard;
        framesHeardAt.push_back(Director::shared().getFrameCount());
    }
    int framesHeard = 0;
    // The director's frame count each time a frame was heard.
    std::vector<std::uint64_t> framesHeardAt;

private:
    bool m_launches;
};

// Every touch callback as "phase id:x,y id:x,y" with view points and GL points.
class TouchRecorder : public engine::StandardTouchDelegate {
public:
    // Holds one line for each callback, not for each touch, so its size is the number of
    // deliveries.
    std::vector<std::string> events;
    void touchesBegan(const engine::TouchSet& t) override { record("began", t); }
    void touchesMoved(const engine::TouchSet& t) override { record("moved", t); }
    void touchesEnded(const engine::TouchSet& t) override { record("ended", t); }
    void touchesCancelled(const engine::TouchSet& t) override { record("cancelled", t); }

private:
    // Writes the touches in the set's own iteration order, which the expected strings rely on. The
    // view point comes before the slash and the GL point after it, as in "began 1:10,300/10,0".
    void record(const char* phase, const engine::TouchSet& touches) {
        std::string line = phase;
        for (const engine::Touch* touch : touches) {
            auto view = touch->getLocationInView();
            auto gl = touch->getLocation();
            line += " " + std::to_string(touch->getId()) + ":" + fmt(view.x) + "," + fmt(view.y) +
                    "/" + fmt(gl.x) + "," + fmt(gl.y);
        }
        events.push_back(line);
    }
    // Cuts the fraction off, so 19.9 would print as 19. The tests use coordinates that come out as
    // whole points, and an inexact conversion could therefore show up as one less.
    static std::string fmt(float v) { return std::to_string(static_cast<int>(v)); }
};

class Samples : public engine::AccelerometerDelegate {
public:
    std::vector<engine::Acceleration> received;
    void didAccelerate(const engine::Acceleration& a) override { received.push_back(a); }
};

class EngineEntryTest : public ::testing::Test {
protected:
    // Cleared before as well as after, so a launched entry or an ended director left by other code
    // in the same process cannot decide the outcome here.
    void SetUp() override {
        Director::purgeShared();
        EngineEntry::reset();
    }
    // Runs after the locals of the test body are gone. Tests that register a local delegate remove
    // it themselves, before the director could be left with a pointer to a dead object.
    void TearDown() override {
        Director::purgeShared();
        EngineEntry::reset();
    }
};

TEST_F(EngineEntryTest, FirstSurfaceLaunchesOnceWithItsSizeLaterSurfacesOnlyResize) {
    RecordingApplication app;
    EngineEntry::surfaceCreated(800, 600);
    EXPECT_EQ(app.calls, std::vector<std::string>{"launch"});
    EXPECT_EQ(app.sizeAtLaunch.width, 800.0f);
    EXPECT_EQ(app.sizeAtLaunch.height, 600.0f);
    EXPECT_TRUE(EngineEntry::isLaunched());

    // The swapped sides are what a rotation produces. The launch count has to stay at one while
    // the director's pixel size follows the new surface.
    EngineEntry::surfaceCreated(600, 800);
    EXPECT_EQ(app.calls.size(), 1u) << "a new surface relaunched the application";
    EXPECT_EQ(Director::shared().getWinSizeInPixels().width, 600.0f);
    EXPECT_EQ(Director::shared().getWinSizeInPixels().height, 800.0f);
}

TEST_F(EngineEntryTest, UnusableSurfaceSizeIsRefusedWithoutLaunching) {
    struct Case {
        int width, height;
    };
    // Zero and negative are tried on both sides, each paired with a usable other side, so a check
    // of only one dimension would not pass.
    for (Case c : {Case{0, 600}, Case{800, 0}, Case{-800, 600}, Case{800, -1}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        RecordingApplication app;
        // Compared with the size before the call and not with a fixed number, so a refused surface
        // is shown to leave the director as it was.
        engine::Size before = Director::shared().getWinSizeInPixels();
        EngineEntry::surfaceCreated(c.width, c.height);
        EXPECT_TRUE(app.calls.empty());
        EXPECT_FALSE(EngineEntry::isLaunched());
        EXPECT_EQ(Director::shared().getWinSizeInPixels().width, before.width);
        EXPECT_EQ(Director::shared().getWinSizeInPixels().height, before.height);
    }
}

// The launch counts as done only when an application was there to hear it. The second surface has
// the same size as the first and still launches.
TEST_F(EngineEntryTest, SurfaceWithoutApplicationDoesNotUseUpTheLaunch) {
    EngineEntry::surfaceCreated(800, 600);
    EXPECT_FALSE(EngineEntry::isLaunched());
    RecordingApplication app;
    EngineEntry::surfaceCreated(800, 600);
    EXPECT_EQ(app.calls, std::vector<std::string>{"launch"});
}

TEST_F(EngineEntryTest, FailedLaunchEndsTheDirectorAndTheNextFrameSaysSo) {
    // The application answers false, which ends the director. `renderFrame` then returns false,
    // the host's signal that no more frames will run.
    RecordingApplication app(false);
    EngineEntry::surfaceCreated(800, 600);
    EXPECT_TRUE(Director::shared().isEnded());
    EXPECT_FALSE(EngineEntry::renderFrame(1.0f / 60));
}

TEST_F(EngineEntryTest, FramesRunOnlyAfterTheLaunchAndStopWhenTheDirectorEnds) {
    RecordingApplication app;
    // True here means "keep calling", not "a frame ran": the count stays at 0. False is kept for a
    // director that has ended, so a host may start rendering before its surface exists.
    EXPECT_TRUE(EngineEntry::renderFrame(0.5f));
    EXPECT_EQ(Director::shared().getFrameCount(), 0u) << "a frame ran before the launch";

    EngineEntry::surfaceCreated(800, 600);
    EXPECT_TRUE(EngineEntry::renderFrame(0.25f));
    EXPECT_EQ(Director::shared().getFrameCount(), 1u);
    // The delta is the one given to this frame. The 0.5 passed before the launch left no trace.
    EXPECT_FLOAT_EQ(Director::shared().getDeltaTime(), 0.25f);

    // The application hears every frame after it ran, also while the frame loop is stopped.
    Director::shared().stopAnimation();
    EXPECT_TRUE(EngineEntry::renderFrame(0.25f));
    // The counts are 1 and 2, not 0 and 1, because the application is told after the director has
    // counted the frame.
    EXPECT_EQ(app.framesHeardAt, (std::vector<std::uint64_t>{1, 2}));

    Director::shared().end();
    EXPECT_FALSE(EngineEntry::renderFrame(0.25f));
    // The export must agree with the direct call. It gets a null environment and class, so this
    // works only while it uses neither.
    EXPECT_FALSE(Java_com_vorlensoft_vorlenlib_VorlenEngine_nativeRender(nullptr, nullptr, 0.25f));
    EXPECT_EQ(app.framesHeard, 2) << "a frame that did not run was reported";
}

TEST_F(EngineEntryTest, TouchSetInSurfacePixelsArrivesAsPointsFromTheTopLeftAtTheNextFrame) {
    RecordingApplication app;
    Director& director = Director::shared();
    // Set before the surface arrives, so that 800 x 600 pixels are divided by 2 for every point
    // checked below.
    director.setContentScaleFactor(2.0f);
    EngineEntry::surfaceCreated(800, 600); // 400 x 300 points
    TouchRecorder touches;
    director.getTouchDispatcher().addStandardDelegate(&touches, 0);

    // The three lists are parallel: index 0 is touch 3 at pixel (100, 40). The ids are
    // deliberately out of order, and the delivered set lists touch 1 first.
    const int ids[] = {3, 1};
    const float xs[] = {100.0f, 20.0f};
    const float ys[] = {40.0f, 600.0f};
    EngineEntry::touches(TouchPhase::Began, ids, xs, ys);
    EXPECT_TRUE(touches.events.empty()) << "touches were delivered before the frame";
    EngineEntry::renderFrame(1.0f / 60);
    ASSERT_EQ(touches.events.size(), 1u);
    // Touch 3 is at 100/2, 40/2 = 50,20 in the view. GL points count y from the bottom, so 300 -
    // 20 = 280. Touch 1 lies on the bottom edge: view y 300, GL y 0.
    EXPECT_EQ(touches.events[0], "began 1:10,300/10,0 3:50,20/50,280");

    const float endX[] = {100.0f};
    const float endY[] = {0.0f};
    // Only the first id is passed, so touch 3 ends while touch 1 stays down and must not appear in
    // the line. Pixel y 0 is the top edge, which is GL y 300.
    EngineEntry::touches(TouchPhase::Ended, std::span(ids, 1), endX, endY);
    EngineEntry::renderFrame(1.0f / 60);
    ASSERT_EQ(touches.events.size(), 2u);
    EXPECT_EQ(touches.events[1], "ended 3:50,0/50,300");
    director.getTouchDispatcher().removeDelegate(&touches);
}

TEST_F(EngineEntryTest, TouchSetWithListsOfDifferentLengthsIsDropped) {
    RecordingApplication app;
    EngineEntry::surfaceCreated(800, 600);
    const int ids[] = {1, 2};
    const float two[] = {1.0f, 2.0f};
    const float one[] = {1.0f};
    // Each of the three lists is the odd one out once: the ys too short, then the xs, then the
    // ids.
    EngineEntry::touches(TouchPhase::Began, ids, two, one);
    EngineEntry::touches(TouchPhase::Began, ids, one, two);
    EngineEntry::touches(TouchPhase::Began, std::span(ids, 1), two, two);
    // These lengths agree, yet an empty set queues nothing either.
    EngineEntry::touches(TouchPhase::Began, {}, {}, {});
    EXPECT_EQ(Director::shared().getQueuedInputCount(), 0u);
}

TEST_F(EngineEntryTest, AccelerometerSampleArrivesAtTheNextFrame) {
    RecordingApplication app;
    EngineEntry::surfaceCreated(800, 600);
    Samples samples;
    Director::shared().getAccelerometer().addDelegate(&samples);
    // All four numbers are exact in binary floating point, so the equality checks hold across a
    // float to double conversion. A value such as 0.1 would not survive it.
    Java_com_vorlensoft_vorlenlib_VorlenEngine_nativeAccelerometer(nullptr, nullptr, 0.25f, -0.5f,
                                                                   1.0f, 2.5);
    EXPECT_TRUE(samples.received.empty());
    EngineEntry::renderFrame(1.0f / 60);
    ASSERT_EQ(samples.received.size(), 1u);
    EXPECT_EQ(samples.received[0].x, 0.25);
    EXPECT_EQ(samples.received[0].y, -0.5);
    EXPECT_EQ(samples.received[0].z, 1.0);
    EXPECT_EQ(samples.received[0].timestamp, 2.5);
    Director::shared().getAccelerometer().removeDelegate(&samples);
}

TEST_F(EngineEntryTest, OnlyChangesBetweenBackgroundAndForegroundReachTheApplication) {
    // Each case: the calls after launching ('p' pause, 'r' resume), and what the application hears.
    struct Case {
        const char* calls;
        std::vector<std::string> heard;
    };
    // A repeated pause or resume is swallowed: in "ppr" the second 'p' finds the game already
    // paused, and in "rpr" the first 'r' finds it already in the foreground.
    const Case cases[] = {
        {"pr", {"background", "foreground"}},
        {"ppr", {"background", "foreground"}},
        {"rpr", {"background", "foreground"}},
        {"prr", {"background", "foreground"}},
        {"prp", {"background", "foreground", "background"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls);
        // Makes the entry forget the launch of the previous case, so the surface below launches
        // this case's own application.
        EngineEntry::reset();
        RecordingApplication app;
        // Before the launch neither counts.
        EngineEntry::pause();
        EngineEntry::resume();
        EngineEntry::surfaceCreated(800, 600);
        // Drops the "launch" entry, leaving only what the case itself causes.
        app.calls.clear();
        for (const char* p = c.calls; *p; ++p)
            (*p == 'p' ? Java_com_vorlensoft_vorlenlib_VorlenEngine_nativePause
                       : Java_com_vorlensoft_vorlenlib_VorlenEngine_nativeResume)(nullptr, nullptr);
        EXPECT_EQ(app.calls, c.heard);
        // The last thing heard tells the state: only "prp" ends in the background, so only there
        // must the entry be paused.
        EXPECT_EQ(EngineEntry::isPaused(), c.heard.back() == "background");
    }
}

TEST_F(EngineEntryTest, LatestApplicationIsTheInstanceUntilItIsDestroyed) {
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
    RecordingApplication first;
    {
        RecordingApplication second;
        EXPECT_EQ(engine::Application::getInstance(), &second);
    }
    // Destroying `second` does not bring `first` back, although it is still alive. There is one
    // slot, not a stack.
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
    auto third = std::make_unique<RecordingApplication>();
    EXPECT_EQ(engine::Application::getInstance(), third.get());
    third.reset();
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
}

// A JNI environment holding only the array slots the touch exports read; arrays are handles to
// vectors of this test.
struct ArrayEnv {
    std::vector<std::vector<jint>> ints;
    std::vector<std::vector<jfloat>> floats;
    // Value-initialised, so slots not filled below are null. An export that starts to use another
    // JNI function needs its slot added here.
    JNINativeInterface_ table{};
    JNIEnv_ env{};

    // The slots are plain C function pointers, so their lambdas cannot capture. They find this
    // object through `reserved0`. As the table points at the object and `env` at the table, the
    // object must stay where it was built.
    ArrayEnv() {
        table.reserved0 = this;
        table.GetArrayLength = [](JNIEnv* e, jarray a) -> jsize {
            auto* self = static_cast<ArrayEnv*>(const_cast<void*>(e->functions->reserved0));
            return static_cast<jsize>(self->size(a));
        };
        // `start` and `n` must lie within the array, so a caller asks for the length first.
        table.GetIntArrayRegion = [](JNIEnv* e, jintArray a, jsize start, jsize n, jint* out) {
            auto* self = static_cast<ArrayEnv*>(const_cast<void*>(e->functions->reserved0));
            auto& v = self->ints[self->index(a)];
            std::copy(v.begin() + start, v.begin() + start + n, out);
        };
        table.GetFloatArrayRegion = [](JNIEnv* e, jfloatArray a, jsize start, jsize n,
                                       jfloat* out) {
            auto* self = static_cast<ArrayEnv*>(const_cast<void*>(e->functions->reserved0));
            auto& v = self->floats[self->index(a) - kFloatBase];
            std::copy(v.begin() + start, v.begin() + start + n, out);
        };
        env.functions = &table;
    }
    // Int arrays get handles from 1 and float arrays from 1001, so `size` can tell them apart by
    // number alone. This holds for up to 1000 int arrays.
    static constexpr std::size_t kFloatBase = 1000;
    jintArray intArray(std::vector<jint> v) {
        ints.push_back(std::move(v));
        // The size after the push is the handle, so the first array is 1 and no array gets 0,
        // which would be a null reference. Handles are positions, not addresses, and survive
        // growth of the vector.
        return reinterpret_cast<jintArray>(ints.size());
    }
    jfloatArray floatArray(std::vector<jfloat> v) {
        floats.push_back(std::move(v));
        return reinterpret_cast<jfloatArray>(kFloatBase + floats.size());
    }
    // Undoes the one-based numbering. The first float array has handle 1001, index 1000, and is
    // `floats[0]` once the base is subtracted.
    std::size_t index(jarray a) const { return reinterpret_cast<std::size_t>(a) - 1; }
    std::size_t size(jarray a) const {
        std::size_t i = index(a);
        return i >= kFloatBase ? floats[i - kFloatBase].size() : ints[i].size();
    }
};

TEST_F(EngineEntryTest, JavaTouchExportsReadTheirArraysAndMapEachPhase) {
    RecordingApplication app;
    EngineEntry::surfaceCreated(800, 600);
    TouchRecorder touches;
    Director::shared().getTouchDispatcher().addStandardDelegate(&touches, 0);
    ArrayEnv arrays;
    using Export = void (*)(JNIEnv*, jclass, jintArray, jfloatArray, jfloatArray);
    struct Step {
        Export call;
        float x;
        const char* expected;
    };
    // Touch 2 ends in the third step, so it begins again to give the cancel something to act on.
    // The x differs in each step, so a stale array would be noticed, and y 5 of 600 gives GL y
    // 595.
    const Step steps[] = {
        {Java_com_vorlensoft_vorlenlib_VorlenEngine_nativeTouchesBegan, 10, "began 2:10,5/10,595"},
        {Java_com_vorlensoft_vorlenlib_VorlenEngine_nativeTouchesMoved, 20, "moved 2:20,5/20,595"},
        {Java_com_vorlensoft_vorlenlib_VorlenEngine_nativeTouchesEnded, 30, "ended 2:30,5/30,595"},
        {Java_com_vorlensoft_vorlenlib_VorlenEngine_nativeTouchesBegan, 40, "began 2:40,5/40,595"},
        {Java_com_vorlensoft_vorlenlib_VorlenEngine_nativeTouchesCancelled, 50,
         "cancelled 2:50,5/50,595"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.expected);
        s.call(&arrays.env, nullptr, arrays.intArray({2}), arrays.floatArray({s.x}),
               arrays.floatArray({5.0f}));
        EngineEntry::renderFrame(1.0f / 60);
        // Stops the test here if nothing arrived, since `back()` needs a non-empty list.
        ASSERT_FALSE(touches.events.empty());
        EXPECT_EQ(touches.events.back(), s.expected);
    }
    // One callback for each step: comparing only the last line would miss a phase delivered twice.
    EXPECT_EQ(touches.events.size(), std::size(steps));

    // Null arrays read as empty: lists of different lengths, dropped.
    Java_com_vorlensoft_vorlenlib_VorlenEngine_nativeTouchesBegan(
        &arrays.env, nullptr, arrays.intArray({4}), nullptr, arrays.floatArray({1.0f}));
    EXPECT_EQ(Director::shared().getQueuedInputCount(), 0u);
    Director::shared().getTouchDispatcher().removeDelegate(&touches);
}

} // namespace
