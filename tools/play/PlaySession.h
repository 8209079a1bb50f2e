#pragma once

// One session of the player on the desktop, shared by vorlen-play and vorlen-view: the checks
// before anything runs, the desktop host in a JNI environment without a JVM, the simulated audio
// engine, the launch as the Java host does it, frames of the director, delivery of input through
// the paths a device uses, the trace and the screen's picture. The programs only choose when
// frames run and where input comes from (vorlen-play: a schedule on simulated time; vorlen-view:
// a window on the real clock).
//
// Order: check() (every problem one line "PROGRAM: ..." on the error stream, with the exit
// status), wire(), launch(), then frames with input between them, stop(reason), finish(). The
// engine and the player are shared by the process: one session is wired at a time. unwire()
// takes the player, the engine and the host down again (the destructor does it too), so that a
// session can be checked, wired and launched again in the same process (vorlen-view's reload);
// the log and trace files stay open until the session ends.

#include "engine/audio/WavFileWriter.h"
#include "engine/platform/jni/HostCall.h"
#include "tools/play/EventScript.h"
#include "tools/play/PlayOptions.h"
#include "tools/play/TraceWriter.h"

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace vorlen::engine {
class AudioMixer;
class FakeJvm;
class RenderTarget;
} // namespace vorlen::engine

namespace vorlen::host {
class DesktopHost;
}

namespace vorlen::tools {

class PlayPageObserver;

class PlaySession {
public:
    static constexpr int kExitOk = 0;
    static constexpr int kExitUsage = 2;
    static constexpr int kExitLoad = 3;

    // `program` starts every error line ("vorlen-play"). The trace goes to `out` unless --trace
    // names a file.
    PlaySession(const PlayOptions& options, std::ostream& out, std::ostream& err,
                std::string program);
    ~PlaySession();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    // Every check that can be made before anything runs, in this order: the events file, the
    // import image, the project (checkProject), the data and snapshot folders, the log and the
    // trace files (opened here). Answers the exit status (kExitOk when all is well).
    int check();
    // The project folders, the project file and the --page file: what a reload checks again.
    int checkProject();
    // The host, the JNI environment, the audio engine's listener and the page observer.
    void wire();
    // The launch as the Java host does it; a project that does not load fails with its line
    // (the trace stays empty then). The trace's start line is written here.
    int launch();
    // One frame of dt seconds; false when the director has ended (the stop reason is "exit").
    bool renderFrame(float dt);
    // Renders the running scene (a transition as it looks now) onto the renderer's screen with
    // the host's native views outlined over it, as a snapshot shows it, and answers the screen.
    engine::RenderTarget& renderScreen();
    // Delivers one event through the path a device uses; a quit stops the session ("quit").
    void deliver(const PlayEvent& event);
    // Writes the screen as a PNG (parent folders created); a failure is one error line and makes
    // finish() answer kExitUsage.
    void takeSnapshot(const std::string& file);
    // The running scene with the outlines of the host's views over it, as a PNG.
    bool saveScreenWithViews(const std::string& file, std::string* error);
    // Writes the trace's stop line (once) and stops tracing.
    void stop(const char* reason);
    bool isStopped() const { return m_stopped; }
    // Flushes and closes the trace; answers the exit status of the session.
    int finish();
    // The player, the engine and the host taken down (nothing when not wired).
    void unwire();
    // Receives the mix of what the audio engine plays, frame by frame in simulated time
    // (interleaved stereo floats at engine::kAudioMixRate; silence while in the background), as
    // --audio writes it. Set before wire().
    using MixListener = std::function<void(const float* samples, std::size_t frames)>;
    void setMixListener(MixListener listener) { m_mixListener = std::move(listener); }
    // Receives every call the player makes to the host, after the trace has it. Set before
    // wire().
    void setHostCallListener(engine::HostCallListener listener) {
        m_hostCallListener = std::move(listener);
    }
    // The --log file gets each line as it is written (a program that runs for long), instead
    // of in blocks. Set before check().
    void setLogLineBuffered(bool on) { m_logLineBuffered = on; }
    // One error line; answers status.
    int fail(int status, const std::string& why);

    const PlayOptions& getOptions() const { return m_options; }
    const std::vector<PlayEvent>& getEvents() const { return m_events; }
    const std::string& getProjectId() const { return m_projectId; }
    const std::string& getProjectFile() const { return m_projectFile; }
    // The start page's name once launched.
    const std::string& getStartPage() const { return m_startPage; }
    // Null unless wired.
    host::DesktopHost* getHost() { return m_host.get(); }
    // Whether a --log file takes the engine's log lines.
    bool hasLogFile() const { return m_logFile != nullptr; }
    TraceWriter& getTrace() { return m_trace; }
    // The engine clock's time.
    static double now();

private:
    void callLaunchEntryPoints();
    // The loading error of the project: the log line of the failed load when there is one.
    std::string loadError() const;
    // Brings the mix up to that simulated time: the mix of what plays, or silence for time in
    // which the director mixed nothing (the background); into the --audio file and the listener.
    void writeMix(double until, bool sounding);

    const PlayOptions& m_options;
    std::ostream& m_out;
    std::ostream& m_err;
    std::string m_program;
    std::vector<PlayEvent> m_events;
    std::string m_projectId;
    std::string m_startPage;
    std::string m_projectFile;
    std::ofstream m_traceFile;
    std::FILE* m_logFile = nullptr;
    // --audio and the mix listener: the mix of each frame, made before the audio engine
    // advances.
    engine::WavFileWriter m_wav;
    std::unique_ptr<engine::AudioMixer> m_mixer;
    MixListener m_mixListener;
    engine::HostCallListener m_hostCallListener;
    std::vector<float> m_mixBlock;
    std::size_t m_mixedFrames = 0;
    bool m_wavFailed = false;
    std::unique_ptr<engine::FakeJvm> m_jvm;
    std::unique_ptr<host::DesktopHost> m_host;
    TraceWriter m_trace;
    std::unique_ptr<PlayPageObserver> m_observer;
    std::vector<std::string> m_launchLog;
    bool m_tracing = true;
    bool m_stopped = false;
    bool m_wired = false;
    bool m_snapshotFailed = false;
    bool m_crashStopArmed = false;
    bool m_logLineBuffered = false;
};

} // namespace vorlen::tools
