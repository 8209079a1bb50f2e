#pragma once

// One run of vorlen-play: loads the project through the player's own entry points (a
// PlaySession, shared with vorlen-view), runs the director on the engine's simulated clock and
// delivers each scripted event at its time through the path a device would use, writing the trace
// and the snapshots.
//
// Order of a run:
//  1. checks what can be checked before anything runs: the events file, the data, snapshot and
//     import paths, the project folders and the project file, the start page's file;
//  2. wires the desktop host into a JNI environment without a JVM (every host call is traced)
//     and the simulated audio engine into the director (every audio call is traced);
//  3. like the Java host: setProjectPath for every project, SetVorlenPlayerStatus, then the
//     engine's surface-created entry point, which launches the application and so the player;
//  4. frames of 1/fps seconds. Before frame n+1 (when n frames have run), every event whose time
//     rounds up to frame n is delivered: touches and motion samples through the engine's entry
//     points (they reach the page at the start of the next frame, as on a device), the host's
//     calls through the player's native entry points, background and foreground through the
//     engine's pause and resume. Snapshots asked for at frame n show the screen as frame n drew
//     it.
//  5. stops at --until ("end"), at a quit event ("quit") or when the director ends by itself
//     ("exit"); the stop line is the trace's last.
//
// Decisions:
//  - Without --until the run ends 1 s after the last scripted touch, sample or call (a tap's and
//    a swipe's end included), 5 s without events; a --snapshot later than that extends the run
//    so that every snapshot asked for is taken.
//  - --snapshot-every S takes its first picture at S (nothing is on stage at 0) and one every S
//    after, at most one a frame, named by the frame count.
//  - "gyro" samples go through the accelerometer entry point, the engine's only motion sensor;
//    pages derive their gyroscope variables from it.
//  - --seed is applied before the launch and again once the project is loaded, since loading a
//    project seeds the generator from the clock.
//  - A snapshot that cannot be written is reported on standard error, has no trace line, and
//    makes the run exit with status 2 at its end (the path was a bad argument).
//  - Parent folders of snapshot files are created as needed.

#include "tools/play/EventScript.h"
#include "tools/play/PlayOptions.h"
#include "tools/play/PlaySession.h"

#include <ostream>
#include <string>
#include <vector>

namespace vorlen::tools {

class PlayRun {
public:
    static constexpr int kExitOk = PlaySession::kExitOk;
    static constexpr int kExitUsage = PlaySession::kExitUsage;
    static constexpr int kExitLoad = PlaySession::kExitLoad;

    // Runs one session. The trace goes to `out` unless --trace names a file; every problem is
    // one line "vorlen-play: ..." on `err`. Answers the exit status.
    static int run(const PlayOptions& options, std::ostream& out, std::ostream& err);

    // The frame before which an event at `seconds` is delivered: the first frame count whose
    // time n / fps is not earlier than it.
    static long long frameFor(double seconds, int fps);
    // The project id of a folder: the X of its only X_RM.vltf. False with the reason (naming the
    // folder) when there is none or more than one.
    static bool findProjectId(const std::string& directory, std::string* id, std::string* error);
    // Tap and swipe as the touch sets they make at `fps`, every event with the frame it is
    // delivered before, in delivery order.
    struct Scheduled {
        long long frame = 0;
        PlayEvent event;
    };
    static std::vector<Scheduled> schedule(const std::vector<PlayEvent>& events, int fps);
};

} // namespace vorlen::tools
