// The player inside a real `java` process, as the application's activity runs it: the test host's
// PlayerRun (compiled from tests/jni/java) loads the library, hands over a fixture project, creates
// the surface, renders frames, posts notifications and quits, and checks on the Java side that the
// first page was entered and that each notification reached notify exactly once. The JVM runs
// with -Xcheck:jni; its output is passed on, so the suite's check for JNI warnings covers it too.

#include "tests/support/ScratchFolder.h"
#include "tools/vltf/VltfBuild.h"

#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

struct ProcessResult {
    int status = -1;
    std::string output;
};

// Runs the program with its arguments, standard output and error into one file; waits for it.
ProcessResult runProgram(const std::vector<std::string>& argv, const std::string& outputPath) {
    ProcessResult run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        run.output = "cannot start " + argv[0];
        return run;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    std::ifstream in(outputPath, std::ios::binary);
    run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

TEST(JavaProcess, ProjectStartsAtItsFirstPageAndEveryNotificationReachesTheHostOnce) {
    struct Case {
        const char* startPage;
        const char* expectedFirst;
    };
    // An empty start page means the project file's own.
    for (Case c : {Case{"", VORLEN_JAVA_FIXTURE_START},
                   Case{VORLEN_JAVA_FIXTURE_OTHER, VORLEN_JAVA_FIXTURE_OTHER}}) {
        SCOPED_TRACE(std::string("start page \"") + c.startPage + "\"");
        vorlen::test::ScratchFolder scratch;
        ASSERT_FALSE(scratch.path().empty());
        const std::string project = scratch.file("project");
        auto built = vorlen::tools::VltfBuild::build(
            std::string(VORLEN_FIXTURES_DIR) + "/" + VORLEN_JAVA_FIXTURE, project);
        ASSERT_TRUE(built.ok()) << built.errors.front();

        ProcessResult run =
            runProgram({VORLEN_JAVA, "-Xcheck:jni", "-cp", VORLEN_TEST_HOST_JAR,
                        "com.vorlensoft.testhost.PlayerRun", VORLEN_LIBRARY_PATH,
                        VORLEN_PAGE_PROBE_PATH, project + "/", VORLEN_JAVA_FIXTURE_ID, c.startPage,
                        c.expectedFirst, scratch.file("data") + "/"},
                       scratch.file("java.out"));
        // Passed on for the suite's check of JNI warnings.
        std::cout << run.output;
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("player run: ok"), std::string::npos) << run.output;
    }
}

} // namespace
