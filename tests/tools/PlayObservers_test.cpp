// Range actions and convert observers as a project has them, through the built vorlen-play on
// tests/fixtures/observers. Page p1's prologue sets the global score to 3.7, 7 (at 0.2 s), 12
// (0.4 s) and 2.9 (0.6 s). A range action on score with thresholds 0, 5 and 10 posts "range
// one", "range two" and "range zero" as the score enters those ranges (3.7 stays in the first
// range, which is current at the start: nothing). A convert observer writes score's whole part
// into whole, and one with conversion 1 and format %Y-%m-%d writes the date of stamp (set to
// 86400 s at 0.6 s) into day. Linkers at 0.8 s post "whole is two" when whole == 2 and "day
// two" when day == "1970-01-02".

#include "tests/tools/ToolsTestSupport.h"
#include "tools/vltf/VltfBuild.h"

#include <cstdlib>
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

TEST(PlayObservers, RangesTriggerOnEnteringAndConvertersWriteWholeNumbersAndDates) {
    ScratchFolder scratch;
    ASSERT_TRUE(
        VltfBuild::build(std::string(VORLEN_FIXTURES_DIR) + "/observers", scratch.file("observers"))
            .ok());
    // The date is local time: the run's time zone is fixed.
    const std::string command = "cd '" + scratch.path().string() + "' && TZ=UTC " +
                                VORLEN_PLAY_TOOL +
                                " --data data --size 256x192 --until 1.2 --log log.txt"
                                " --trace trace.jsonl observers 2>err.txt";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << readBytes(scratch.file("err.txt"));
    std::vector<std::string> notices;
    std::istringstream in(readBytes(scratch.file("trace.jsonl")));
    std::string line;
    while (std::getline(in, line)) {
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (!event.is_discarded() && event["ev"] == "host" && event["method"] == "notify")
            notices.push_back(event["args"][0].get<std::string>());
    }
    EXPECT_EQ(notices, (std::vector<std::string>{"range one", "range two", "range zero",
                                                 "whole is two", "day two"}));
    EXPECT_EQ(readBytes(scratch.file("log.txt")).find("script:"), std::string::npos);
}

} // namespace
} // namespace vorlen::tools
