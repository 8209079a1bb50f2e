/*
 * Holds everything one run needs around the player: output files, a fake JVM with the desktop
 * host, listeners on the simulated audio, and the trace. check() finds the project and opens the
 * files, wire() installs the listeners, and launch() loads the project; deliver() and
 * renderFrame() then move the run on until stop() ends the trace, and finish() closes the files
 * and gives the exit status. wire() has to come before launch() and deliver(), which use its JVM.
 * Much of the wiring goes into engine objects shared by the whole process, so unwire(), also
 * called by the destructor, has to undo it.
 */
#include "tools/play/PlaySession.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/SimAudio.h"
#include "engine/audio/WavFileWriter.h"
#include "engine/platform/EngineEntry.h"
#include "engine/platform/jni/FakeJvm.h"
#include "engine/platform/jni/JniLookup.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneRenderer.h"
#include "engine/system/Clock.h"
#include "engine/system/Log.h"
#include "engine/system/Random48.h"
#include "host/DesktopHost.h"
#include "tools/play/PlayPageObserver.h"
#include "tools/play/PlayPaths.h"
#include "tools/play/PlayRun.h"
#include "tools/play/ViewOutlines.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/player/JniExports.h"
#include "vorlen/player/VLSPageController.h"
#include "vorlen/player/VorlenPlayer.h"
#include "vorlen/resources/VLSResourceManager.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <utility>

namespace vorlen::tools {
namespace fs = std::filesystem;

namespace {

// Creates the folders above a file; false with the reason when that fails.
bool makeParentFolders(const std::string& file, std::string* error) {
    const fs::path parent = fs::path(file).parent_path();
    // A bare file name has no parent path, and create_directories would report an error for an
    // empty one.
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
    // A copy would delete the same local reference a second time.
    JavaString(const JavaString&) = delete;
    JavaString& operator=(const JavaString&) = delete;
    operator jstring() const { return m_string; }

private:
    JNIEnv* m_env;
    jstring m_string;
};

} // namespace

PlaySession::PlaySession(const PlayOptions& options, std::ostream& out, std::ostream& err,
                         std::string program)
    : m_options(options), m_out(out), m_err(err), m_program(std::move(program)) {}

PlaySession::~PlaySession() {
    // Taking the player down can still log, so this comes before the log file is closed. The sink
    // goes back to stderr before fclose for the same reason: no line may reach a closed file.
    unwire();
    m_wav.close();
    if (m_logFile) {
        engine::Log::setSink(stderr);
        std::fclose(m_logFile);
        m_logFile = nullptr;
    }
}

// Returns the status it was given, so that a caller can report and leave in one statement.
int PlaySession::fail(int status, const std::string& why) {
    m_err << m_program << ": " << why << "\n";
    return status;
}

double PlaySession::now() {
    return engine::Clock::shared().now();
}

// Tests that only read come first: a bad script, import image or project is reported before any
// folder is created or an existing log or trace is truncated. Problems with the project give
// kExitLoad, the others kExitUsage.
int PlaySession::check() {
    const PlayOptions& o = m_options;
    if (!o.eventsFile.empty()) {
        std::string error;
        if (!EventScript::load(o.eventsFile, &m_events, &error))
            return fail(kExitUsage, error);
    }
    if (!o.importImage.empty() && !isFile(o.importImage))
        return fail(kExitUsage, o.importImage + ": no such import image");
    if (const int status = checkProject(); status != kExitOk)
        return status;

    {
        std::error_code code;
        fs::create_directories(o.dataDirectory, code);
        if (code || !isDirectory(o.dataDirectory))
            return fail(kExitUsage, o.dataDirectory + ": cannot create the data folder: " +
                                        (code ? code.message() : std::string("not a folder")));
    }
    if (o.snapshotInterval > 0.0) {
        std::error_code code;
        fs::create_directories(o.snapshotDirectory, code);
        if (code || !isDirectory(o.snapshotDirectory))
            return fail(kExitUsage, o.snapshotDirectory + ": cannot create the snapshot folder: " +
                                        (code ? code.message() : std::string("not a folder")));
    }

    if (!o.logFile.empty()) {
        std::string error;
        if (!makeParentFolders(o.logFile, &error))
            return fail(kExitUsage, error);
        m_logFile = std::fopen(o.logFile.c_str(), "w");
        if (!m_logFile)
            return fail(kExitUsage, o.logFile + ": cannot write the log: " + std::strerror(errno));
        // setvbuf is allowed only between opening the stream and its first output. Line buffering
        // makes each log line visible as soon as it is complete.
        if (m_logLineBuffered)
            std::setvbuf(m_logFile, nullptr, _IOLBF, 0);
    }
    if (!o.traceFile.empty()) {
        std::string error;
        if (!makeParentFolders(o.traceFile, &error))
            return fail(kExitUsage, error);
        m_traceFile.open(o.traceFile, std::ios::binary | std::ios::trunc);
        if (!m_traceFile)
            return fail(kExitUsage,
                        o.traceFile + ": cannot write the trace: " + std::strerror(errno));
    }
    if (!o.audioFile.empty()) {
        std::string error;
        if (!makeParentFolders(o.audioFile, &error))
            return fail(kExitUsage, error);
        // Opened here, before wire(), which decides by the open file whether a mixer is needed.
        if (!m_wav.open(o.audioFile, engine::kAudioMixRate, engine::AudioMixer::kChannels, &error))
            return fail(kExitUsage, o.audioFile + ": cannot write the audio: " + error);
    }
    return kExitOk;
}

// Besides testing, this sets m_projectId and m_projectFile, which launch() and loadError() rely
// on.
int PlaySession::checkProject() {
    const PlayOptions& o = m_options;
    if (!isDirectory(o.projectDirectory))
        return fail(kExitLoad, o.projectDirectory + ": no such project directory");
    for (const auto& [id, directory] : o.projects) {
        if (!isDirectory(directory))
            return fail(kExitLoad,
                        directory + ": no such project directory (--project " + id + ")");
    }
    m_projectId = o.projectId;
    if (m_projectId.empty()) {
        std::string error;
        if (!PlayRun::findProjectId(o.projectDirectory, &m_projectId, &error))
            return fail(kExitLoad, error);
    }
    m_projectFile = joinPath(o.projectDirectory, m_projectId + kRmSuffix);
    if (!isFile(m_projectFile))
        return fail(kExitLoad, m_projectFile + ": no such project file");
    // Only a page named by --page can be tested this early. The project's own start page is known
    // once the project is loaded, so launch() tests that one.
    if (!o.startPage.empty()) {
        const std::string page = joinPath(
            o.projectDirectory, VLSResourceManager::getVLTFNameForSymbol(m_projectId, o.startPage));
        if (!isFile(page))
            return fail(kExitLoad, page + ": no such page file (--page " + o.startPage + ")");
    }
    return kExitOk;
}

void PlaySession::wire() {
    m_wired = true;
    if (m_logFile)
        engine::Log::setSink(m_logFile);

    m_jvm = std::make_unique<engine::FakeJvm>();
    m_jvm->setKeepingCalls(false);
    // The listeners set here capture this session, so it has to outlive them; unwire() removes
    // them or destroys their owners. m_tracing silences the trace only: m_hostCallListener hears
    // calls before the launch and after the stop as well.
    m_jvm->setCallListener([this](const engine::HostCall& call) {
        if (m_tracing)
            m_trace.host(now(), call);
        if (m_hostCallListener)
            m_hostCallListener(call);
    });
    m_host = std::make_unique<host::DesktopHost>(*m_jvm);
    engine::JniLookup::setJavaVM(m_jvm->getJavaVM());
    m_host->setImportImage(m_options.importImage);
    m_host->setAnswerListener(
        [this](const std::string& method, const std::string& message, double value) {
            if (m_tracing)
                m_trace.answer(now(), method, message, value);
        });
    // A message from the host enters the player by the same native entry point as a scripted
    // Notify event.
    m_host->setMessagePoster([this](const std::string& message) {
        JNIEnv* env = m_jvm->getEnv();
        JavaString text(env, message);
        Java_com_vorlensoft_vorlenlib_JniCommunicator_notifyMessage(env, nullptr, text);
    });

    engine::SimAudio::shared().setListener([this](const engine::SimAudio::Call& call) {
        if (m_tracing)
            m_trace.audio(now(), call);
    });
    // Mixing is done only when something takes the result: the WAV file or a mix listener.
    if (m_wav.isOpen() || m_mixListener) {
        m_mixer = std::make_unique<engine::AudioMixer>(engine::SimAudio::shared());
        // The first call fills any gap up to the present with silence, and usually finds none. The
        // second mixes the dt seconds of this frame, and only then does the simulated audio move
        // on by dt.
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

std::string PlaySession::loadError() const {
    const std::string fileName = m_projectId + kRmSuffix;
    // Searched from the end, so the latest line that names the project file or starts with the
    // project folder becomes the reason.
    for (auto it = m_launchLog.rbegin(); it != m_launchLog.rend(); ++it) {
        if (it->find(fileName) != std::string::npos ||
            it->rfind(m_options.projectDirectory, 0) == 0)
            return *it;
    }
    return m_projectFile + ": the project could not be loaded";
}

bool PlaySession::saveScreenWithViews(const std::string& file, std::string* error) {
    // The scene is drawn afresh for the picture, with the outlines of the host's views, without
    // running a frame of the player.
    renderScreen();
    return engine::Renderer::shared().saveScreenPng(file, error);
}

void PlaySession::takeSnapshot(const std::string& file) {
    std::string error;
    if (!makeParentFolders(file, &error) || !saveScreenWithViews(file, &error)) {
        // The renderer's reason names the file already.
        if (error.rfind(file + ": ", 0) == 0)
            error.erase(0, file.size() + 2);
        m_err << "vorlen-play: " << file << ": cannot write the snapshot: " << error << "\n";
        // The run goes on after a failed picture; finish() turns this flag into the exit status.
        m_snapshotFailed = true;
        return;
    }
    m_trace.snapshot(now(), file);
}

// Needs wire() first, for the JNI environment. Tap and Swipe do nothing here, so a script has to
// pass through PlayRun::schedule() before its events are delivered.
void PlaySession::deliver(const PlayEvent& event) {
    using Kind = PlayEvent::Kind;
    JNIEnv* env = m_jvm->getEnv();
    switch (event.kind) {
    case Kind::Touch: {
        // Three parallel lists: the same index in each describes one finger.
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
        // The sample carries the clock's time at delivery, not the time written in the script.
        engine::EngineEntry::acceleration(event.x, event.y, event.z, now());
        break;
    case Kind::Notify: {
        JavaString message(env, event.text);
        Java_com_vorlensoft_vorlenlib_JniCommunicator_notifyMessage(env, nullptr, message);
        break;
    }
    case Kind::UiTouch: {
        JavaString unused(env, "");
        // A phase other than Began counts as the end of the touch.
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
        // The player's quit call goes first, while tracing is still on, so the host calls it
        // causes come before the stop line.
        Java_com_vorlensoft_vorlenlib_JniCommunicator_QuitProcess(env, nullptr);
        stop("quit");
        break;
    case Kind::Tap:
    case Kind::Swipe:
        // Expanded into touch sets by the schedule.
        break;
    }
}

void PlaySession::stop(const char* reason) {
    // The first reason stands; a later stop adds no second stop line.
    if (m_stopped)
        return;
    m_stopped = true;
    m_trace.stop(now(), reason);
    m_trace.flush();
    // What the player does while it is taken down is not part of the run.
    m_tracing = false;
}

int PlaySession::launch() {
    const PlayOptions& o = m_options;
    // A launch after a reload traces again; its host calls wait for the new start line.
    if (m_trace.hasBegun())
        m_trace.hold();
    // On before the entry points run, so that host and audio calls made while the project loads
    // reach the trace writer, although begin() follows later.
    m_tracing = true;
    // Lines left from an earlier launch could otherwise be picked by loadError() as the reason for
    // this one.
    m_launchLog.clear();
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
    // The listener gathers the launch's lines even while the sink is null; loadError() searches
    // them, and a successful launch prints them afterwards.
    engine::Log::setListener([this](const std::string& line) { m_launchLog.push_back(line); });
    callLaunchEntryPoints();
    engine::Log::setListener({});
    if (!m_logFile)
        engine::Log::setSink(stderr);

    VLSPageController* controller = VLSPageController::existingPageController();
    VLSResourceManager* manager = controller ? controller->getResourceManager() : nullptr;
    // The entry points hand back no result here, so failure is read from what they leave behind:
    // no controller, no resource manager, or a director that has already ended.
    if (!manager || engine::Director::shared().isEnded()) {
        m_tracing = false;
        return fail(kExitLoad, loadError());
    }
    const std::string startPage = manager->getStartSymbolName();
    const std::string startFile = joinPath(
        o.projectDirectory, VLSResourceManager::getVLTFNameForSymbol(m_projectId, startPage));
    // With --page, checkProject() has already tested the page's file.
    if (o.startPage.empty() && !isFile(startFile)) {
        m_tracing = false;
        return fail(kExitLoad,
                    startFile + ": no such page file (the start page of " + m_projectFile + ")");
    }
    // Reached only by a successful launch, which now prints the lines held back. With a log file
    // they have already gone there.
    if (!m_logFile) {
        for (const std::string& line : m_launchLog)
            std::fprintf(stderr, "%s\n", line.c_str());
    }
    m_startPage = startPage;
    // Begun after the last failure test, so a launch that fails writes no start line.
    m_trace.begin(m_traceFile.is_open() ? static_cast<std::ostream*>(&m_traceFile) : &m_out, now(),
                  m_projectId, startPage);
    // The crash stop is armed once per session; a launch after a reload leaves here. Of the
    // possible outputs, the trace file and standard output get one, and any other stream does not.
    if (m_crashStopArmed)
        return kExitOk;
    m_crashStopArmed = true;
    if (m_traceFile.is_open())
        m_trace.armCrashStop(o.traceFile);
    else if (&m_out == &std::cout)
        m_trace.armCrashStop("");
    return kExitOk;
}

void PlaySession::callLaunchEntryPoints() {
    const PlayOptions& o = m_options;
    JNIEnv* env = m_jvm->getEnv();
    // The additional projects are registered before the main one, whose path is followed by the
    // player status. The strings live for one round of the loop, so local references do not pile
    // up.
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
    // Added before surfaceCreated(), which launches the player; added later, the observer would
    // miss the first page. The controller gets a plain pointer, and the session keeps ownership.
    VLSPageController::sharedPageController()->addPageObserver(m_observer.get());
    engine::EngineEntry::surfaceCreated(o.width, o.height);
}

// Brings the mix up to an absolute time in seconds, with sound or with silence. Rounding the
// absolute time, not the length of each window, keeps errors from adding up: at 44100 Hz and 110
// fps the ends are 401, 802, 1203, 1604, 2005 and 2405, so the sixth window is one sample frame
// shorter.
void PlaySession::writeMix(double until, bool sounding) {
    if (!m_mixer)
        return;
    const auto end = static_cast<std::size_t>(std::llround(until * m_mixer->getSampleRate()));
    // Nothing is due yet. This test also keeps the unsigned subtraction below from wrapping
    // around.
    if (end <= m_mixedFrames)
        return;
    const std::size_t frames = end - m_mixedFrames;
    // Zeroed for each window, which is already the silence wanted when nothing is to sound. The
    // block holds one float per channel for each sample frame.
    m_mixBlock.assign(frames * engine::AudioMixer::kChannels, 0.0f);
    if (sounding)
        m_mixer->mix(m_mixBlock.data(), frames);
    // After a failed write the file gets nothing more, but the listener is still served and
    // m_mixedFrames still moves on.
    if (m_wav.isOpen() && !m_wavFailed && !m_wav.write(m_mixBlock.data(), frames)) {
        m_wavFailed = true;
        engine::log("%s: %s: cannot write the audio; the mix stops here", m_program.c_str(),
                    m_options.audioFile.c_str());
    }
    if (m_mixListener)
        m_mixListener(m_mixBlock.data(), frames);
    m_mixedFrames = end;
}

int PlaySession::finish() {
    m_trace.flush();
    if (m_traceFile.is_open()) {
        m_traceFile.close();
        // The stream's error state lasts, and close() writes out what is still buffered, so this
        // one test catches a failure at any point of the run.
        if (!m_traceFile)
            return fail(kExitUsage, m_options.traceFile + ": cannot write the trace");
    }
    if (m_wav.isOpen()) {
        // Pads with silence up to the present, so the file lasts as long as the run.
        writeMix(now(), false);
        m_wav.close();
        if (m_wavFailed)
            return fail(kExitUsage, m_options.audioFile + ": cannot write the audio");
    }
    return m_snapshotFailed ? kExitUsage : kExitOk;
}

bool PlaySession::renderFrame(float dt) {
    // The player's application delegate drains its value-object pool after every frame.
    const bool running = engine::EngineEntry::renderFrame(dt);
    // The director can end during a frame that itself reports success, so both are asked.
    return running && !engine::Director::shared().isEnded();
}

engine::RenderTarget& PlaySession::renderScreen() {
    engine::SceneRenderer renderer;
    // The scene is drawn first and the outlines after it, so they lie on top.
    renderer.renderScene(engine::Director::shared().getRunningScene());
    // The host exists only between wire() and unwire(); without it the scene is drawn alone.
    if (m_host) {
        if (engine::Ref<engine::Node> outlines = ViewOutlines::build(m_host->getViews()))
            renderer.visitNode(outlines.get());
    }
    return renderer.getRenderer().getScreen();
}

void PlaySession::unwire() {
    if (!m_wired)
        return;
    m_wired = false;
    // Off even when the run ended without stop(), as after a failed launch, so the takedown leaves
    // nothing in the trace.
    m_tracing = false;
    // A director that is still running is ended through the player's own stop. Once it has ended,
    // only the page controller, if there is one, is left to stop.
    if (!engine::Director::shared().isEnded())
        VorlenPlayer::stop();
    else if (VLSPageController* controller = VLSPageController::existingPageController())
        controller->stop();
    VLSAutoreleasePool::drainBottomPool();
    engine::Director::purgeShared();
    engine::EngineEntry::reset();
    // The mixer was built on the shared SimAudio, so it goes before that is purged.
    m_mixer.reset();
    engine::SimAudio::shared().setListener({});
    engine::SimAudio::purgeShared();
    engine::Renderer::purgeShared();
    // Drained a second time for objects put into the pool by the purges above.
    VLSAutoreleasePool::drainBottomPool();
    // The host was built on the JVM object, so it is destroyed first.
    m_host.reset();
    m_jvm.reset();
    engine::Log::setListener({});
}

} // namespace vorlen::tools
