#pragma once

// Tells which files of the watched folders changed: inotify where the system has it, otherwise
// a comparison of every file's size and modification time at each poll. Changes are handed out
// once they have settled (no further change for kViewWatchSettleMs), so that a file written in
// several steps, or a whole project rebuilt, gives one reload.
//
// Decisions:
//  - Only the folders themselves are watched, not their subfolders: a project is one flat folder
//    of files. Hidden files (".name") and editors' backups ("name~") are ignored.
//  - An inotify queue that overflowed counts as every file changed ("*").

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vorlen::tools {

class ProjectWatcher {
public:
    ProjectWatcher() = default;
    ~ProjectWatcher();
    ProjectWatcher(const ProjectWatcher&) = delete;
    ProjectWatcher& operator=(const ProjectWatcher&) = delete;

    // Starts watching the folders. False with the reason (naming the folder) when one cannot be
    // watched.
    bool start(const std::vector<std::string>& folders, std::string* error);
    // Whether inotify does the watching (false: polling).
    bool isNotified() const { return m_fd >= 0; }
    // Reads what happened since the last call without waiting; at `nowMs` (a monotonic clock in
    // milliseconds) answers the paths of the files changed (sorted, each once) when they have
    // settled, nothing otherwise.
    std::vector<std::string> poll(std::int64_t nowMs);
    // The log lines of one reload's changed files: "changed: PATH" for each of the first
    // kViewWatchLoggedFilesMax, then one line counting the rest.
    static std::vector<std::string> describeChanges(const std::vector<std::string>& changed);

private:
    struct Stamp {
        std::int64_t size = -1;
        std::int64_t modified = 0;
    };
    void readNotifications(std::int64_t nowMs);
    void scanFolders(std::int64_t nowMs);
    std::map<std::string, Stamp> stamps(const std::string& folder) const;
    static bool ignored(const std::string& name);

    int m_fd = -1;
    std::map<int, std::string> m_folders;
    std::vector<std::string> m_polledFolders;
    std::map<std::string, std::map<std::string, Stamp>> m_stamps;
    std::int64_t m_lastScanMs = 0;
    std::set<std::string> m_changed;
    std::int64_t m_lastChangeMs = 0;
};

} // namespace vorlen::tools
