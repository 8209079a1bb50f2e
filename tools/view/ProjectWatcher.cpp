/*
 * Collects the names of changed files from inotify or from repeated folder listings, and releases
 * them as one batch when things are quiet. start() decides which: a valid m_fd means
 * notifications, -1 means scanning. Both ways feed m_changed and m_lastChangeMs, which poll()
 * alone reads and empties. start() comes before the first poll(), and the times passed to poll()
 * must come from one clock, since they are subtracted from each other.
 */
#include "tools/view/ProjectWatcher.h"

#include "vorlen/core/VLSLimits.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/inotify.h>
#include <unistd.h>

namespace vorlen::tools {
namespace fs = std::filesystem;

namespace {

// How often the polling fallback compares the folders.
constexpr std::int64_t kScanIntervalMs = 250;

// An empty folder gives the bare name, not "/name", which would point at the root.
std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

} // namespace

// Closing the inotify descriptor also removes its watches.
ProjectWatcher::~ProjectWatcher() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ProjectWatcher::ignored(const std::string& name) {
    // The empty test must come first, as front() and back() need at least one character.
    return name.empty() || name.front() == '.' || name.back() == '~';
}

bool ProjectWatcher::start(const std::vector<std::string>& folders, std::string* error) {
    // IN_NONBLOCK lets readNotifications() read until the queue is empty without poll() ever
    // waiting.
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    for (const std::string& folder : folders) {
        if (m_fd >= 0) {
            // Covers files written in place (IN_CLOSE_WRITE) and editors that write a temporary
            // file and rename it over the old one (IN_MOVED_TO), besides removals and changed
            // attributes.
            const int wd = ::inotify_add_watch(m_fd, folder.c_str(),
                                               IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM |
                                                   IN_CREATE | IN_DELETE | IN_ATTRIB);
            if (wd < 0) {
                *error = folder + ": cannot watch the folder: " + std::strerror(errno);
                return false;
            }
            // The same folder given twice yields the same watch descriptor, so its files are
            // reported under the later spelling.
            m_folders[wd] = folder;
        } else {
            std::error_code code;
            if (!fs::is_directory(folder, code)) {
                *error = folder + ": cannot watch the folder: not a folder";
                return false;
            }
            m_polledFolders.push_back(folder);
            // The listing taken now is the baseline, so files already present do not count as
            // changed at the first scan.
            m_stamps[folder] = stamps(folder);
        }
    }
    return true;
}

// Uses error codes throughout, so a folder or file that vanishes meanwhile does not throw; an
// error while listing ends it with the files found so far.
std::map<std::string, ProjectWatcher::Stamp>
ProjectWatcher::stamps(const std::string& folder) const {
    std::map<std::string, Stamp> result;
    std::error_code code;
    for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
        const std::string name = it->path().filename().string();
        std::error_code fileCode;
        if (ignored(name) || !it->is_regular_file(fileCode))
            continue;
        Stamp stamp;
        stamp.size = static_cast<std::int64_t>(it->file_size(fileCode));
        stamp.modified =
            static_cast<std::int64_t>(it->last_write_time(fileCode).time_since_epoch().count());
        result[name] = stamp;
    }
    return result;
}

void ProjectWatcher::readNotifications(std::int64_t nowMs) {
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            return;
        // Events vary in length: a fixed header, then event->len bytes of name. The offset moves
        // on before the checks below, so each continue goes to the next event.
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            // Tested before the folder lookup, because an overflow event carries no valid watch
            // descriptor and would be skipped there.
            if (event->mask & IN_Q_OVERFLOW) {
                m_changed.insert("*");
                m_lastChangeMs = nowMs;
                continue;
            }
            const auto folder = m_folders.find(event->wd);
            // An event without a name concerns the watched folder itself.
            if (folder == m_folders.end() || event->len == 0 || (event->mask & IN_ISDIR))
                continue;
            // The name is padded with zero bytes, so len is not its length: "main.c" may come with
            // a len of 16 but gives 6 characters.
            const std::string name(event->name, ::strnlen(event->name, event->len));
            if (ignored(name))
                continue;
            m_changed.insert(joinPath(folder->second, name));
            m_lastChangeMs = nowMs;
        }
    }
}

void ProjectWatcher::scanFolders(std::int64_t nowMs) {
    // Polls may come with every frame, but listing folders is slow: after a scan at 1000 ms the
    // next is at 1250 ms or later.
    if (nowMs - m_lastScanMs < kScanIntervalMs)
        return;
    m_lastScanMs = nowMs;
    for (const std::string& folder : m_polledFolders) {
        std::map<std::string, Stamp> now = stamps(folder);
        std::map<std::string, Stamp>& before = m_stamps[folder];
        for (const auto& [name, stamp] : now) {
            const auto it = before.find(name);
            if (it == before.end() || it->second.size != stamp.size ||
                it->second.modified != stamp.modified) {
                m_changed.insert(joinPath(folder, name));
                m_lastChangeMs = nowMs;
            }
        }
        // The loop above cannot see removed files, as they are missing from the new listing.
        for (const auto& [name, stamp] : before) {
            if (!now.count(name)) {
                m_changed.insert(joinPath(folder, name));
                m_lastChangeMs = nowMs;
            }
        }
        // The new listing becomes the baseline, so a change is reported once.
        before = std::move(now);
    }
}

std::vector<std::string> ProjectWatcher::describeChanges(const std::vector<std::string>& changed) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < changed.size(); ++i) {
        // With a limit of 3 and 5 files, i is 3 here and the last line counts 5 - 3 = 2 more.
        if (i == kViewWatchLoggedFilesMax) {
            lines.push_back(std::to_string(changed.size() - i) + " more files changed");
            break;
        }
        lines.push_back("changed: " + changed[i]);
    }
    return lines;
}

std::vector<std::string> ProjectWatcher::poll(std::int64_t nowMs) {
    if (m_fd >= 0)
        readNotifications(nowMs);
    else
        scanFolders(nowMs);
    // Each new change restarts the wait for the whole batch: changes seen at 1000 and 1100 ms are
    // held until the settle time has passed since 1100.
    if (m_changed.empty() || nowMs - m_lastChangeMs < kViewWatchSettleMs)
        return {};
    std::vector<std::string> changed(m_changed.begin(), m_changed.end());
    m_changed.clear();
    return changed;
}

} // namespace vorlen::tools
