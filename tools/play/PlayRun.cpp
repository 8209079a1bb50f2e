#include "tools/play/PlayRun.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/SimAudio.h"
#include "engine/audio/WavFileWriter.h"
#include "engine/platform/EngineEntry.h"
#include "engine/platform/jni/FakeJvm.h"
#include "engine/platform/jni/JniLookup.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/SceneRenderer.h"
#include "engine/system/Clock.h"
#include "engine/system/Log.h"
#include "engine/system/Random48.h"
#include "host/DesktopHost.h"
#include "tools/play/PlayPageObserver.h"
#include "tools/play/TraceWriter.h"
#include "tools/vltf/VltfBuild.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/player/JniExports.h"
#include "vorlen/player/VLSPageController.h"
#include "vorlen/player/VorlenPlayer.h"
#include "vorlen/resources/VLSResourceManager.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

namespace vorlen::tools {
namespace fs = std::filesystem;

namespace {

constexpr const char* kRmSuffix = "_RM.vltf";

bool isFile(const std::string& path) {
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

bool isDirectory(const std::string& path) {
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

std::string joinPath(const std::string& directory, const std::string& name) {
    if (directory.empty() || directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

// Creates the folders above a file; false with the reason when that fails.
bool makeParentFolders(const std::string& file, std::string* error) {
    const fs::path parent = fs::path(file).parent_path();
    if (parent.empty())
        return true;
    std::error_code code;
    fs::create_directories(parent, code);
    if (code) {
        *error = parent.string() + ": cannot create the folder: " + code.message();
        return false;
    }
    return true;
}

// A Java string of the environment for one call, deleted afterwards.
class JavaString {
public:
    JavaString(JNIEnv* env, const std::string& text)
        : m_env(env), m_string(engine::JniLookup::newString(env, text)) {}
    ~JavaString() {
        if (m_string)
            m_env->DeleteLocalRef(m_string);
    }
    JavaString(const JavaString&) = delete;
    JavaString& operator=(const JavaString&) = delete;
    operator jstring() const { return m_string; }

private:
    JNIEnv* m_env;
    jstring m_string;
};

double now() {
    return engine::Clock::shared().now();
}

// Everything a run wires up and must take down again, in reverse order.
class Session {
public:
    Session(const PlayOptions& options, std::ostream& out, std::ostream& err)
        : m_options(options), m_out(out), m_err(err) {}
    ~Session() { tearDown(); }

    int run();

private:
    int fail(int status, const std::string& why) {
        m_err << "vorlen-play: " << why << "\n";
        return status;
    }
    // The events (taps and swipes expanded), the --snapshot pictures, and when the run ends.
    struct Plan {
        std::vector<PlayRun::Scheduled> items;
        double end = 0.0;
        long long lastFrame = 0;
    };

    int check();
    void wire();
    Plan makePlan() const;
    // The launch as the Java host does it; a project that does not load fails the run.
    int launch();
    void callLaunchEntryPoints();
    // Frames until the plan's end, a quit or the director's own end.
    void play(const Plan& plan);
    // The --snapshot-every pictures due by this frame.
    void takeIntervalSnapshots(long long frame, double end, long long& everyIndex);
    int finish();
    // The loading error of the project: the log line of the failed load when there is one.
    std::string loadError() const;
    void deliver(const PlayEvent& event);
    void takeSnapshot(const std::string& file);
    // Brings the --audio file up to that simulated time: the mix of what plays, or silence for
    // time in which the director mixed nothing (the background).
    void writeMix(double until, bool sounding);
    void stop(const char* reason);
    void tearDown();

    const PlayOptions& m_options;
    std::ostream& m_out;
    std::ostream& m_err;
    std::vector<PlayEvent> m_events;
    std::string m_projectId;
    std::string m_startPageFile;
    std::string m_projectFile;
    std::ofstream m_traceFile;
    std::FILE* m_logFile = nullptr;
    // --audio: the mix of each frame, written before the audio engine advances.
    engine::WavFileWriter m_wav;
    std::unique_ptr<engine::AudioMixer> m_mixer;
    std::vector<float> m_mixBlock;
    std::size_t m_wavFrames = 0;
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
};

int Session::check() {
    const PlayOptions& o = m_options;
    if (!o.eventsFile.empty()) {
        std::string error;
        if (!EventScript::load(o.eventsFile, &m_events, &error))
            return fail(PlayRun::kExitUsage, error);
    }
    if (!o.importImage.empty() && !isFile(o.importImage))
        return fail(PlayRun::kExitUsage, o.importImage + ": no such import image");
    if (!isDirectory(o.projectDirectory))
        return fail(PlayRun::kExitLoad, o.projectDirectory + ": no such project directory");
    for (const auto& [id, directory] : o.projects) {
        if (!isDirectory(directory))
            return fail(PlayRun::kExitLoad,
                        directory + ": no such project directory (--project " + id + ")");
    }
    m_projectId = o.projectId;
    if (m_projectId.empty()) {
        std::string error;
        if (!PlayRun::findProjectId(o.projectDirectory, &m_projectId, &error))
            return fail(PlayRun::kExitLoad, error);
    }
    m_projectFile = joinPath(o.projectDirectory, m_projectId + kRmSuffix);
    if (!isFile(m_projectFile))
        return fail(PlayRun::kExitLoad, m_projectFile + ": no such project file");
    if (!o.startPage.empty()) {
        const std::string page = joinPath(
            o.projectDirectory, VLSResourceManager::getVLTFNameForSymbol(m_projectId, o.startPage));
        if (!isFile(page))
            return fail(PlayRun::kExitLoad,
                        page + ": no such page file (--page " + o.startPage + ")");
    }

    {
        std::error_code code;
        fs::create_directories(o.dataDirectory, code);
        if (code || !isDirectory(o.dataDirectory))
            return fail(PlayRun::kExitUsage,
                        o.dataDirectory + ": cannot create the data folder: " +
                            (code ? code.message() : std::string("not a folder")));
    }
    if (o.snapshotInterval > 0.0) {
        std::error_code code;
        fs::create_directories(o.snapshotDirectory, code);
        if (code || !isDirectory(o.snapshotDirectory))
            return fail(PlayRun::kExitUsage,
                        o.snapshotDirectory + ": cannot create the snapshot folder: " +
                            (code ? code.message() : std::string("not a folder")));
    }

    if (!o.logFile.empty()) {
        std::string error;
        if (!makeParentFolders(o.logFile, &error))
            return fail(PlayRun::kExitUsage, error);
        m_logFile = std::fopen(o.logFile.c_str(), "w");
        if (!m_logFile)
            return fail(PlayRun::kExitUsage,
                        o.logFile + ": cannot write the log: " + std::strerror(errno));
    }
    if (!o.traceFile.empty()) {
        std::string error;
        if (!makeParentFolders(o.traceFile, &error))
            return fail(PlayRun::kExitUsage, error);
        m_traceFile.open(o.traceFile, std::ios::binary | std::ios::trunc);
        if (!m_traceFile)
            return fail(PlayRun::kExitUsage,
                        o.traceFile + ": cannot write the trace: " + std::strerror(errno));
    }
    if (!o.audioFile.empty()) {
        std::string error;
        if (!makeParentFolders(o.audioFile, &error))
            return fail(PlayRun::kExitUsage, error);
        if (!m_wav.open(o.audioFile, engine::kAudioMixRate, engine::AudioMixer::kChannels, &error))
            return fail(PlayRun::kExitUsage, o.audioFile + ": cannot write the audio: " + error);
    }
    return PlayRun::kExitOk;
}

void Session::wire() {
    m_wired = true;
    if (m_logFile)
        engine::Log::setSink(m_logFile);

    m_jvm = std::make_unique<engine::FakeJvm>();
    m_jvm->setKeepingCalls(false);
    m_jvm->setCallListener([this](const engine::HostCall& call) {
        if (m_tracing)
            m_trace.host(now(), call);
    });
    m_host = std::make_unique<host::DesktopHost>(*m_jvm);
    engine::JniLookup::setJavaVM(m_jvm->getJavaVM());
    m_host->setImportImage(m_options.importImage);
    m_host->setMessagePoster([this](const std::string& message) {
        JNIEnv* env = m_jvm->getEnv();
        JavaString text(env, message);
        Java_com_vorlensoft_vorlenlib_JniCommunicator_notifyMessage(env, nullptr, text);
    });

    engine::SimAudio::shared().setListener([this](const engine::SimAudio::Call& call) {
        if (m_tracing)
            m_trace.audio(now(), call);
    });
    if (m_wav.isOpen()) {
        m_mixer = std::make_unique<engine::AudioMixer>(engine::SimAudio::shared());
        engine::Director::shared().setAudioHook([this](float dt) {
            // The frame's window starts now: what started this frame is heard from now on.
            writeMix(now(), false);
            writeMix(now() + dt, true);
            engine::SimAudio::shared().advance(dt);
        });
    } else {
        engine::SimAudio::installDirectorHook();
    }

    m_observer = std::make_unique<PlayPageObserver>(m_trace);
}

std::string Session::loadError() const {
    const std::string fileName = m_projectId + kRmSuffix;
    for (auto it = m_launchLog.rbegin(); it != m_launchLog.rend(); ++it) {
        if (it->find(fileName) != std::string::npos ||
            it->rfind(m_options.projectDirectory, 0) == 0)
            return *it;
    }
    return m_projectFile + ": the project could not be loaded";
}

void Session::takeSnapshot(const std::string& file) {
    std::string error;
    if (!makeParentFolders(file, &error) ||
        !engine::SceneRenderer().saveSnapshotPng(file, &error)) {
        // The renderer's reason names the file already.
        if (error.rfind(file + ": ", 0) == 0)
            error.erase(0, file.size() + 2);
        m_err << "vorlen-play: " << file << ": cannot write the snapshot: " << error << "\n";
        m_snapshotFailed = true;
        return;
    }
    m_trace.snapshot(now(), file);
}

void Session::deliver(const PlayEvent& event) {
    using Kind = PlayEvent::Kind;
    JNIEnv* env = m_jvm->getEnv();
    switch (event.kind) {
    case Kind::Touch: {
        std::vector<int> ids;
        std::vector<float> xs, ys;
        for (const PlayEvent::Finger& finger : event.fingers) {
            ids.push_back(finger.id);
            xs.push_back(finger.x);
            ys.push_back(finger.y);
        }
        engine::EngineEntry::touches(event.phase, ids, xs, ys);
        break;
    }
    case Kind::Accel:
    case Kind::Gyro:
        engine::EngineEntry::acceleration(event.x, event.y, event.z, now());
        break;
    case Kind::Notify: {
        JavaString message(env, event.text);
        Java_com_vorlensoft_vorlenlib_JniCommunicator_notifyMessage(env, nullptr, message);
        break;
    }
    case Kind::UiTouch: {
        JavaString unused(env, "");
        if (event.phase == engine::TouchPhase::Began)
            Java_com_vorlensoft_vorlenlib_JniCommunicator_jniTouchBeganForUICode(
                env, nullptr, event.code, unused);
        else
            Java_com_vorlensoft_vorlenlib_JniCommunicator_jniTouchEndedForUICode(
                env, nullptr, event.code, unused);
        break;
    }
    case Kind::EditDone: {
        JavaString text(env, event.text);
        Java_com_vorlensoft_vorlenlib_JniCommunicator_didCompleteEditText(env, nullptr, event.code,
                                                                          text);
        break;
    }
    case Kind::Background:
        engine::EngineEntry::pause();
        break;
    case Kind::Foreground:
        engine::EngineEntry::resume();
        break;
    case Kind::Snapshot:
        takeSnapshot(event.text);
        break;
    case Kind::Quit:
        Java_com_vorlensoft_vorlenlib_JniCommunicator_QuitProcess(env, nullptr);
        stop("quit");
        break;
    case Kind::Tap:
    case Kind::Swipe:
        // Expanded into touch sets by the schedule.
        break;
    }
}

void Session::stop(const char* reason) {
    if (m_stopped)
        return;
    m_stopped = true;
    m_trace.stop(now(), reason);
    m_trace.flush();
    // What the player does while it is taken down is not part of the run.
    m_tracing = false;
}

int Session::run() {
    if (const int status = check(); status != PlayRun::kExitOk)
        return status;
    wire();
    const Plan plan = makePlan();
    if (const int status = launch(); status != PlayRun::kExitOk)
        return status;
    play(plan);
    return finish();
}

Session::Plan Session::makePlan() const {
    const PlayOptions& o = m_options;
    Plan plan;
    plan.items = PlayRun::schedule(m_events, o.fps);

    plan.end = PlayOptions::kDefaultRunWithoutEvents;
    if (o.until) {
        plan.end = *o.until;
    } else {
        if (!plan.items.empty()) {
            double last = 0.0;
            for (const PlayRun::Scheduled& item : plan.items)
                last = std::max(last, item.event.time);
            plan.end = last + PlayOptions::kDefaultRunAfterLastEvent;
        }
        for (const PlayOptions::Snapshot& snapshot : o.snapshots)
            plan.end = std::max(plan.end, snapshot.time);
    }
    // The --snapshot pictures join the plan, ahead of the events of the same frame.
    std::vector<PlayRun::Scheduled> pictures;
    for (const PlayOptions::Snapshot& snapshot : o.snapshots) {
        PlayEvent event;
        event.kind = PlayEvent::Kind::Snapshot;
        event.time = snapshot.time;
        event.text = snapshot.file;
        pictures.push_back({PlayRun::frameFor(snapshot.time, o.fps), std::move(event)});
    }
    plan.items.insert(plan.items.begin(), pictures.begin(), pictures.end());
    std::stable_sort(
        plan.items.begin(), plan.items.end(),
        [](const PlayRun::Scheduled& a, const PlayRun::Scheduled& b) { return a.frame < b.frame; });
    plan.lastFrame = PlayRun::frameFor(plan.end, o.fps);
    return plan;
}

int Session::launch() {
    const PlayOptions& o = m_options;
    // A given seed stays fixed for the whole run: loading a project seeds from the clock only
    // without one.
    if (o.seed)
        engine::Random48::shared().setFixedSeed(*o.seed);
    else
        engine::Random48::shared().clearFixedSeed();
    // The launch's log lines wait: a project that fails to load is reported in one line of its
    // own, and the lines before it would only repeat it.
    if (!m_logFile)
        engine::Log::setSink(nullptr);
    engine::Log::setListener([this](const std::string& line) { m_launchLog.push_back(line); });
    callLaunchEntryPoints();
    engine::Log::setListener({});
    if (!m_logFile)
        engine::Log::setSink(stderr);

    VLSPageController* controller = VLSPageController::existingPageController();
    VLSResourceManager* manager = controller ? controller->getResourceManager() : nullptr;
    if (!manager || engine::Director::shared().isEnded()) {
        m_tracing = false;
        return fail(PlayRun::kExitLoad, loadError());
    }
    const std::string startPage = manager->getStartSymbolName();
    const std::string startFile = joinPath(
        o.projectDirectory, VLSResourceManager::getVLTFNameForSymbol(m_projectId, startPage));
    if (o.startPage.empty() && !isFile(startFile)) {
        m_tracing = false;
        return fail(PlayRun::kExitLoad,
                    startFile + ": no such page file (the start page of " + m_projectFile + ")");
    }
    if (!m_logFile) {
        for (const std::string& line : m_launchLog)
            std::fprintf(stderr, "%s\n", line.c_str());
    }
    m_trace.begin(m_traceFile.is_open() ? static_cast<std::ostream*>(&m_traceFile) : &m_out, now(),
                  m_projectId, startPage);
    if (m_traceFile.is_open())
        m_trace.armCrashStop(o.traceFile);
    else if (&m_out == &std::cout)
        m_trace.armCrashStop("");
    return PlayRun::kExitOk;
}

void Session::callLaunchEntryPoints() {
    const PlayOptions& o = m_options;
    JNIEnv* env = m_jvm->getEnv();
    for (const auto& [id, directory] : o.projects) {
        JavaString d(env, directory), i(env, id);
        Java_com_vorlensoft_vorlenlib_JniCommunicator_setProjectPath(env, nullptr, d, i);
    }
    {
        JavaString d(env, o.projectDirectory), i(env, m_projectId);
        Java_com_vorlensoft_vorlenlib_JniCommunicator_setProjectPath(env, nullptr, d, i);
        JavaString page(env, o.startPage), unused(env, ""), data(env, o.dataDirectory);
        Java_com_vorlensoft_vorlenlib_JniCommunicator_SetVorlenPlayerStatus(
            env, nullptr, d, i, page, o.width, o.height, JNI_FALSE, unused, data);
    }
    VLSPageController::sharedPageController()->addPageObserver(m_observer.get());
    engine::EngineEntry::surfaceCreated(o.width, o.height);
}

void Session::play(const Plan& plan) {
    const float dt = 1.0f / static_cast<float>(m_options.fps);
    long long frame = 0;
    std::size_t next = 0;
    long long everyIndex = 1;
    for (;;) {
        while (next < plan.items.size() && plan.items[next].frame <= frame && !m_stopped)
            deliver(plan.items[next++].event);
        if (m_stopped)
            break;
        takeIntervalSnapshots(frame, plan.end, everyIndex);
        if (frame >= plan.lastFrame) {
            stop("end");
            break;
        }
        // The player's application delegate drains its value-object pool after every frame.
        const bool running = engine::EngineEntry::renderFrame(dt);
        ++frame;
        if (!running || engine::Director::shared().isEnded()) {
            stop("exit");
            break;
        }
    }
}

void Session::takeIntervalSnapshots(long long frame, double end, long long& everyIndex) {
    const PlayOptions& o = m_options;
    if (o.snapshotInterval <= 0.0)
        return;
    // Every interval that falls due by this frame is counted; the frame gives one picture.
    bool taken = false;
    for (;;) {
        const double at = static_cast<double>(everyIndex) * o.snapshotInterval;
        if (at > end || PlayRun::frameFor(at, o.fps) > frame)
            break;
        ++everyIndex;
        if (taken)
            continue;
        char name[32];
        std::snprintf(name, sizeof name, "frame-%05lld.png", frame);
        takeSnapshot(joinPath(o.snapshotDirectory, name));
        taken = true;
    }
}

void Session::writeMix(double until, bool sounding) {
    if (!m_mixer || m_wavFailed)
        return;
    const auto end = static_cast<std::size_t>(std::llround(until * m_mixer->getSampleRate()));
    if (end <= m_wavFrames)
        return;
    const std::size_t frames = end - m_wavFrames;
    m_mixBlock.assign(frames * engine::AudioMixer::kChannels, 0.0f);
    if (sounding)
        m_mixer->mix(m_mixBlock.data(), frames);
    if (!m_wav.write(m_mixBlock.data(), frames)) {
        m_wavFailed = true;
        engine::log("vorlen-play: %s: cannot write the audio; the mix stops here",
                    m_options.audioFile.c_str());
    }
    m_wavFrames = end;
}

int Session::finish() {
    m_trace.flush();
    if (m_traceFile.is_open()) {
        m_traceFile.close();
        if (!m_traceFile)
            return fail(PlayRun::kExitUsage, m_options.traceFile + ": cannot write the trace");
    }
    if (m_wav.isOpen()) {
        writeMix(now(), false);
        m_wav.close();
        if (m_wavFailed)
            return fail(PlayRun::kExitUsage, m_options.audioFile + ": cannot write the audio");
    }
    return m_snapshotFailed ? PlayRun::kExitUsage : PlayRun::kExitOk;
}

void Session::tearDown() {
    if (!m_wired)
        return;
    m_wired = false;
    m_tracing = false;
    if (!engine::Director::shared().isEnded())
        VorlenPlayer::stop();
    else if (VLSPageController* controller = VLSPageController::existingPageController())
        controller->stop();
    VLSAutoreleasePool::drainBottomPool();
    engine::Director::purgeShared();
    engine::EngineEntry::reset();
    m_mixer.reset();
    m_wav.close();
    engine::SimAudio::shared().setListener({});
    engine::SimAudio::purgeShared();
    engine::Renderer::purgeShared();
    VLSAutoreleasePool::drainBottomPool();
    m_host.reset();
    m_jvm.reset();
    engine::Log::setListener({});
    if (m_logFile) {
        engine::Log::setSink(stderr);
        std::fclose(m_logFile);
        m_logFile = nullptr;
    }
}

} // namespace

long long PlayRun::frameFor(double seconds, int fps) {
    // A whisker below a whole frame still counts as that frame: 0.5 s at 60 fps is frame 30
    // even though 0.5 * 60 is not exact in every case.
    const double frames = std::min(seconds * fps - 1e-9, 9.0e15);
    return frames <= 0.0 ? 0 : static_cast<long long>(std::ceil(frames));
}

bool PlayRun::findProjectId(const std::string& directory, std::string* id, std::string* error) {
    std::vector<std::string> found;
    std::error_code code;
    for (fs::directory_iterator it(directory, code), endIt; !code && it != endIt;
         it.increment(code)) {
        const std::string name = it->path().filename().string();
        const std::size_t suffix = std::char_traits<char>::length(kRmSuffix);
        if (name.size() > suffix && name.compare(name.size() - suffix, suffix, kRmSuffix) == 0 &&
            isFile(it->path().string()))
            found.push_back(name.substr(0, name.size() - suffix));
    }
    if (code) {
        *error = directory + ": cannot list the project directory: " + code.message();
        return false;
    }
    std::sort(found.begin(), found.end());
    if (found.empty()) {
        *error = directory + ": no project file (ID_RM.vltf) in the project directory" +
                 VltfBuild::buildFirstHint(directory);
        return false;
    }
    if (found.size() > 1) {
        std::string names;
        for (const std::string& f : found)
            names += (names.empty() ? "" : ", ") + f + kRmSuffix;
        *error = directory + ": several project files (" + names + "); choose one with --id";
        return false;
    }
    *id = found.front();
    return true;
}

std::vector<PlayRun::Scheduled> PlayRun::schedule(const std::vector<PlayEvent>& events, int fps) {
    using Kind = PlayEvent::Kind;
    struct Timed {
        Scheduled item;
        double time;
    };
    std::vector<Timed> timed;
    auto touch = [&](double time, long long frame, engine::TouchPhase phase, float x, float y,
                     std::size_t line) {
        PlayEvent event;
        event.kind = Kind::Touch;
        event.time = time;
        event.line = line;
        event.phase = phase;
        event.fingers.push_back({1, x, y});
        timed.push_back({{frame, std::move(event)}, time});
    };
    for (const PlayEvent& event : events) {
        const long long frame = frameFor(event.time, fps);
        if (event.kind == Kind::Tap) {
            touch(event.time, frame, engine::TouchPhase::Began, event.x0, event.y0, event.line);
            const double up = event.time + EventScript::kTapLength;
            touch(up, frameFor(up, fps), engine::TouchPhase::Ended, event.x0, event.y0, event.line);
        } else if (event.kind == Kind::Swipe) {
            touch(event.time, frame, engine::TouchPhase::Began, event.x0, event.y0, event.line);
            const double upTime = event.time + event.duration;
            const long long upFrame = std::max(frame, frameFor(upTime, fps));
            // One move a frame after the beginning, the last one at the far point.
            for (long long k = std::min(frame + 1, upFrame); k <= upFrame; ++k) {
                const double t = static_cast<double>(k) / fps;
                double f = event.duration > 0.0 ? (t - event.time) / event.duration : 1.0;
                if (k == upFrame || f > 1.0)
                    f = 1.0;
                const float x = static_cast<float>(event.x0 + (event.x1 - event.x0) * f);
                const float y = static_cast<float>(event.y0 + (event.y1 - event.y0) * f);
                touch(std::min(t, upTime), k, engine::TouchPhase::Moved, x, y, event.line);
            }
            touch(upTime, upFrame, engine::TouchPhase::Ended, event.x1, event.y1, event.line);
        } else {
            timed.push_back({{frame, event}, event.time});
        }
    }
    std::stable_sort(timed.begin(), timed.end(), [](const Timed& a, const Timed& b) {
        return a.item.frame != b.item.frame ? a.item.frame < b.item.frame : a.time < b.time;
    });
    std::vector<Scheduled> result;
    result.reserve(timed.size());
    for (Timed& t : timed)
        result.push_back(std::move(t.item));
    return result;
}

int PlayRun::run(const PlayOptions& options, std::ostream& out, std::ostream& err) {
    Session session(options, out, err);
    return session.run();
}

} // namespace vorlen::tools
