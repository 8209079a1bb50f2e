// A button that turns the page, run through the built vorlen-play on tests/fixtures/button:
// pages p1 (red), p2 (green) and p3 (blue) in that page order; p1 and p2 hold a button centred at
// model (200, 150), 100x100, whose touch-ended linker starts a group that notifies "<page>
// pressed" and moves to the next page with a 0.5 s cross-fade (type 3, prologue delay 0.8).

#include "engine/render/Image.h"
#include "tests/tools/ToolsTestSupport.h"
#include "tools/vltf/VltfBuild.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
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

constexpr int kFps = 60;

// The surface is half the model device (1024x768), so the page is drawn at scale 0.5. Surface
// pixels have their origin at the top left: the button's centre (200, 150) is the surface pixel
// (100, (768 - 150) / 2) = (100, 309). (100, 75) is where it would be without the y flip.
const char* const kEvents = "0.5 tap 100 75\n"   // misses the button
                            "1.0 tap 100 309\n"  // turns to p2
                            "1.2 tap 100 309\n"  // during the cross-fade: ignored
                            "1.57 tap 100 309\n" // began during the change: ignored to its end
                            "2.2 tap 100 309\n"; // on p2, once it has entered: turns to p3

// A snapshot at time T shows the frame that ran up to T.
struct Shot {
    const char* time;
    const char* file;
};
const Shot kShots[] = {{"0.9", "before.png"}, {"1.35", "during.png"}, {"2.0", "after.png"}};

std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// One run of the tool shared by the tests below.
class PlayButton : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_scratch = std::make_unique<ScratchFolder>();
        const ScratchFolder& s = *s_scratch;
        ASSERT_TRUE(
            VltfBuild::build(std::string(VORLEN_FIXTURES_DIR) + "/button", s.file("button")).ok());
        writeFile(s.file("events.txt"), kEvents);
        std::string command = "cd " + quoted(s.path().string()) + " && " + VORLEN_PLAY_TOOL +
                              " --data data --size 512x384 --seed 1 --events events.txt" +
                              " --log log.txt --trace trace.jsonl";
        for (const Shot& shot : kShots)
            command += std::string(" --snapshot ") + shot.time + "=" + shot.file;
        command += " button 2>err.txt";
        const int raw = std::system(command.c_str());
        s_status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        std::istringstream in(readBytes(s.file("trace.jsonl")));
        std::string line;
        while (std::getline(in, line))
            s_trace.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    static void TearDownTestSuite() {
        s_trace.clear();
        s_scratch.reset();
    }
    void SetUp() override {
        ASSERT_EQ(s_status, 0) << readBytes(s_scratch->file("err.txt"));
        for (const auto& line : s_trace)
            ASSERT_FALSE(line.is_discarded());
    }

    static engine::Image::Pixel pixel(const std::string& file, int x, int y) {
        const std::string path = s_scratch->file(file);
        const std::string bytes = readBytes(path);
        engine::Image image;
        EXPECT_TRUE(image.initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()),
                                            bytes.size(), engine::Image::Format::Png, path))
            << path;
        return image.pixelAt(x, y);
    }

    static inline std::unique_ptr<ScratchFolder> s_scratch;
    static inline int s_status = -1;
    static inline std::vector<nlohmann::json> s_trace;
};

// The page events and the notifications the host receives, as "<time> <what>".
std::vector<std::pair<double, std::string>> pageFlow(const std::vector<nlohmann::json>& trace) {
    std::vector<std::pair<double, std::string>> flow;
    for (const auto& line : trace) {
        const double t = line.value("t", -1.0);
        if (line["ev"] == "page")
            flow.emplace_back(t, line["phase"].get<std::string>() + " " +
                                     line["name"].get<std::string>());
        else if (line["ev"] == "host" && line["method"] == "notify")
            flow.emplace_back(t, "notify " + line["args"][0].get<std::string>());
    }
    return flow;
}

TEST_F(PlayButton, PagesChangeAtTheirFramesAndATapDuringTheChangeIsIgnored) {
    // Times in frames at 60 fps (the clock stands at n / 60 while frame n + 1 takes its input
    // and at (n + 1) / 60 while it steps its actions):
    //  - the tap's end at 1.05 is delivered after 63 frames and reaches the page in the input of
    //    frame 64, at 63 / 60: the linker fires, the group's time-0 members run inside its start
    //    (the notification, then the page move), and the page change is deferred to the next
    //    frame: p2 is committed and handed to the director in frame 65;
    //  - the cross-fade comes on stage in frame 65; its timer is first stepped in frame 66 and
    //    runs out 0.5 s (30 frames) later, in frame 96: p1 leaves the stage and touches are
    //    restored;
    //  - the prologue delay of 0.8 covers the 0.5 s transition, so p2's prologue waits for the
    //    transition and then 0.3 s more: a delay run in frame 96, first stepped in 97, done 18
    //    frames later, in frame 115;
    //  - the tap at 1.2 begins in frame 73 and ends in frame 76, inside the change (frames 64 to
    //    96): p2's button does not hear it; the tap at 1.57 begins in frame 96, before the
    //    transition runs out in that frame's actions, and ends in frame 99: its end alone does
    //    not press a button that did not see it begin;
    //  - the tap at 2.2 ends after 135 frames, so p2's button fires at 135 / 60 and the same
    //    frames follow: p3 committed in 137, p2 gone in 168, p3's prologue in 187.
    const std::vector<std::pair<int, std::string>> expected = {
        {63, "notify p1 pressed"},   {65, "willEnter p2"},        {96, "didExit p1"},
        {115, "notify p2 prologue"}, {135, "notify p2 pressed"},  {137, "willEnter p3"},
        {168, "didExit p2"},         {187, "notify p3 prologue"},
    };

    const auto flow = pageFlow(s_trace);
    // The start page comes first, its prologue at once, and the tap that missed the button
    // does nothing.
    ASSERT_GE(flow.size(), 2u);
    EXPECT_EQ(flow[0], (std::pair<double, std::string>{0.0, "willEnter p1"}));
    EXPECT_EQ(flow[1].second, "notify p1 prologue");
    EXPECT_LT(flow[1].first, 0.5);

    std::vector<std::string> whats, wanted;
    for (std::size_t i = 2; i < flow.size(); ++i)
        whats.push_back(flow[i].second);
    for (const auto& e : expected)
        wanted.push_back(e.second);
    ASSERT_EQ(whats, wanted);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& [time, what] = flow[i + 2];
        EXPECT_NEAR(time, static_cast<double>(expected[i].first) / kFps, 0.0005) << what;
    }
}

TEST_F(PlayButton, TheScreenCrossFadesFromRedToGreen) {
    const engine::Image::Pixel kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255};
    // 1.35 s is 81 frames: 15 of the cross-fade's 30 frames after its first step, halfway.
    const std::vector<std::pair<int, int>> points = {{0, 0}, {511, 383}, {256, 192}, {100, 309}};
    for (const auto& [x, y] : points) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_EQ(pixel("before.png", x, y), kRed);
        EXPECT_EQ(pixel("after.png", x, y), kGreen);
        const engine::Image::Pixel mid = pixel("during.png", x, y);
        EXPECT_NEAR(mid.r, 128, 3);
        EXPECT_NEAR(mid.g, 128, 3);
        EXPECT_EQ(mid.b, 0);
        EXPECT_EQ(mid.a, 255);
    }
}

} // namespace
} // namespace vorlen::tools
