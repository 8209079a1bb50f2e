/*
 * Connects a host's surface, frame, input and pause calls to the shared Director and the current
 * Application. The entry points share two flags: surfaceCreated sets g_launched, without which
 * frames, pause and resume do nothing, and pause and resume switch g_paused. Input is converted
 * and queued on the director instead of being delivered at once. The Java exports at the end
 * forward to the same functions, the touch exports by way of javaTouches, which first copies the
 * Java arrays into vectors.
 */
#include "engine/platform/EngineEntry.h"

#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/system/Log.h"

#include <vector>

namespace vorlen::engine {

namespace {

bool g_launched = false;
bool g_paused = false;

const char* phaseName(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Began:
        return "began";
    case TouchPhase::Moved:
        return "moved";
    case TouchPhase::Ended:
        return "ended";
    case TouchPhase::Cancelled:
        return "cancelled";
    }
    return "?";
}

} // namespace

void EngineEntry::surfaceCreated(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("surface created with an unusable size %d x %d: ignored", width, height);
        return;
    }
    Director& director = Director::shared();
    if (director.isEnded())
        return;
    GLView* view = director.getOpenGLView();
    if (!view) {
        director.setOpenGLView(GLView::create(Size{float(width), float(height)}));
        view = director.getOpenGLView();
    }
    // Runs for a view that was already there as well as for a new one, so a resize needs no path
    // of its own.
    view->setFrameSize(float(width), float(height));
    if (g_launched)
        return;
    Application* application = Application::getInstance();
    if (!application) {
        log("surface created without an application: nothing to launch");
        return;
    }
    // Set before the callback, so a surfaceCreated call from inside it cannot launch a second
    // time, and a launch that failed is not tried again by a later surface.
    g_launched = true;
    if (!application->applicationDidFinishLaunching()) {
        log("the application failed to launch: the director ends");
        director.end();
    }
}

bool EngineEntry::renderFrame(float dt) {
    Director& director = Director::shared();
    if (director.isEnded())
        return false;
    if (!g_launched)
        return true;
    director.stepFrame(dt);
    if (Application* application = Application::getInstance())
        application->applicationDidRenderFrame();
    // Asked again after the step, because the director may have ended during this very frame; the
    // host then learns it from this call and not from the next one.
    return !director.isEnded();
}

void EngineEntry::touches(TouchPhase phase, std::span<const int> ids, std::span<const float> xs,
                          std::span<const float> ys) {
    // Tested before the check for an empty set, so no ids with some coordinates counts as a
    // mismatch and is logged, not ignored in silence.
    if (ids.size() != xs.size() || ids.size() != ys.size()) {
        log("touches %s: %zu ids but %zu x and %zu y coordinates: dropped", phaseName(phase),
            ids.size(), xs.size(), ys.size());
        return;
    }
    if (ids.empty())
        return;
    Director& director = Director::shared();
    if (director.isEnded())
        return;
    // Surface pixels to view points; both keep the origin at the top left.
    float scale = director.getContentScaleFactor();
    // With a scale of 2, the pixel (100, 40) becomes the point (50, 20).
    std::vector<TouchPoint> points;
    points.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
        points.push_back(TouchPoint{ids[i], Vec2{xs[i] / scale, ys[i] / scale}});
    director.queueTouches(phase, std::move(points));
}

// Passed to the director whether or not the application has been launched; an ended director is
// the one case in which the sample is dropped.
void EngineEntry::acceleration(double x, double y, double z, double timestamp) {
    Director& director = Director::shared();
    if (director.isEnded())
        return;
    director.queueAcceleration(Acceleration{x, y, z, timestamp});
}

void EngineEntry::pause() {
    Application* application = Application::getInstance();
    if (!g_launched || g_paused || !application)
        return;
    // The flag changes before the application is told, so a pause() from inside the callback finds
    // the state already set and returns.
    g_paused = true;
    application->applicationDidEnterBackground();
}

void EngineEntry::resume() {
    Application* application = Application::getInstance();
    if (!g_launched || !g_paused || !application)
        return;
    g_paused = false;
    application->applicationWillEnterForeground();
}

bool EngineEntry::isLaunched() {
    return g_launched;
}
bool EngineEntry::isPaused() {
    return g_paused;
}

// Clears the two flags and nothing else: the director, its view and the application stay as they
// are. The next surfaceCreated with an application present launches again.
void EngineEntry::reset() {
    g_launched = false;
    g_paused = false;
}

} // namespace vorlen::engine

namespace {

using vorlen::engine::EngineEntry;
using vorlen::engine::TouchPhase;

// Reads one touch set from its three Java arrays and hands it on. Null arrays count as empty.
void javaTouches(JNIEnv* env, TouchPhase phase, jintArray ids, jfloatArray xs, jfloatArray ys) {
    if (!env)
        return;
    // A null array gets length 0, which also keeps it away from the region calls below, as those
    // run for positive lengths.
    auto length = [env](jarray array) { return array ? env->GetArrayLength(array) : 0; };
    jsize n = length(ids);
    jsize nx = length(xs);
    jsize ny = length(ys);
    std::vector<int> idValues(static_cast<std::size_t>(n));
    std::vector<float> xValues(static_cast<std::size_t>(nx));
    std::vector<float> yValues(static_cast<std::size_t>(ny));
    if (n > 0) {
        // jint and int may be different types, so the ids are read into a jint buffer and copied
        // one by one.
        std::vector<jint> raw(static_cast<std::size_t>(n));
        env->GetIntArrayRegion(ids, 0, n, raw.data());
        for (jsize i = 0; i < n; ++i)
            idValues[std::size_t(i)] = raw[std::size_t(i)];
    }
    if (nx > 0)
        env->GetFloatArrayRegion(xs, 0, nx, xValues.data());
    if (ny > 0)
        env->GetFloatArrayRegion(ys, 0, ny, yValues.data());
    // The lengths may still differ here; touches() compares them and drops the set on a mismatch.
    EngineEntry::touches(phase, idValues, xValues, yValues);
}

} // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_vorlensoft_vorlenlib_VorlenEngine_nativeSurfaceCreated(
    JNIEnv*, jclass, jint width, jint height) {
    EngineEntry::surfaceCreated(width, height);
}

JNIEXPORT jboolean JNICALL Java_com_vorlensoft_vorlenlib_VorlenEngine_nativeRender(JNIEnv*, jclass,
                                                                                   jfloat dt) {
    // Spelled out because jboolean is an integer type of JNI and not a C++ bool.
    return EngineEntry::renderFrame(dt) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_vorlensoft_vorlenlib_VorlenEngine_nativeTouchesBegan(
    JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    javaTouches(env, TouchPhase::Began, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_vorlensoft_vorlenlib_VorlenEngine_nativeTouchesMoved(
    JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    javaTouches(env, TouchPhase::Moved, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_vorlensoft_vorlenlib_VorlenEngine_nativeTouchesEnded(
    JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    javaTouches(env, TouchPhase::Ended, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_vorlensoft_vorlenlib_VorlenEngine_nativeTouchesCancelled(
    JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    javaTouches(env, TouchPhase::Cancelled, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_vorlensoft_vorlenlib_VorlenEngine_nativeAccelerometer(
    JNIEnv*, jclass, jfloat x, jfloat y, jfloat z, jdouble timestamp) {
    EngineEntry::acceleration(x, y, z, timestamp);
}

JNIEXPORT void JNICALL Java_com_vorlensoft_vorlenlib_VorlenEngine_nativePause(JNIEnv*, jclass) {
    EngineEntry::pause();
}

JNIEXPORT void JNICALL Java_com_vorlensoft_vorlenlib_VorlenEngine_nativeResume(JNIEnv*, jclass) {
    EngineEntry::resume();
}
}
