// vorlen-view on the example book (built into the build folder), driven by its keys: a swipe
// back to the cover, background and foreground, quitting; what the player did is read from the
// trace. Without Xvfb and without a display these tests skip, saying why.

#include "tests/tools/ToolsTestSupport.h"
#include "tests/tools/ViewTestSupport.h"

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

// As in the window tests: SDL's run-time loaded libraries keep what no suppression can name.
std::string noLeakCheck() {
    const char* options = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (options ? std::string(options) + ":" : "") +
           "detect_leaks=0";
}

std::vector<nlohmann::json> traceLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(nlohmann::json::parse(line, nullptr, false));
    return lines;
}

TEST(ViewBook, KeysSwipeBackToTheCoverAndSendTheBookToTheBackgroundAndBack) {
    test::XDisplay display;
    std::string reason;
    if (!display.open(&reason))
        GTEST_SKIP() << "no X display for vorlen-view: " << reason;
    ScratchFolder scratch;
    test::Child view;
    ASSERT_TRUE(view.start({VORLEN_VIEW_TOOL, "--data", scratch.file("data"), "--size", "512x384",
                            "--page", "meadow", "--trace", scratch.file("trace.jsonl"),
                            std::string(VORLEN_BINARY_DIR) + "/examples/book"},
                           {display.environment(), "SDL_AUDIODRIVER=dummy", noLeakCheck()},
                           scratch.file("out.txt"), scratch.file("err.txt")));
    const ::Window window = display.findWindow("vorlen-view", 10.0);
    ASSERT_NE(window, 0u) << readBytes(scratch.file("err.txt"));
    auto titled = [&](const std::string& what) {
        return test::waitFor([&] { return display.title(window).find(what) != std::string::npos; },
                             5.0);
    };
    ASSERT_TRUE(titled("book - meadow")) << display.title(window);

    // The meadow goes back to the cover on a swipe to the right.
    display.moveTo(window, 10, 10);
    display.key("Right");
    EXPECT_TRUE(titled("book - cover")) << display.title(window);
    // Once the cover is shown its music plays; then to the background and back.
    EXPECT_TRUE(test::waitFor(
        [&] {
            return readBytes(scratch.file("trace.jsonl")).find("\"op\":\"playMusic\"") !=
                   std::string::npos;
        },
        5.0));
    display.key("b");
    EXPECT_TRUE(titled("(background)")) << display.title(window);
    display.key("f");
    EXPECT_TRUE(test::waitFor(
        [&] { return display.title(window).find("(background)") == std::string::npos; }, 5.0));
    display.key("Escape");
    const std::optional<int> status = view.wait(5.0);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0) << readBytes(scratch.file("err.txt"));

    // In the trace: the cover entered, its music, paused and resumed, and the quit.
    std::vector<std::string> flow;
    for (const nlohmann::json& line : traceLines(readBytes(scratch.file("trace.jsonl")))) {
        if (line["ev"] == "page" && line["phase"] == "willEnter")
            flow.push_back("enter " + line["name"].get<std::string>());
        else if (line["ev"] == "audio" &&
                 (line["op"] == "playMusic" || line["op"] == "pauseMusic" ||
                  line["op"] == "resumeMusic"))
            flow.push_back(line["op"].get<std::string>());
        else if (line["ev"] == "stop")
            flow.push_back("stop " + line["reason"].get<std::string>());
    }
    EXPECT_EQ(flow, (std::vector<std::string>{"enter meadow", "enter cover", "playMusic",
                                              "pauseMusic", "resumeMusic", "stop quit"}));
}

} // namespace
} // namespace vorlen::tools
