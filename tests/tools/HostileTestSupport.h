#pragma once

// Hostile projects for the built player: project and page files made in the test (the JSON
// form, converted as vorlen-vltf does), a run of vorlen-play that is killed when it does not end
// by itself, and what the run left: exit status, peak memory, the log and the trace.

#include "tests/tools/ToolsTestSupport.h"
#include "tools/vltf/VltfBuild.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vorlen::tools::test {

using Json = nlohmann::ordered_json;

// Seconds a hostile run may take before it counts as a hang, and the peak memory it may reach
// (not measured under the address sanitizer, whose shadow memory counts too).
inline constexpr unsigned kHostileRunSeconds = 30;
inline constexpr long kHostileRunMaxKilobytes = 200 * 1024;

// The files of one project "h", by file name without ".json": "h_RM" and "h_SYM_<page>".
using ProjectFiles = std::map<std::string, Json>;

// The project file: start page p1, one device.
// The project file: start page p1, one device "ipad", the project-wide resources given.
inline Json projectFile(const std::string& id = "h", Json resources = Json::array()) {
    Json root = {{"102", id},
                 {"104",
                  {{"101", 0},
                   {"102", Json::array({{{"101", "ipad"}, {"102", true}, {"103", "1024,768"}}})}}},
                 {"106", resources.size()},
                 {"109", "p1"},
                 {"110", 1},
                 {"122", Json::array({"p1", "p2"})}};
    if (!resources.empty())
        root["107"] = std::move(resources);
    return root;
}

// A page (class 1011) or symbol (1001) with its own properties and resources after the three
// every hostile page has: itself (1), a prologue group (2) with the members given, and a
// notification (3) to the host, "still plays", that shows the rest of the page ran.
inline Json pageFile(const std::string& name, Json properties, Json resources,
                     const std::string& prologue = "3", int classCode = 1011) {
    Json root = {{"1", classCode},
                 {"100", name},
                 {"101", 1},
                 {"206", "1024,768"},
                 {"401", "255000000255"},
                 {"402", "2"},
                 {"403", classCode == 1011},
                 {"404", 0}};
    for (auto& [key, value] : properties.items())
        root[key] = value;
    Json all = Json::array({{{"1", classCode}, {"100", name}, {"101", 1}},
                            {{"1", 2002},
                             {"100", "prologue"},
                             {"101", 2},
                             {"205", 0.0},
                             {"206", 0.0},
                             {"301", prologue}},
                            {{"1", 2038},
                             {"100", "announce"},
                             {"101", 3},
                             {"202", 2},
                             {"205", 0.0},
                             {"501", "still plays"}}});
    int slots = 4;
    for (auto& r : resources) {
        slots = std::max(slots, r["101"].get<int>() + 1);
        all.push_back(r);
    }
    root["407"] = slots;
    root["406"] = all;
    return root;
}

// A graphic group (1003) with its child list.
inline Json group(int id, const std::string& children) {
    return {{"1", 1003},      {"100", "g" + std::to_string(id)},
            {"101", id},      {"205", "10,10"},
            {"206", "10,10"}, {"301", children}};
}

#ifdef VORLEN_PLAY_TOOL

struct HostileRun {
    int status = -1;
    long maxKilobytes = 0;
    bool timedOut = false;
    std::string log;
    std::string err;
    std::vector<Json> trace;
    bool traceValid = true;

    // The host heard "still plays": the page's prologue ran.
    bool stillPlays() const {
        for (const Json& line : trace) {
            if (line.value("ev", "") == "host" && line.value("method", "") == "notify" &&
                line["args"] == Json::array({"still plays"}))
                return true;
        }
        return false;
    }
    bool stopped() const { return !trace.empty() && trace.back().value("ev", "") == "stop"; }
};

// Other files of a project (pictures), by file name, copied as they are.
using MediaFiles = std::map<std::string, std::string>;

// Writes the files as JSON into src/, converts them into out/ and plays out/ for until
// simulated seconds, drawing the screen once at 0.5 s.
// prepare, when given, runs on the case's folder after the conversion, before the run.
inline HostileRun playHostile(const ScratchFolder& scratch, const std::string& name,
                              const ProjectFiles& files, const MediaFiles& media = {},
                              const std::string& until = "1",
                              const std::function<void(const std::string&)>& prepare = {}) {
    const std::string src = scratch.file(name + "/src");
    const std::string out = scratch.file(name + "/out");
    for (const auto& [file, root] : files)
        writeFile(src + "/" + file + ".json", Json{{"version", 1.0}, {"root", root}}.dump());
    for (const auto& [file, bytes] : media)
        writeFile(src + "/" + file, bytes);
    HostileRun run;
    if (!VltfBuild::build(src, out).ok())
        return run;
    if (prepare)
        prepare(scratch.file(name));
    const std::string trace = scratch.file(name + "/trace.jsonl");
    const std::string log = scratch.file(name + "/log.txt");
    const std::string err = scratch.file(name + "/err.txt");
    std::vector<std::string> args = {VORLEN_PLAY_TOOL,
                                     "--data",
                                     scratch.file(name + "/data"),
                                     "--project",
                                     "h=" + out,
                                     "--until",
                                     until,
                                     "--size",
                                     "64x48",
                                     "--trace",
                                     trace,
                                     "--log",
                                     log,
                                     "--snapshot",
                                     "0.5=" + scratch.file(name + "/shot.png"),
                                     out};
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (FILE* e = std::freopen(err.c_str(), "w", stderr))
            (void)e;
        // A run that does not end by itself is killed by the alarm, which exec keeps.
        ::alarm(kHostileRunSeconds);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // The peak resident memory of the player's own image (the rusage of a forked child would
    // count this test's memory too), read until it ends.
    int raw = 0;
    const std::string proc = "/proc/" + std::to_string(pid);
    while (::waitpid(pid, &raw, WNOHANG) == 0) {
        // Until the exec, the child is still a copy of this test.
        std::string command;
        std::getline(std::ifstream(proc + "/comm"), command);
        if (command != "vorlen-play") {
            ::usleep(500);
            continue;
        }
        std::ifstream status(proc + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("VmHWM:", 0) == 0)
                run.maxKilobytes = std::max(run.maxKilobytes, std::stol(line.substr(6)));
        }
        ::usleep(2000);
    }
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    run.timedOut = WIFSIGNALED(raw) && WTERMSIG(raw) == SIGALRM;
    run.log = readBytes(log);
    run.err = readBytes(err);
    std::istringstream lines(readBytes(trace));
    std::string line;
    while (std::getline(lines, line)) {
        // The parser refuses text that is not valid UTF-8.
        Json j = Json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.contains("t") || !j.contains("ev"))
            run.traceValid = false;
        else
            run.trace.push_back(std::move(j));
    }
    return run;
}

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kMeasuresMemory = false;
#else
inline constexpr bool kMeasuresMemory = true;
#endif

// What every hostile run must show: it ended by itself with that status, within the memory
// budget, with a valid trace that ends with a stop, the log line (when one is given), and
// (status 0) the rest of the page played.
inline void expectHostileRun(const HostileRun& run, int status, const std::string& logLine) {
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, status) << run.err << run.log.substr(0, 2000);
    if (kMeasuresMemory) {
        EXPECT_LT(run.maxKilobytes, kHostileRunMaxKilobytes);
    }
    EXPECT_TRUE(run.traceValid);
    const std::string said = run.log + run.err;
    EXPECT_NE(said.find(logLine), std::string::npos) << said.substr(0, 4000);
    if (status == 0) {
        EXPECT_TRUE(run.stopped());
        EXPECT_TRUE(run.stillPlays());
    }
}

#endif // VORLEN_PLAY_TOOL

} // namespace vorlen::tools::test
