// Bindings and shared saved variables as a project has them, through the built vorlen-play on
// tests/fixtures/bound. Page p1 holds two overlapping buttons, a before b in the touch-end
// listeners (each tap posts "a tapped" or "b tapped"); b's z order is bound to the global zb,
// which a function raises to 5 at 1 s, so a tap after that reaches b. Graphic c moves to x 600
// over 0.5 s and the global follow is bound to its x (the graphic drives the variable); a
// linker at 0.8 s posts "c followed" when follow > 500. The global best is saved in the
// database shared by all projects: the page adds 1 to it at 0 s, and a linker at 0.2 s posts
// "best is two" when best >= 2. The second run is another project of the same pages ("bound2"):
// it reads best from the first project's run. Hit tests of c on a group d at c's destination
// run at 0.1 s (c still on its way: the miss linker posts "c missed d") and at 0.9 s (a hit: of
// the two hit linkers only the one whose condition follow > 500 holds posts, "c hit d").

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

namespace fs = std::filesystem;
using test::readBytes;
using test::ScratchFolder;
using test::writeFile;

class PlayBindings : public ::testing::Test {
protected:
    // The fixture built as project `id` (its files renamed and its id replaced).
    void build(const std::string& id) {
        const std::string source = std::string(VORLEN_FIXTURES_DIR) + "/bound";
        const std::string src = scratch.file("src-" + id);
        fs::create_directories(src);
        for (const char* part : {"_RM.json", "_SYM_p1.json"}) {
            std::string text = readBytes(source + "/bound" + part);
            const std::string from = "\"102\": \"bound\"";
            if (const std::size_t at = text.find(from); at != std::string::npos)
                text.replace(at, from.size(), "\"102\": \"" + id + "\"");
            writeFile(src + "/" + id + part, text);
        }
        const VltfBuild::Result built = VltfBuild::build(src, scratch.file(id));
        for (const std::string& error : built.errors)
            ADD_FAILURE() << error;
    }
    // One run of project `id` with taps on the buttons' centre at 0.5 s and 1.5 s (surface
    // 512x384: the page's centre); the notifications in order.
    std::vector<std::string> run(const std::string& id, int* status) {
        writeFile(scratch.file("events.txt"), "0.5 tap 256 192\n1.5 tap 256 192\n");
        const std::string command = "cd '" + scratch.path().string() + "' && " + VORLEN_PLAY_TOOL +
                                    " --data data --size 512x384 --seed 1 --events events.txt" +
                                    " --log log.txt --trace trace.jsonl " + id + " 2>err.txt";
        const int raw = std::system(command.c_str());
        *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        std::vector<std::string> notices;
        std::istringstream in(readBytes(scratch.file("trace.jsonl")));
        std::string line;
        while (std::getline(in, line)) {
            const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
            if (!event.is_discarded() && event["ev"] == "host" && event["method"] == "notify")
                notices.push_back(event["args"][0].get<std::string>());
        }
        return notices;
    }
    // The value a database holds for the name in that table; "(none)" without one.
    std::string stored(const std::string& file, const std::string& table) {
        VLSDBManager db;
        if (!db.open(scratch.file("data/" + file)))
            return "(no database)";
        if (!db.searchSQL("select VALUE from " + table + " where NAME = ?", {std::string("best")}))
            return "(none)";
        const auto& row = db.getSearchedValues();
        return row.empty() || !row[0] ? "(none)" : *row[0];
    }

    ScratchFolder scratch;
};

TEST_F(PlayBindings, BoundZOrdersTakeTouchesBoundPositionsAreFollowedSharedValuesCross) {
    build("bound");
    build("bound2");
    int status = -1;
    const auto first = run("bound", &status);
    ASSERT_EQ(status, 0) << readBytes(scratch.file("err.txt"));
    EXPECT_EQ(first, (std::vector<std::string>{"c missed d", "a tapped", "c followed", "c hit d",
                                               "b tapped"}))
        << "b's z order raised at 1 s puts it above a for the second tap";
    EXPECT_EQ(stored("vorlen_share.db", "env"), "1");
    EXPECT_EQ(stored("bound/bound_env.db", "gv"), "(none)") << "a shared value is not private";

    const auto second = run("bound2", &status);
    ASSERT_EQ(status, 0) << readBytes(scratch.file("err.txt"));
    EXPECT_EQ(second, (std::vector<std::string>{"c missed d", "best is two", "a tapped",
                                                "c followed", "c hit d", "b tapped"}))
        << "the other project read 1 back and added its own";
    EXPECT_EQ(stored("vorlen_share.db", "env"), "2");
    EXPECT_EQ(readBytes(scratch.file("log.txt")).find("script:"), std::string::npos)
        << readBytes(scratch.file("log.txt"));
}

} // namespace
} // namespace vorlen::tools
