/*
 * Plays a script from start to exit status: taps and swipes become plain touches, each item gets
 * the frame count at which it is due, and a PlaySession is stepped frame by frame while items are
 * handed to it. The session's check() has to come before the plan, because it loads the events the
 * plan is made from, and launch() before the first frame. Event times, pictures and the run's end
 * all become frames through frameFor(), so they round alike.
 */
#include "tools/play/PlayRun.h"

#include "tools/play/PlayPaths.h"
#include "tools/play/PlaySession.h"
#include "tools/vltf/VltfBuild.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <filesystem>

namespace vorlen::tools {
namespace fs = std::filesystem;

namespace {

// A run of vorlen-play: the session's frames on simulated time, with the scheduled events and
// pictures.
class Run {
public:
    Run(const PlayOptions& options, std::ostream& out, std::ostream& err)
        : m_options(options), m_session(options, out, err, "vorlen-play") {}

    int run();

private:
    // The events (taps and swipes expanded), the --snapshot pictures, and when the run ends.
    struct Plan {
        std::vector<PlayRun::Scheduled> items;
        double end = 0.0;
        // The number of frames rendered when the run stops. Items planned for this count are still
        // delivered; later ones are not.
        long long lastFrame = 0;
    };

    Plan makePlan() const;
    // Frames until the plan's end, a quit or the director's own end.
    void play(const Plan& plan);
    // The --snapshot-every pictures due by this frame.
    void takeIntervalSnapshots(long long frame, double end, long long& everyIndex);

    const PlayOptions& m_options;
    PlaySession m_session;
};

int Run::run() {
    if (const int status = m_session.check(); status != PlayRun::kExitOk)
        return status;
    m_session.wire();
    const Plan plan = makePlan();
    // A failed launch skips finish(); the session's destructor still takes the wiring down.
    if (const int status = m_session.launch(); status != PlayRun::kExitOk)
        return status;
    play(plan);
    return m_session.finish();
}

Run::Plan Run::makePlan() const {
    const PlayOptions& o = m_options;
    Plan plan;
    plan.items = PlayRun::schedule(m_session.getEvents(), o.fps);
    plan.end = PlayOptions::kDefaultRunWithoutEvents;
    // --until wins even when it lies before the last event or snapshot; what falls due after it is
    // dropped.
    if (o.until) {
        plan.end = *o.until;
    } else {
        // Taps and swipes are expanded by now, so the last time includes the lifting of the
        // finger. The default for a run without events is replaced, not extended.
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
    // Inserting in front and then sorting stably by frame alone is what puts a picture before the
    // events of its frame. An unstable sort would lose that, and the script's order within a frame
    // too.
    plan.items.insert(plan.items.begin(), pictures.begin(), pictures.end());
    std::stable_sort(
        plan.items.begin(), plan.items.end(),
        [](const PlayRun::Scheduled& a, const PlayRun::Scheduled& b) { return a.frame < b.frame; });
    // Rounded like the items, so an item exactly at the end has this frame and is still delivered.
    plan.lastFrame = PlayRun::frameFor(plan.end, o.fps);
    return plan;
}

void Run::play(const Plan& plan) {
    const float dt = 1.0f / static_cast<float>(m_options.fps);
    long long frame = 0;
    std::size_t next = 0;
    long long everyIndex = 1;
    for (;;) {
        // The stop test sits in the loop condition because a quit event stops the session midway:
        // items after it, even of the same frame, must not be delivered.
        while (next < plan.items.size() && plan.items[next].frame <= frame &&
               !m_session.isStopped())
            m_session.deliver(plan.items[next++].event);
        if (m_session.isStopped())
            break;
        // Before the end test, so that a picture due at the last frame is still taken.
        takeIntervalSnapshots(frame, plan.end, everyIndex);
        if (frame >= plan.lastFrame) {
            m_session.stop("end");
            break;
        }
        const bool running = m_session.renderFrame(dt);
        ++frame;
        if (!running) {
            m_session.stop("exit");
            break;
        }
    }
}

void Run::takeIntervalSnapshots(long long frame, double end, long long& everyIndex) {
    const PlayOptions& o = m_options;
    if (o.snapshotInterval <= 0.0)
        return;
    // Every interval that falls due by this frame is counted; the frame gives one picture.
    bool taken = false;
    // With S = 0.01 at 60 fps, 0.02 s and 0.03 s both fall due at frame 2: the first gives the
    // picture, the second only moves the index on to 4.
    for (;;) {
        const double at = static_cast<double>(everyIndex) * o.snapshotInterval;
        // The frame test alone would let a picture past the end through: with an end of 0.99 s at
        // 60 fps, both 0.99 and 1.0 round up to frame 60.
        if (at > end || PlayRun::frameFor(at, o.fps) > frame)
            break;
        ++everyIndex;
        if (taken)
            continue;
        char name[32];
        std::snprintf(name, sizeof name, "frame-%05lld.png", frame);
        m_session.takeSnapshot(joinPath(o.snapshotDirectory, name));
        taken = true;
    }
}

} // namespace

long long PlayRun::frameFor(double seconds, int fps) {
    // A whisker below a whole frame still counts as that frame: 0.5 s at 60 fps is frame 30
    // even though 0.5 * 60 is not exact in every case.
    const double frames = std::min(seconds * fps - 1e-9, 9.0e15);
    // 0.51 s at 60 fps is 30.6 and gives frame 31; zero and negative times give frame 0. The cap
    // above keeps the cast within long long.
    return frames <= 0.0 ? 0 : static_cast<long long>(std::ceil(frames));
}

bool PlayRun::findProjectId(const std::string& directory, std::string* id, std::string* error) {
    // One pass of readdir over the names, no path object per entry: a project folder holds a
    // file per page, tens of thousands of them.
    std::vector<std::string> found;
    std::error_code code;
    const std::size_t suffix = std::char_traits<char>::length(kRmSuffix);
    if (DIR* dir = ::opendir(directory.c_str())) {
        // readdir returns null both at the end and on an error; only errno tells them apart, so it
        // has to be zero before each call.
        errno = 0;
        while (const dirent* entry = ::readdir(dir)) {
            const std::size_t length = std::strlen(entry->d_name);
            // A file named by the suffix alone is passed over too, since its id would be empty.
            if (length <= suffix ||
                std::memcmp(entry->d_name + length - suffix, kRmSuffix, suffix) != 0)
                continue;
            // The entry's type spares a stat call for most names. Links, and file systems that
            // report no type, need isFile(), which follows links.
            const bool regular = entry->d_type == DT_REG ||
                                 ((entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) &&
                                  isFile((fs::path(directory) / entry->d_name).string()));
            if (regular)
                found.emplace_back(entry->d_name, length - suffix);
            // isFile() may have left errno set, which would look like a readdir error at the end
            // of the listing.
            errno = 0;
        }
        if (errno != 0)
            code.assign(errno, std::generic_category());
        ::closedir(dir);
    } else {
        code.assign(errno, std::generic_category());
    }
    if (code) {
        *error = directory + ": cannot list the project directory: " + code.message();
        return false;
    }
    // readdir's order is arbitrary; sorting keeps the error message's list of names the same from
    // run to run.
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
    // An item with its exact time, which orders items that share a frame.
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
            // A swipe at 0 s lasting 0.1 s at 60 fps has upFrame 6: moves go out at frames 1 to 6,
            // the one at frame 3 halfway. When both ends share a frame, the loop still gives one
            // move.
            const long long upFrame = std::max(frame, frameFor(upTime, fps));
            // One move a frame after the beginning, the last one at the far point.
            for (long long k = std::min(frame + 1, upFrame); k <= upFrame; ++k) {
                const double t = static_cast<double>(k) / fps;
                double f = event.duration > 0.0 ? (t - event.time) / event.duration : 1.0;
                if (k == upFrame || f > 1.0)
                    f = 1.0;
                const float x = static_cast<float>(event.x0 + (event.x1 - event.x0) * f);
                const float y = static_cast<float>(event.y0 + (event.y1 - event.y0) * f);
                // The last frame can lie after the lift's exact time. Capping the time there makes
                // the move tie with the lift, and the stable sort keeps the move first.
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
    Run run(options, out, err);
    return run.run();
}

} // namespace vorlen::tools
