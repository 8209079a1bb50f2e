// vorlen-play on the external-view fixture (tests/fixtures/views): the host calls of the views in
// the trace, touches sent back by UI code, and the outlines the snapshots draw where
// the views are.

#include "engine/render/Image.h"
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

std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

engine::Image::Pixel pixel(const std::string& file, int x, int y) {
    const std::string bytes = readBytes(file);
    engine::Image image;
    EXPECT_TRUE(image.initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()),
                                        bytes.size(), engine::Image::Format::Png, file))
        << file;
    return image.pixelAt(x, y);
}

std::string rgb(const engine::Image::Pixel& p) {
    return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
}

class PlayViews : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = new ScratchFolder;
        ASSERT_TRUE(
            VltfBuild::build(std::string(VORLEN_FIXTURES_DIR) + "/views", scratch_->file("views"))
                .ok());
        // Codes follow the views' order on the page: 1 the movie, 2 the name field, 3 the web
        // view, 4 the advertisement.
        test::writeFile(scratch_->file("events.txt"), "0.5 snapshot shown.png\n"
                                                      "0.6 ui-touch began 1\n"
                                                      "0.7 ui-touch ended 1\n"
                                                      "0.8 ui-touch began 3\n"
                                                      "0.9 ui-touch began 77\n"
                                                      "1.0 edit-done 2 Bea\n"
                                                      "1.8 snapshot faded.png\n"
                                                      "2.0 tap 950 693\n"
                                                      "2.5 snapshot gone.png\n");
        std::string command = "cd " + quoted(scratch_->path().string()) + " && " VORLEN_PLAY_TOOL;
        for (const std::string& arg :
             {scratch_->file("views"), std::string("--events"), scratch_->file("events.txt"),
              std::string("--data"), scratch_->file("data"), std::string("--trace"),
              scratch_->file("trace.jsonl"), std::string("--log"), scratch_->file("log.txt")})
            command += " " + quoted(arg);
        command += " 2>" + quoted(scratch_->file("err.txt"));
        const int raw = std::system(command.c_str());
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        std::istringstream in(readBytes(scratch_->file("trace.jsonl")));
        std::string line;
        while (std::getline(in, line))
            trace_.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    static void TearDownTestSuite() {
        delete scratch_;
        trace_.clear();
    }
    // The host calls of that method, each as its argument array.
    static std::vector<std::string> hostCalls(const std::string& method) {
        std::vector<std::string> out;
        for (const auto& line : trace_)
            if (line["ev"] == "host" && line["method"] == method)
                out.push_back(line["args"].dump());
        return out;
    }
    static ScratchFolder* scratch_;
    static int status_;
    static std::vector<nlohmann::json> trace_;
};

ScratchFolder* PlayViews::scratch_ = nullptr;
int PlayViews::status_ = -1;
std::vector<nlohmann::json> PlayViews::trace_;

TEST_F(PlayViews, TheTraceHoldsEachViewsHostCallsAndTheAnswersToTouches) {
    ASSERT_EQ(status_, 0) << readBytes(scratch_->file("err.txt"));
    EXPECT_EQ(hostCalls("SetupVideoPlayer"), std::vector<std::string>{"[1,false,100,400,400,300]"});
    EXPECT_EQ(hostCalls("SetupTextEdit"),
              std::vector<std::string>{"[2,\"Ann\",true,100,100,300,40]"});
    EXPECT_EQ(hostCalls("setupAdView"),
              std::vector<std::string>{"[4,\"unit-1\",2,false,0,700,1024,68]"});
    // The movie's two linkers answered its touches; the web view's touch and the unknown code
    // started nothing.
    EXPECT_EQ(hostCalls("notify"),
              (std::vector<std::string>{"[\"movie touched\"]", "[\"movie released\"]",
                                        "[\"p2 prologue\"]"}));
    // The page move took every view off the screen.
    EXPECT_EQ(hostCalls("RemoveView"), (std::vector<std::string>{"[1]", "[2]", "[3]", "[4]"}));
}

TEST_F(PlayViews, SnapshotsOutlineEachShownViewAtItsFrame) {
    ASSERT_EQ(status_, 0);
    const std::string shown = scratch_->file("shown.png");
    // Left edges of the movie (x 100, from 68 to 368 from the top), the web view (x 600, 468 to
    // 668), the text field (x 100, 628 to 668); the top edge of the advertisement (y 0).
    EXPECT_EQ(rgb(pixel(shown, 100, 200)), "230,0,230");
    EXPECT_EQ(rgb(pixel(shown, 600, 560)), "0,120,255");
    EXPECT_EQ(rgb(pixel(shown, 100, 650)), "0,170,0");
    EXPECT_EQ(rgb(pixel(shown, 500, 0)), "255,140,0");
    // Inside a frame the page shows through.
    EXPECT_EQ(rgb(pixel(shown, 300, 300)), "255,255,255");
    // The web view faded out and is hidden: no outline.
    const std::string faded = scratch_->file("faded.png");
    EXPECT_EQ(rgb(pixel(faded, 600, 560)), "255,255,255");
    EXPECT_EQ(rgb(pixel(faded, 100, 200)), "230,0,230");
    // On the next page no view is left.
    const std::string gone = scratch_->file("gone.png");
    EXPECT_EQ(rgb(pixel(gone, 100, 200)), "0,0,0");
    EXPECT_EQ(rgb(pixel(gone, 500, 0)), "0,0,0");
}

} // namespace
} // namespace vorlen::tools
