// Saved variables survive a crash while they are being saved: vorlen-play runs the counter
// fixture (a tap adds 1 to the saved variable "count"; 0.1 s after a tap that leaves count >= 3
// it notifies "count reached three"), with the move to p2 at five taps put out of reach and a tap
// every 0.2 s of simulated time, and is killed with SIGKILL at a random moment, 200 times over
// one variables database. After every kill the database passes its integrity check and holds
// every count whose save had committed: the count the run started from plus one for each
// notification the run traced (a tap's save commits at the end of its frame, its notification
// comes six frames later, and the trace is flushed at every record). The kills fall around the
// time a first, timed run took to trace its first notification, so that they land while the
// runs save whatever the build's speed.

#include "tests/tools/ToolsTestSupport.h"
#include "tools/vltf/VltfBuild.h"
#include "vorlen/tables/VLSDBManager.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vorlen::tools {
namespace {

using test::readBytes;
using test::ScratchFolder;
using test::writeFile;

constexpr int kRuns = 200;
constexpr int kTaps = 20000;

class PlayKillSave : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture with its move to p2 at five taps out of reach, so every tap counts.
        const std::string source = std::string(VORLEN_FIXTURES_DIR) + "/counter";
        const std::string json = scratch.file("json");
        std::filesystem::create_directories(json);
        for (const char* file : {"counter_RM.json", "counter_SYM_p1.json", "counter_SYM_p2.json"}) {
            std::string text = readBytes(source + "/" + file);
            const std::string five = "\"302\": \"0:5\"";
            if (const auto at = text.find(five); at != std::string::npos)
                text.replace(at, five.size(), "\"302\": \"0:1000000000\"");
            writeFile(json + "/" + file, text);
        }
        ASSERT_TRUE(VltfBuild::build(json, scratch.file("counter")).ok());
        std::string events;
        // A tap every 0.2 s: each tap (down, and up 0.05 s later) ends before the next begins,
        // and the notification 0.1 s after it is not put off by the next tap.
        // Taps for far longer than any run lives before its kill.
        for (int i = 1; i <= kTaps; ++i)
            events += std::to_string(i * 0.2) + " tap 100 309\n";
        writeFile(scratch.file("events.txt"), events);
    }

    // Starts vorlen-play; its process id, or -1.
    pid_t start(int run) {
        const std::string seed = std::to_string(run);
        const std::string data = scratch.file("data");
        const std::string events = scratch.file("events.txt");
        const std::string trace = scratch.file("trace.jsonl");
        const std::string log = scratch.file("log.txt");
        const std::string project = scratch.file("counter");
        // A run killed before it opens its trace must not be read with the last run's trace.
        std::filesystem::remove(trace);
        std::vector<std::string> args = {
            VORLEN_PLAY_TOOL, "--data",  data,  "--size", "512x384", "--seed",  seed,   "--events",
            events,           "--trace", trace, "--log",  log,       "--until", "4000", project};
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        if (posix_spawn(&pid, VORLEN_PLAY_TOOL, nullptr, nullptr, argv.data(), environ) != 0)
            return -1;
        return pid;
    }
    // The notifications the last run traced; a record cut off by the kill is not counted.
    int notifications() {
        std::istringstream in(readBytes(scratch.file("trace.jsonl")));
        std::string line;
        int count = 0;
        while (std::getline(in, line)) {
            const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
            if (!event.is_discarded() && event["ev"] == "host" && event["method"] == "notify" &&
                event["args"][0] == "count reached three")
                ++count;
        }
        return count;
    }
    // The database's integrity check and the saved count (-1 when nothing is saved yet).
    std::string check(long* count) {
        *count = -1;
        const std::string path = scratch.file("data/counter/counter_env.db");
        if (!std::filesystem::exists(path))
            return "ok";
        VLSDBManager db;
        if (!db.open(path) || !db.searchSQL("pragma integrity_check"))
            return "cannot be read";
        const std::string integrity = db.getSearchedValues().empty() || !db.getSearchedValues()[0]
                                          ? "(no answer)"
                                          : *db.getSearchedValues()[0];
        if (db.searchSQL("select VALUE from gv where NAME = 'count'") &&
            !db.getSearchedValues().empty() && db.getSearchedValues()[0])
            *count = std::strtol(db.getSearchedValues()[0]->c_str(), nullptr, 10);
        return integrity;
    }

    ScratchFolder scratch;
};

TEST_F(PlayKillSave, EveryCommittedCountSurvivesSigkillWhileSaving) {
    // How long a run takes to commit its first saves depends on the build (a sanitizer build
    // starts several times slower) and on the machine's load: a first run is timed until it
    // traces its first notification, and the kills fall around that time.
    long count = 0;
    int calibration = 0;
    {
        const auto begin = std::chrono::steady_clock::now();
        const pid_t pid = start(kRuns + 1);
        ASSERT_GT(pid, 0);
        int status = 0;
        while (notifications() == 0 && ::waitpid(pid, &status, WNOHANG) == 0 &&
               std::chrono::steady_clock::now() - begin < std::chrono::seconds(60))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        calibration = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - begin)
                                           .count());
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        ASSERT_GT(notifications(), 0) << "the first run traced no notification within 60 s (exit "
                                      << status << "): " << readBytes(scratch.file("log.txt"));
        ASSERT_EQ(check(&count), "ok");
        ASSERT_GT(count, 0) << "a traced notification follows its tap's committed save";
    }
    std::mt19937 random(20270102);
    std::uniform_int_distribution<int> delay(std::max(1, calibration / 4), calibration * 2 + 10);
    int killed = 0;
    int tracedInAll = 0;
    for (int run = 1; run <= kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const long before = count;
        const pid_t pid = start(run);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == 0) {
            ::kill(pid, SIGKILL);
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        }
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            ++killed;
        const int traced = notifications();
        tracedInAll += traced;
        long saved = -1;
        ASSERT_EQ(check(&saved), "ok");
        if (saved >= 0)
            count = saved;
        ASSERT_GE(count, before + traced)
            << "the run started from " << before << ", saved " << saved << " and traced " << traced
            << " notifications, each after its tap's save had committed";
    }
    EXPECT_GE(killed, kRuns * 3 / 4) << "most runs were killed while they played";
    EXPECT_GT(count, 0) << "the runs saved taps";
    EXPECT_GT(tracedInAll, kRuns / 4) << "the kills fell after notifications, so the check bites";
}

} // namespace
} // namespace vorlen::tools
