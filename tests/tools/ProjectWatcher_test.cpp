/*
 * Runs a folder watcher on real files in a scratch folder. The watcher is started on a list of
 * folders and then polled with the caller's own time in milliseconds; a poll returns changed paths
 * only once the changes have settled, so the test polls in a loop. The wording of the log lines is
 * checked apart from that, on a made-up list of paths.
 */
#include "tests/tools/ToolsTestSupport.h"
#include "tools/view/ProjectWatcher.h"
#include "vorlen/core/VLSLimits.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace vorlen::tools {
namespace {

using test::ScratchFolder;
using test::writeFile;

// A steady clock keeps the settle time and the limit in pollFor right even if the system time is
// set during a test.
std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Polls until something is handed out or a second has passed.
std::vector<std::string> pollFor(ProjectWatcher& watcher) {
    const std::int64_t end = nowMs() + 1000;
    while (nowMs() < end) {
        std::vector<std::string> changed = watcher.poll(nowMs());
        if (!changed.empty())
            return changed;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Running out of time gives an empty list, so a test that expects changes fails on its
    // comparison instead of hanging.
    return {};
}

TEST(ProjectWatcher, HandsOutEachChangedFileOnceWhenTheChangesHaveSettled) {
    ScratchFolder scratch;
    writeFile(scratch.file("p/a_RM.vltf"), "[V1]");
    writeFile(scratch.file("p/a_SYM_x.vltf"), "[V1]");
    ProjectWatcher watcher;
    std::string error;
    ASSERT_TRUE(watcher.start({scratch.file("p")}, &error)) << error;
    // The two files written before the start are not changes.
    EXPECT_TRUE(watcher.poll(nowMs()).empty());

    // Written twice, a new file, a removed one, and files that do not count.
    writeFile(scratch.file("p/a_SYM_x.vltf"), "[V1][O[D]]");
    writeFile(scratch.file("p/a_SYM_x.vltf"), "[V1][O[D]]");
    writeFile(scratch.file("p/b.png"), "png");
    std::filesystem::remove(scratch.file("p/a_RM.vltf"));
    writeFile(scratch.file("p/.hidden"), "x");
    writeFile(scratch.file("p/a_SYM_x.vltf~"), "x");
    // Nothing before the changes have settled.
    EXPECT_TRUE(watcher.poll(nowMs()).empty());
    const std::vector<std::string> changed = pollFor(watcher);
    // The order is by path, not by time: a_RM.vltf was removed after b.png was written, yet comes
    // first.
    EXPECT_EQ(changed,
              (std::vector<std::string>{scratch.file("p/a_RM.vltf"), scratch.file("p/a_SYM_x.vltf"),
                                        scratch.file("p/b.png")}));
    // The time passed in is moved ahead by a whole settle time, so a change still held back would
    // be due without any sleeping.
    EXPECT_TRUE(watcher.poll(nowMs() + kViewWatchSettleMs).empty());
}

TEST(ProjectWatcher, AReloadNamesTheMostFilesAndCountsTheRestInOneLine) {
    for (const std::size_t count : {kViewWatchLoggedFilesMax, kViewWatchLoggedFilesMax + 1}) {
        SCOPED_TRACE(count);
        std::vector<std::string> changed;
        for (std::size_t i = 0; i < count; ++i)
            changed.push_back("/p/f" + std::to_string(i));
        const std::vector<std::string> lines = ProjectWatcher::describeChanges(changed);
        // The comparison adds 1 only for the count above the limit; exactly at the limit there is
        // no summary line.
        ASSERT_EQ(lines.size(), kViewWatchLoggedFilesMax + (count > kViewWatchLoggedFilesMax));
        EXPECT_EQ(lines.front(), "changed: /p/f0");
        EXPECT_EQ(lines[kViewWatchLoggedFilesMax - 1],
                  "changed: /p/f" + std::to_string(kViewWatchLoggedFilesMax - 1));
        if (count > kViewWatchLoggedFilesMax) {
            EXPECT_EQ(lines.back(), "1 more files changed");
        }
    }
}

TEST(ProjectWatcher, AFolderThatIsNotThereIsOneLine) {
    ScratchFolder scratch;
    ProjectWatcher watcher;
    std::string error;
    EXPECT_FALSE(watcher.start({scratch.file("none")}, &error));
    EXPECT_EQ(error.rfind(scratch.file("none") + ": cannot watch the folder: ", 0), 0u) << error;
}

} // namespace
} // namespace vorlen::tools
