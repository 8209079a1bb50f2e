// Scripts that go wrong, played through the built vorlen-play on tests/fixtures/faults: page p1
// runs, at 0 s, a function that sets the global "go"; a dependency observer then evaluates the
// expression at resource 40 (each case puts its own tree there, with its helpers from 41 on)
// into the saved global "result". At 0.5 s a later function adds 1 to the saved global "kept"
// (initially 1) and the page posts "still playing". Each case runs twice: every run must log
// one line naming the problem, end normally, save a defined value for "result", still post
// the later notification and keep counting "kept" across the restart (2, then 3), with the
// database intact.

#include "tests/tools/ToolsTestSupport.h"
#include "tools/vltf/VltfBuild.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/tables/VLSDBManager.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace vorlen::tools {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::readBytes;
using test::ScratchFolder;
using test::writeFile;

// Number constants of the fixture page (resource indexes): 33 one, 34 five, 35 zero.
json number(int index, const char* name, const char* stored) {
    return {{"1", 4005}, {"100", name}, {"101", index}, {"301", 5003}, {"302", stored}};
}
json node(int code, int index, const char* name, const char* children) {
    json n = {{"1", code}, {"100", name}, {"101", index}};
    if (*children)
        n["201"] = children;
    return n;
}
json withCode(json n, std::uint32_t key, json value) {
    n[std::to_string(key)] = std::move(value);
    return n;
}

// A function value whose body is the node at `body` (frame record: not a constructor, the body,
// no variables).
json functionValue(int index, int body) {
    return {{"1", 4005},
            {"100", "function"},
            {"101", index},
            {"301", 5008},
            {"302", json::array({false, body, json::array()})}};
}

struct Case {
    const char* what;
    std::vector<json> nodes; // resource 40 and its helpers
    const char* logged;      // a piece of the one log line
    std::string result;      // the saved text of "result" after a run
};

std::vector<Case> cases() {
    std::vector<Case> all;
    all.push_back({"a node of an unknown class code",
                   {node(4099, 40, "unknown", "")},
                   "class code 4099",
                   "unset"}); // the observer has no expression: "result" keeps its value
    all.push_back({"a child identifier that names no resource",
                   {node(4004, 40, "block", "60")},
                   "names no node",
                   "undefined"});
    all.push_back({"a child identifier that names a resource that is not a node",
                   {node(4004, 40, "block", "6")},
                   "names no node",
                   "undefined"});
    // Undefined where the depth limit stops it; every + on the way back counts it as 0, and
    // once the limit is reached nothing else runs until the outermost node returns.
    all.push_back({"a node that is its own child",
                   {withCode(node(4002, 40, "self + 1", "40,33"), 301, 0)},
                   "too deep",
                   "0"});
    all.push_back({"a block that is its own statement",
                   {node(4004, 40, "block", "40")},
                   "too deep",
                   "undefined"});
    all.push_back(
        {"a return outside a function", {node(4012, 40, "return 5", "34")}, "outside", "5"});
    all.push_back({"a division by zero",
                   {withCode(node(4002, 40, "5 / 0", "34,35"), 301, 3)},
                   "by zero",
                   "Infinity"});
    all.push_back({"a remainder of a division by zero",
                   {withCode(node(4002, 40, "5 % 0", "34,35"), 301, 4)},
                   "by zero",
                   "NaN"});
    // f() { return f() + 1 }: the call beyond the depth limit gives undefined (0 as a number),
    // every call above it adds its one.
    all.push_back(
        {"recursion without end",
         {node(4013, 40, "f()", "41"), functionValue(41, 42), node(4017, 42, "f body", "43"),
          node(4012, 43, "return f() + 1", "44"),
          withCode(node(4002, 44, "f() + 1", "45,33"), 301, 0), node(4013, 45, "f()", "41")},
         "deeper than",
         std::to_string(kVLSScriptCallDepthMax)});
    // g() { s = "x"; i = 0; while (i < 27) { s = s + s; i = i + 1 } return s }: 2^27 bytes
    // (128 MiB) asked for, cut at the longest text allowed.
    all.push_back({"a text doubled in a loop past 100 MB",
                   {node(4013, 40, "g()", "41"),
                    functionValue(41, 42),
                    node(4017, 42, "g body", "43,46,48,55"),
                    withCode(node(4007, 44, "s", ""), 402, "s"),
                    withCode(node(4007, 45, "i", ""), 402, "i"),
                    node(4003, 43, "s = x", "44,47"),
                    {{"1", 4005}, {"100", "x"}, {"101", 47}, {"301", 5004}, {"302", "x"}},
                    node(4003, 46, "i = 0", "45,35"),
                    node(4016, 48, "while", "49,51,53"),
                    withCode(node(4002, 49, "i < 27", "45,50"), 301, 10),
                    number(50, "27", "0:27"),
                    node(4003, 51, "s = s + s", "44,52"),
                    withCode(node(4002, 52, "s + s", "44,44"), 301, 0),
                    node(4003, 53, "i = i + 1", "45,54"),
                    withCode(node(4002, 54, "i + 1", "45,33"), 301, 0),
                    node(4012, 55, "return s", "44")},
                   "longest",
                   std::string(kVLSScriptStringMax, 'x')});
    return all;
}

class PlayScriptFaults : public ::testing::Test {
protected:
    // The fixture with the case's nodes added to the page, built.
    void build(const Case& c) {
        const std::string source = std::string(VORLEN_FIXTURES_DIR) + "/faults";
        fs::create_directories(scratch.file("src"));
        fs::copy_file(source + "/faults_RM.json", scratch.file("src/faults_RM.json"),
                      fs::copy_options::overwrite_existing);
        json page = json::parse(readBytes(source + "/faults_SYM_p1.json"));
        for (const json& n : c.nodes)
            page["root"]["406"].push_back(n);
        writeFile(scratch.file("src/faults_SYM_p1.json"), page.dump(1));
        const VltfBuild::Result built =
            VltfBuild::build(scratch.file("src"), scratch.file("faults"));
        for (const std::string& error : built.errors)
            ADD_FAILURE() << error;
    }
    // One run; the exit status, the notifications in order and the log lines after the mark
    // the player writes when it begins to start the project.
    int run(std::vector<std::string>& notices, std::vector<std::string>& logged) {
        const std::string command = "cd '" + scratch.path().string() + "' && " + VORLEN_PLAY_TOOL +
                                    " --data data --size 256x192 --seed 1 --until 1" +
                                    " --log log.txt --trace trace.jsonl faults 2>err.txt";
        const int raw = std::system(command.c_str());
        std::istringstream trace(readBytes(scratch.file("trace.jsonl")));
        std::string line;
        while (std::getline(trace, line)) {
            const json event = json::parse(line, nullptr, false);
            if (!event.is_discarded() && event["ev"] == "host" && event["method"] == "notify")
                notices.push_back(event["args"][0].get<std::string>());
        }
        std::istringstream log(readBytes(scratch.file("log.txt")));
        bool started = false;
        while (std::getline(log, line)) {
            if (started)
                logged.push_back(line);
            else
                started = line == "#################";
        }
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    }
    // The saved texts of "result" and "kept", and the database's integrity check.
    void saved(std::string& result, std::string& kept, std::string& integrity) {
        VLSDBManager db;
        ASSERT_TRUE(db.open(scratch.file("data/faults/faults_env.db")));
        auto one = [&](const std::string& sql, const VLSDBManager::Values& parameters) {
            EXPECT_TRUE(db.searchSQL(sql, parameters));
            const auto& row = db.getSearchedValues();
            return row.empty() || !row[0] ? std::string("(none)") : *row[0];
        };
        integrity = one("pragma integrity_check", {});
        result = one("select VALUE from gv where NAME = ?", {std::string("result")});
        kept = one("select VALUE from gv where NAME = ?", {std::string("kept")});
    }

    ScratchFolder scratch;
};

TEST_F(PlayScriptFaults, EachFaultLogsOnceGivesADefinedValueAndThePageGoesOn) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        fs::remove_all(scratch.file("data"));
        build(c);
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE("run " + std::to_string(round));
            std::vector<std::string> notices, logged;
            ASSERT_EQ(run(notices, logged), 0) << readBytes(scratch.file("err.txt"));
            EXPECT_EQ(notices, std::vector<std::string>{"still playing"}) << "the later action ran";
            ASSERT_EQ(logged.size(), 1u) << "one line: " << readBytes(scratch.file("log.txt"));
            EXPECT_NE(logged[0].find(c.logged), std::string::npos) << logged[0];
            std::string result, kept, integrity;
            saved(result, kept, integrity);
            EXPECT_EQ(integrity, "ok");
            EXPECT_EQ(result.size(), c.result.size());
            if (result.size() < 100)
                EXPECT_EQ(result, c.result);
            else
                EXPECT_TRUE(result == c.result) << "the long text as cut";
            EXPECT_EQ(kept, std::to_string(1 + round)) << "the saved count went on";
        }
    }
}

} // namespace
} // namespace vorlen::tools
