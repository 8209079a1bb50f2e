#pragma once

// The engine's native entry points for a host's frame loop and input. A host (the Java activity
// through the JNI exports below, or the headless player directly) calls them on the engine's
// thread, in this order: surface created, then frames, with input, pause and resume between
// frames.
//
//  - surfaceCreated(width, height): the surface's size in pixels becomes the director's GL view
//    frame size; the first time (with an application present) the application is launched.
//    Later calls (a new surface after the old one was lost, a resize) only set the size.
//  - renderFrame(dt): one frame of the director (Director::stepFrame), then the application's
//    applicationDidRenderFrame(). Before the application was launched nothing runs. Answers
//    false once the director has ended (the host then closes), true otherwise.
//  - touches(phase, ids, xs, ys): one touch set, surface pixels with the origin at the top left,
//    as a device reports them; converted to points (divided by the content scale factor) and
//    queued for the touch dispatcher at the start of the next frame.
//  - acceleration(x, y, z, timestamp): one sample in units of g, timestamp in seconds, queued for
//    the accelerometer at the start of the next frame.
//  - pause() / resume(): the application goes to the background / returns to the foreground, at
//    once. Only a change of state is passed on: a second pause without a resume, a resume
//    without a pause, or either before the launch, does nothing.
//
// Decisions:
//  - A surface size that is not positive in both directions is refused with a log line: no size
//    change and no launch.
//  - A surface created with no application present logs a line and does not count as the launch:
//    the first surface created with an application present launches it.
//  - A touch set whose id and coordinate lists differ in length is dropped with a log line; an
//    empty one is ignored.

#include "engine/input/TouchDispatcher.h"
#include "engine/platform/EngineExports.h"

#include <span>

namespace vorlen::engine {

class EngineEntry {
public:
    static void surfaceCreated(int width, int height);
    static bool renderFrame(float dt);
    static void touches(TouchPhase phase, std::span<const int> ids, std::span<const float> xs,
                        std::span<const float> ys);
    static void acceleration(double x, double y, double z, double timestamp);
    static void pause();
    static void resume();

    // Whether the application has been launched, and whether it is in the background.
    static bool isLaunched();
    static bool isPaused();
    // Forgets the launch and the pause state (for tests and for the end of a headless run, next
    // to Director::purgeShared()).
    static void reset();
};

} // namespace vorlen::engine
