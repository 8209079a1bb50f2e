// Touch and gyroscope variables as a project reads them, through the built vorlen-play on
// tests/fixtures/sensors: the project names its global variables touchX, touchY (touch
// dispatch writes the page point of every touch) and gyroZ (the page layer writes the
// accelerometer's z; the page's gravity follows the accelerometer, so it is read). A full-page
// pad's tap starts four linkers 0.1 s later whose expressions read them: touchX > 512 notifies
// "touch right", touchX < 512 "touch left", touchY > 384 "touch high", gyroZ > 0.5 "tilted".

#include "tests/tools/ToolsTestSupport.h"
#include "tools/vltf/VltfBuild.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace vorlen::tools {
namespace {

using test::readBytes;
using test::ScratchFolder;
using test::writeFile;

TEST(PlaySensors, LinkerExpressionsReadTheTouchAndGyroscopeVariables) {
    ScratchFolder scratch;
    ASSERT_TRUE(
        VltfBuild::build(std::string(VORLEN_FIXTURES_DIR) + "/sensors", scratch.file("sensors"))
            .ok());
    // Surface 512x384 shows the 1024x768 page at half size; page points count from the bottom.
    writeFile(scratch.file("events.txt"), "0.5 tap 400 50\n"  // page (800, 668)
                                          "1.0 tap 100 300\n" // page (200, 168)
                                          "1.5 accel 0 0 0.9\n"
                                          "1.6 tap 100 300\n");
    const std::string command = "cd '" + scratch.path().string() + "' && " + VORLEN_PLAY_TOOL +
                                " --data data --size 512x384 --seed 1 --events events.txt" +
                                " --log log.txt --trace trace.jsonl sensors 2>err.txt";
    ASSERT_EQ(std::system(command.c_str()), 0) << readBytes(scratch.file("err.txt"));
    std::vector<std::string> heard;
    std::istringstream in(readBytes(scratch.file("trace.jsonl")));
    std::string line;
    while (std::getline(in, line)) {
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (!event.is_discarded() && event["ev"] == "host" && event["method"] == "notify")
            heard.push_back(event["t"].dump() + " " + event["args"][0].get<std::string>());
    }
    EXPECT_EQ(heard,
              (std::vector<std::string>{"0.683 touch right", "0.683 touch high", "1.183 touch left",
                                        "1.783 touch left", "1.783 tilted"}))
        << "the second tap comes before any accelerometer sample: gyroZ is null, not > 0.5";
    EXPECT_EQ(readBytes(scratch.file("log.txt")).find("script:"), std::string::npos);
}

} // namespace
} // namespace vorlen::tools
