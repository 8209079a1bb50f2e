/*
 * Plays a project in a window through one loop: take SDL events, look for changed files, run the
 * frames the clock owes, wait for the next. Mouse touches go to the session at once, while key
 * gestures are queued in m_pending by frame number and delivered just before the frame they belong
 * to. What the session reports collects in m_errors until passErrors moves it on. When a reload
 * fails after the old session was taken down, m_halted keeps the window open without running
 * frames or passing input, and a later file change can start the project again.
 */
#include "tools/view/ViewRun.h"

#include "engine/system/Log.h"
#include "tools/play/PlayRun.h"
#include "tools/play/PlaySession.h"
#include "tools/view/ProjectWatcher.h"
#include "tools/view/ViewAudio.h"
#include "tools/view/ViewClock.h"
#include "tools/view/ViewGestures.h"
#include "tools/view/ViewWindow.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/player/VLSPageController.h"
#include "vorlen/resources/VLSProjectFiles.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <streambuf>

namespace vorlen::tools {
namespace fs = std::filesystem;

namespace {

// Shared by the clock, the scheduling of gestures and the time step given to renderFrame; these
// must agree, or gestures and real time would drift apart from the frames.
constexpr int kFps = 60;
constexpr const char* kProgram = "vorlen-view";

// Host methods whose answer needs a person on a device.
const std::set<std::string>& personRequests() {
    static const std::set<std::string> names = {
        "importCamera", "importPhotoLibrary", "displayWebView", "DisplayWebView", "OpenQuitDialog"};
    return names;
}

// The size test must come first: with a longer suffix the subtraction would wrap around and
// compare would throw.
bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Writes to nowhere: the trace without --trace.
class NullBuffer : public std::streambuf {
protected:
    // Any result other than eof means success, so the stream on top stays in a good state; not_eof
    // also maps an eof argument to something else.
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

// Holds the session together with the window, sound, watcher and input state around it. Members
// are initialised in the order of declaration, so the options, the null stream and m_errors must
// stay above m_session, which is constructed from them.
class Viewer {
public:
    Viewer(const ViewOptions& options, std::ostream& err)
        : m_options(options), m_err(err), m_nullOut(&m_nullBuffer),
          m_session(m_options.play, m_nullOut, m_errors, kProgram),
          m_givenStartPage(options.play.startPage) {
        m_session.setLogLineBuffered(true);
    }
    ~Viewer();

    int run();

private:
    // The lines the session wrote since the last call go to the error stream (and to the --log
    // file, where there is one); answers the last of them.
    std::string passErrors();
    int failWith(int status);
    void logLine(const std::string& line);
    void openAudio();
    // Runs the frames the real clock is owed; false once the session has stopped.
    bool runFrames();
    void handle(const SDL_Event& event);
    void handleKey(const SDL_KeyboardEvent& key);
    void touch(engine::TouchPhase phase, float x, float y);
    // Queues events made at the current frame (times from now).
    void schedule(const std::vector<PlayEvent>& events);
    void deliverDue();
    void show();
    void quit();
    void updateTitle();
    void reload(const std::vector<std::string>& changed);
    // The name of the page on stage; empty when there is none.
    static std::string currentPage();
    static std::int64_t milliseconds();

    ViewOptions m_options;
    std::ostream& m_err;
    NullBuffer m_nullBuffer;
    std::ostream m_nullOut;
    std::ostringstream m_errors;
    PlaySession m_session;
    // Kept apart because reload overwrites the start page in m_options.
    const std::string m_givenStartPage;
    ViewWindow m_window;
    ViewAudio m_audio;
    ProjectWatcher m_watcher;
    // Tells the destructor whether there is video to stop; it stays false when run returns before
    // or at startVideo.
    bool m_videoStarted = false;
    // Frames run, and the clock that says how many are due.
    long long m_frame = 0;
    // A placeholder until run puts in a clock with the counter's real frequency.
    ViewClock m_clock{1, kFps};
    // Sorted by frame, earliest first; deliverDue relies on it.
    std::vector<PlayRun::Scheduled> m_pending;
    // The mouse's finger: down, with the mirrored second finger, at this surface point.
    bool m_down = false;
    bool m_mirrored = false;
    float m_x = 0.0f;
    float m_y = 0.0f;
    bool m_background = false;
    bool m_quit = false;
    // A reload that failed: no session runs, the last picture stays.
    bool m_halted = false;
    // Why the last reload failed, shown in the title until a reload succeeds.
    std::string m_error;
    // The last page name known, which also tells a reload where to resume when no session runs.
    std::string m_page;
    // Why there is no sound, when there is none.
    std::string m_noAudio;
};

// The body runs before the members are destroyed, so the audio device is closed here explicitly,
// ahead of SDL_Quit.
Viewer::~Viewer() {
    m_audio.close();
    if (m_videoStarted)
        ViewWindow::stopVideo();
    SDL_Quit();
}

std::string Viewer::passErrors() {
    std::string text = m_errors.str();
    m_errors.str("");
    std::istringstream lines(text);
    std::string line, last;
    while (std::getline(lines, line)) {
        m_err << line << "\n";
        // Without --log the engine's log goes to standard error, so writing the line there too
        // could show it twice.
        if (m_session.hasLogFile())
            engine::Log::write(line);
        last = line;
    }
    m_err.flush();
    return last;
}

// Passes on the session's lines first, so the reason for the status is not lost when run returns
// early.
int Viewer::failWith(int status) {
    passErrors();
    return status;
}

void Viewer::logLine(const std::string& line) {
    engine::Log::write(std::string(kProgram) + ": " + line);
}

std::int64_t Viewer::milliseconds() {
    return static_cast<std::int64_t>(SDL_GetTicks64());
}

std::string Viewer::currentPage() {
    VLSPageController* controller = VLSPageController::existingPageController();
    VLSSymbol* page = controller ? controller->getCurrentPage() : nullptr;
    return page ? page->getName() : std::string();
}

// A missing device is no failure: the reason is stored for run to log after the launch, and
// without a listener m_audio.play is not called.
void Viewer::openAudio() {
    std::string reason;
    if (!m_audio.open(&reason)) {
        m_noAudio = "no audio device (" + reason + "): playing silently";
        return;
    }
    m_session.setMixListener(
        [this](const float* samples, std::size_t frames) { m_audio.play(samples, frames); });
}

// Checks the project before touching the display, so bad arguments are reported even where no
// window can open. Listeners are set before wire and launch, and the window opens after the
// launch. A session that launched and got its window ends through finish, whose status becomes the
// exit status.
int Viewer::run() {
    if (const int status = m_session.check(); status != PlaySession::kExitOk)
        return failWith(status);
    std::string reason;
    if (!ViewWindow::startVideo(&reason)) {
        m_err << kProgram << ": no display: " << reason << "\n";
        return PlaySession::kExitUsage;
    }
    m_videoStarted = true;
    openAudio();
    m_session.setHostCallListener([this](const engine::HostCall& call) {
        if (personRequests().count(call.method))
            logLine("the project asks for a person (answered as headless): " + call.toJson());
    });
    m_session.wire();
    if (const int status = m_session.launch(); status != PlaySession::kExitOk)
        return failWith(status);
    passErrors();
    // Said once the project runs: a project that does not load is that one line alone.
    if (!m_noAudio.empty())
        logLine(m_noAudio);
    // The page on stage may not exist yet right after the launch; the start page then stands in
    // for the title.
    m_page = currentPage().empty() ? m_session.getStartPage() : currentPage();

    const PlayOptions& o = m_options.play;
    if (!m_window.open(kProgram, o.width, o.height, m_options.scale, &reason)) {
        m_err << kProgram << ": " << reason << "\n";
        return PlaySession::kExitUsage;
    }
    updateTitle();
    if (m_options.watch) {
        std::vector<std::string> folders = {o.projectDirectory};
        for (const auto& project : o.projects)
            folders.push_back(project.second);
        if (!m_watcher.start(folders, &reason))
            logLine(reason + "; --watch is off");
        else
            logLine(std::string("watching ") + o.projectDirectory +
                    (m_watcher.isNotified() ? "" : " (by polling)"));
    }

    // Started after loading and opening the window, so the time these took is not owed as frames.
    m_clock = ViewClock(SDL_GetPerformanceFrequency(), kFps);
    m_clock.start(SDL_GetPerformanceCounter());
    while (!m_quit) {
        SDL_Event event;
        while (!m_quit && SDL_PollEvent(&event))
            handle(event);
        // Leaves before the watcher or another frame can run on a session that has already been
        // told to quit.
        if (m_quit)
            break;
        if (m_options.watch) {
            const std::vector<std::string> changed = m_watcher.poll(milliseconds());
            if (!changed.empty())
                reload(changed);
        }
        // The session stopped by itself; m_quit stays false, which makes the stop reason below
        // "exit" instead of "quit".
        if (!runFrames())
            break;
        // Until the next frame is due (events wake the loop sooner).
        const double next = m_clock.nextFrameAt(m_frame);
        // Ticks to milliseconds: with 10,000,000 ticks per second, 100,000 ticks left give 10.
        const double wait = (next - static_cast<double>(SDL_GetPerformanceCounter())) * 1000.0 /
                            static_cast<double>(SDL_GetPerformanceFrequency());
        // The timeout is in whole milliseconds, so a shorter rest goes straight round the loop. A
        // null event leaves the one that woke the call in the queue for SDL_PollEvent.
        if (wait >= 1.0)
            SDL_WaitEventTimeout(nullptr, static_cast<int>(wait));
    }
    // After a failed reload there is no running session to stop.
    if (!m_halted)
        m_session.stop(m_quit ? "quit" : "exit");
    const int status = m_session.finish();
    passErrors();
    return status;
}

bool Viewer::runFrames() {
    // Answers true so that the loop goes on handling events and watching for the change that may
    // repair the project.
    if (m_halted)
        return true;
    const long long due = m_clock.due(SDL_GetPerformanceCounter(), m_frame);
    bool ran = false;
    while (m_frame < due) {
        // Before renderFrame, so the frame already sees its input; an event can stop the session,
        // hence the check that follows.
        deliverDue();
        if (m_session.isStopped())
            return false;
        const bool running = m_session.renderFrame(1.0f / kFps);
        ++m_frame;
        ran = true;
        if (!running) {
            m_session.stop("exit");
            return false;
        }
    }
    // One picture for the whole batch: when three frames are caught up, just the last is shown.
    // With no frame run there is nothing new to draw.
    if (ran) {
        show();
        const std::string page = currentPage();
        // An empty name, with no page on stage, keeps the old title.
        if (!page.empty() && page != m_page) {
            m_page = page;
            updateTitle();
        }
    }
    return true;
}

void Viewer::show() {
    std::vector<ViewWindow::Marker> markers;
    // Markers appear just for the two-finger gesture. Their places come from the same function
    // that makes the delivered touches, so they cannot differ from them; the phase passed here is
    // not used.
    if (m_down && m_mirrored) {
        const PlayEvent set = ViewGestures::touch(engine::TouchPhase::Moved, m_x, m_y, true,
                                                  m_options.play.width, m_options.play.height);
        for (const PlayEvent::Finger& finger : set.fingers)
            markers.push_back({finger.x, finger.y});
    }
    m_window.present(m_session.renderScreen(), markers);
}

void Viewer::schedule(const std::vector<PlayEvent>& events) {
    for (PlayRun::Scheduled& item : PlayRun::schedule(events, kFps)) {
        // Frame numbers come back relative to the key press: an event at frame 15, pressed after
        // 100 frames, is due at 115.
        item.frame += m_frame;
        m_pending.push_back(std::move(item));
    }
    // Gestures can overlap, so new events may belong between queued ones. The stable sort keeps
    // events of one frame in the order they were made, which a down, move, up sequence depends on.
    std::stable_sort(
        m_pending.begin(), m_pending.end(),
        [](const PlayRun::Scheduled& a, const PlayRun::Scheduled& b) { return a.frame < b.frame; });
}

// Walks the sorted front of the queue and erases what was delivered in one step. Events left over
// when the session stops midway stay queued.
void Viewer::deliverDue() {
    std::size_t n = 0;
    while (n < m_pending.size() && m_pending[n].frame <= m_frame && !m_session.isStopped())
        m_session.deliver(m_pending[n++].event);
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(n));
}

// Reads m_mirrored for the second finger, so callers set it before Began and clear it only after
// Ended.
void Viewer::touch(engine::TouchPhase phase, float x, float y) {
    if (m_halted)
        return;
    m_session.deliver(
        ViewGestures::touch(phase, x, y, m_mirrored, m_options.play.width, m_options.play.height));
}

// Lets a running session see the quit as an event first; run then leaves its loop and stops it.
void Viewer::quit() {
    if (!m_halted) {
        PlayEvent event;
        event.kind = PlayEvent::Kind::Quit;
        m_session.deliver(event);
    }
    m_quit = true;
}

void Viewer::handle(const SDL_Event& event) {
    const ViewLayout layout = m_window.getLayout();
    float x = 0.0f, y = 0.0f;
    switch (event.type) {
    case SDL_QUIT:
        quit();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            quit();
        else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            m_window.presentAgain();
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT || m_down)
            break;
        // A press on the black border starts no touch, and with m_down still false the motion and
        // release after it are ignored.
        if (!layout.toSurface(event.button.x, event.button.y, &x, &y))
            break;
        m_down = true;
        // Ctrl counts at the moment of the press; letting go of it during the drag keeps both
        // fingers.
        m_mirrored = (SDL_GetModState() & KMOD_CTRL) != 0;
        m_x = x;
        m_y = y;
        touch(engine::TouchPhase::Began, x, y);
        break;
    case SDL_MOUSEMOTION:
        if (!m_down)
            break;
        // The answer is ignored on purpose: outside the picture the clamped point lets the drag go
        // on along the edge.
        layout.toSurface(event.motion.x, event.motion.y, &x, &y);
        // Enlarged by 2, two neighbouring window pixels share a surface pixel; moving between them
        // sends no touch.
        if (x == m_x && y == m_y)
            break;
        m_x = x;
        m_y = y;
        touch(engine::TouchPhase::Moved, x, y);
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT || !m_down)
            break;
        layout.toSurface(event.button.x, event.button.y, &x, &y);
        // Sent before the flags are cleared, so a mirrored second finger is lifted too.
        touch(engine::TouchPhase::Ended, x, y);
        m_down = false;
        m_mirrored = false;
        break;
    case SDL_KEYDOWN:
        // A held key repeats, and each repeat would queue another gesture.
        if (!event.key.repeat)
            handleKey(event.key);
        break;
    default:
        break;
    }
}

void Viewer::handleKey(const SDL_KeyboardEvent& key) {
    using Direction = ViewGestures::Direction;
    // Ahead of the halted check, so the viewer can still be left by key after a failed reload.
    if (key.keysym.sym == SDLK_ESCAPE) {
        quit();
        return;
    }
    if (m_halted)
        return;
    const int w = m_options.play.width;
    const int h = m_options.play.height;
    PlayEvent event;
    switch (key.keysym.sym) {
    case SDLK_LEFT:
    case SDLK_a:
        schedule({ViewGestures::swipe(Direction::Left, w, h)});
        break;
    case SDLK_RIGHT:
    case SDLK_d:
        schedule({ViewGestures::swipe(Direction::Right, w, h)});
        break;
    case SDLK_UP:
        schedule({ViewGestures::swipe(Direction::Up, w, h)});
        break;
    case SDLK_DOWN:
        schedule({ViewGestures::swipe(Direction::Down, w, h)});
        break;
    case SDLK_s:
        schedule(ViewGestures::shake());
        break;
    case SDLK_b:
        event.kind = PlayEvent::Kind::Background;
        // Delivered at once and not queued, so it overtakes gesture events still waiting in
        // m_pending.
        m_session.deliver(event);
        m_background = true;
        updateTitle();
        break;
    case SDLK_f:
        event.kind = PlayEvent::Kind::Foreground;
        m_session.deliver(event);
        m_background = false;
        updateTitle();
        break;
    default:
        break;
    }
}

// Puts the parts together as "vorlen-view: ID - page (background) - error", leaving out those that
// do not apply.
void Viewer::updateTitle() {
    std::string title = std::string(kProgram) + ": " + m_session.getProjectId();
    if (!m_page.empty())
        title += " - " + m_page;
    if (m_background)
        title += " (background)";
    if (!m_error.empty())
        title += " - " + m_error;
    m_window.setTitle(title);
}

// Works in two stages. Unreadable project files are found while the old session still runs, and
// return without disturbing it. After unwire there is no way back: the project is checked, wired
// and launched anew, and a failure there halts the viewer.
void Viewer::reload(const std::vector<std::string>& changed) {
    for (const std::string& line : ProjectWatcher::describeChanges(changed))
        logLine(line);
    // A changed project file that no longer reads keeps the running version.
    for (const std::string& path : changed) {
        std::error_code code;
        // A deleted file is skipped here, since there is nothing to read; the error code overload
        // reports trouble without throwing.
        if (!endsWith(path, ".vltf") || !fs::is_regular_file(path, code))
            continue;
        std::string reason;
        if (!VLSProjectFiles::readProperties(path, reason)) {
            m_error = path + ": " + reason;
            logLine(m_error + "; the last good version stays");
            updateTitle();
            return;
        }
    }

    // Taken before unwire, while the old page can still be asked for; a halted viewer has just the
    // remembered name.
    const std::string page = m_halted ? m_page : currentPage();
    m_session.unwire();
    // Queued gestures and the held finger belong to the old run. With m_down cleared, a button
    // still pressed does nothing until it is pressed again.
    m_pending.clear();
    m_down = false;
    m_mirrored = false;
    m_background = false;
    PlayOptions& o = m_options.play;
    // Start from the page given on the command line, so a page remembered by an earlier reload
    // does not linger. The page on stage replaces it only if its file still exists.
    o.startPage = m_givenStartPage;
    if (!page.empty()) {
        std::error_code code;
        const std::string file = (fs::path(o.projectDirectory) /
                                  VLSProjectFiles::symbolFileName(m_session.getProjectId(), page))
                                     .string();
        if (fs::is_regular_file(file, code))
            o.startPage = page;
    }
    int status = m_session.checkProject();
    if (status == PlaySession::kExitOk) {
        m_session.wire();
        status = m_session.launch();
    }
    if (status != PlaySession::kExitOk) {
        // The session's line names the file and the reason.
        std::string line = passErrors();
        const std::string prefix = std::string(kProgram) + ": ";
        // rfind from position 0 tests the beginning of the line; the program name is cut because
        // the title already starts with it.
        if (line.rfind(prefix, 0) == 0)
            line.erase(0, prefix.size());
        m_error = line;
        m_halted = true;
        m_session.unwire();
        updateTitle();
        return;
    }
    passErrors();
    m_halted = false;
    m_error.clear();
    // m_frame is not reset with the session, so the clock and newly scheduled gestures keep
    // counting from the same number.
    m_page = currentPage().empty() ? m_session.getStartPage() : currentPage();
    logLine("reloaded " + m_session.getProjectId() + " on page " +
            (o.startPage.empty() ? m_session.getStartPage() : o.startPage));
    updateTitle();
}

} // namespace

// The viewer lives on this stack frame, so its destructor has shut SDL down by the time the caller
// receives the status.
int ViewRun::run(const ViewOptions& options, std::ostream& err) {
    Viewer viewer(options, err);
    return viewer.run();
}

} // namespace vorlen::tools
