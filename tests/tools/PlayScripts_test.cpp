// A project with logic, run through the built vorlen-play on tests/fixtures/counter: page p1
// holds a button (model centre (200, 150), 100x100) whose tap runs a script function that adds 1
// to the saved global variable "count" (initially 0); 0.1 s later a linker whose condition is
// the expression count >= 3 notifies "count reached three", and one with count >= 5 moves to the
// page whose name a project-level expression gives ("p2"). The count is saved in the project's
// variables database and read back by the next run. A marker graphic's x position is bound to
// the count (scale 0.02, offset -200): taking the restored count must not write a float-rounded
// copy of it back (2 would come back as 1.99999996, and three taps later count >= 3 would fail).

#include "tests/tools/ToolsTestSupport.h"
#include "tools/vltf/VltfBuild.h"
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

using test::readBytes;
using test::ScratchFolder;
using test::writeFile;

class PlayScripts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            VltfBuild::build(std::string(VORLEN_FIXTURES_DIR) + "/counter", scratch.file("counter"))
                .ok());
    }
    // One run with the taps at the given times on the button (surface 512x384: the button's
    // centre is the surface pixel (100, 309)); the notifications and page entries, in order.
    std::vector<std::string> run(const std::vector<double>& taps, int* status) {
        std::string events;
        for (double t : taps)
            events += std::to_string(t) + " tap 100 309\n";
        writeFile(scratch.file("events.txt"), events);
        const std::string command = "cd '" + scratch.path().string() + "' && " + VORLEN_PLAY_TOOL +
                                    " --data data --size 512x384 --seed 1 --events events.txt" +
                                    " --log log.txt --trace trace.jsonl counter 2>err.txt";
        const int raw = std::system(command.c_str());
        *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        std::vector<std::string> flow;
        std::istringstream in(readBytes(scratch.file("trace.jsonl")));
        std::string line;
        while (std::getline(in, line)) {
            const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
            if (event.is_discarded())
                continue;
            if (event["ev"] == "page" && event["phase"] == "willEnter")
                flow.push_back("enter " + event["name"].get<std::string>());
            else if (event["ev"] == "host" && event["method"] == "notify")
                flow.push_back("notify " + event["args"][0].get<std::string>());
        }
        return flow;
    }
    // The saved text of a variable, and the database's integrity check.
    std::string saved(const std::string& name, std::string* integrity) {
        VLSDBManager db;
        EXPECT_TRUE(db.open(scratch.file("data/counter/counter_env.db")));
        EXPECT_TRUE(db.searchSQL("pragma integrity_check"));
        *integrity = db.getSearchedValues().empty() || !db.getSearchedValues()[0]
                         ? ""
                         : *db.getSearchedValues()[0];
        EXPECT_TRUE(db.searchSQL("select VALUE from gv where NAME = ?", {name}));
        const auto& row = db.getSearchedValues();
        return row.empty() || !row[0] ? "(none)" : *row[0];
    }
    ScratchFolder scratch;
};

TEST_F(PlayScripts, ACounterSurvivesTheRestartAndItsConditionsDecide) {
    int status = -1;
    const auto first = run({0.5, 1.0}, &status);
    ASSERT_EQ(status, 0) << readBytes(scratch.file("err.txt"));
    EXPECT_EQ(first, (std::vector<std::string>{"enter p1", "notify p1 prologue"}))
        << "two taps: the count is 2, below both conditions";
    std::string integrity;
    EXPECT_EQ(saved("count", &integrity), "2");
    EXPECT_EQ(integrity, "ok");

    const auto second = run({0.5, 1.0, 1.5}, &status);
    ASSERT_EQ(status, 0) << readBytes(scratch.file("err.txt"));
    EXPECT_EQ(second, (std::vector<std::string>{
                          "enter p1", "notify p1 prologue", "notify count reached three",
                          "notify count reached three", "notify count reached three", "enter p2",
                          "notify p2 prologue"}))
        << "read back as 2: taps three, four and five reach three, the fifth moves to p2";
    EXPECT_EQ(saved("count", &integrity), "5");
    EXPECT_EQ(integrity, "ok");
    EXPECT_EQ(readBytes(scratch.file("log.txt")).find("script:"), std::string::npos)
        << "no script problem was logged";
}

TEST_F(PlayScripts, ASavedNumberKeepsEveryDigitAcrossTheRestart) {
    int status = -1;
    run({}, &status);
    ASSERT_EQ(status, 0) << readBytes(scratch.file("err.txt"));
    {
        VLSDBManager db;
        ASSERT_TRUE(db.open(scratch.file("data/counter/counter_env.db")));
        ASSERT_TRUE(db.execSQL("update gv set VALUE = ? where NAME = ?", {"1234566", "count"}));
    }
    run({0.5}, &status);
    ASSERT_EQ(status, 0) << readBytes(scratch.file("err.txt"));
    std::string integrity;
    EXPECT_EQ(saved("count", &integrity), "1234567")
        << "six significant digits would save 1.23457e+06";
    run({0.5}, &status);
    EXPECT_EQ(saved("count", &integrity), "1234568");
    EXPECT_EQ(integrity, "ok");
}

} // namespace
} // namespace vorlen::tools
