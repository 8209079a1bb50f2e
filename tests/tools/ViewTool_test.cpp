// The built vorlen-view in a window on an X display (a private Xvfb), driven through XTest as a
// person would drive it, its window's pixels compared with vorlen-play's snapshots of the same
// page. Without Xvfb and without a display these tests skip, saying why.

#include "engine/render/Image.h"
#include "tests/tools/ToolsTestSupport.h"
#include "tests/tools/ViewTestSupport.h"
#include "tools/vltf/VltfBuild.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vorlen::tools {
namespace {

using test::readBytes;
using test::ScratchFolder;
using test::writeFile;

std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Under the address sanitizer, vorlen-view is checked for leaks everywhere but in the window
// tests: SDL loads the display's and the sound system's libraries at run time and unloads them
// before the leak check runs, so what they keep (libdbus, libX11's caches) can be neither
// freed nor named in a suppression. Everything below the window is checked through vorlen-play.
std::string noLeakCheck() {
    const char* options = std::getenv("ASAN_OPTIONS");
    if (!options)
        return "ASAN_OPTIONS=detect_leaks=0";
    return std::string("ASAN_OPTIONS=") + options + ":detect_leaks=0";
}

struct ToolResult {
    int status = -1;
    std::string err;
};

// Runs a tool inside the scratch folder with the environment's display settings replaced.
ToolResult runTool(const ScratchFolder& scratch, const std::string& tool,
                   const std::vector<std::string>& args, const std::string& display) {
    std::string command = "cd " + quoted(scratch.path().string()) +
                          " && env -u DISPLAY -u WAYLAND_DISPLAY " + display + " " +
                          (tool == VORLEN_VIEW_TOOL ? quoted(noLeakCheck()) : "") + " " + tool;
    for (const std::string& a : args)
        command += " " + quoted(a);
    command += " >/dev/null 2>" + quoted(scratch.file("err.txt"));
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw),
            readBytes(scratch.file("err.txt"))};
}

void build(const ScratchFolder& scratch, const std::string& fixture, const std::string& as) {
    ASSERT_TRUE(
        VltfBuild::build(std::string(VORLEN_FIXTURES_DIR) + "/" + fixture, scratch.file(as)).ok());
}

engine::Image loadPng(const std::string& path) {
    const std::string bytes = readBytes(path);
    engine::Image image;
    EXPECT_TRUE(image.initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()),
                                        bytes.size(), engine::Image::Format::Png, path))
        << path;
    return image;
}

// The count of pixels (of opaque pictures) that differ; every pixel when the sizes differ.
std::size_t differingPixels(const test::Capture& window, const engine::Image& snapshot) {
    if (window.width != snapshot.getWidth() || window.height != snapshot.getHeight())
        return std::max<std::size_t>(1, window.rgba.size() / 4);
    std::size_t differ = 0;
    const std::vector<std::uint8_t>& pixels = snapshot.getPixels();
    for (std::size_t i = 0; i < window.rgba.size(); i += 4) {
        if (window.rgba[i] != pixels[i] || window.rgba[i + 1] != pixels[i + 1] ||
            window.rgba[i + 2] != pixels[i + 2])
            ++differ;
    }
    return differ;
}

std::vector<nlohmann::json> traceLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(nlohmann::json::parse(line, nullptr, false));
    return lines;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// A test with an X display of its own and a scratch folder.
class ViewWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        if (!m_display.open(&reason))
            GTEST_SKIP() << "no X display for vorlen-view: " << reason;
    }

    // Starts vorlen-view on a project of the scratch folder, its error output in err.txt; the
    // audio goes to SDL's device that plays nowhere, so the mix is made as with a sound card.
    void startView(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {VORLEN_VIEW_TOOL};
        argv.insert(argv.end(), args.begin(), args.end());
        ASSERT_TRUE(m_view.start(argv,
                                 {m_display.environment(), "SDL_AUDIODRIVER=dummy", noLeakCheck()},
                                 m_scratch.file("out.txt"), m_scratch.file("err.txt")));
        m_window = m_display.findWindow("vorlen-view", 10.0);
        ASSERT_NE(m_window, 0u) << "no window; standard error: "
                                << readBytes(m_scratch.file("err.txt"));
    }
    // What became of the program, for failure messages.
    std::string state() {
        std::string text = m_display.describe(m_window);
        if (const std::optional<int> status = m_view.wait(0.0))
            text += "; vorlen-view ended with status " + std::to_string(*status);
        return text + "; its standard error: " + readBytes(m_scratch.file("err.txt"));
    }
    // Waits until the window shows the snapshot pixel for pixel.
    bool showsWithin(const engine::Image& snapshot, double seconds) {
        return test::waitFor(
            [&] { return differingPixels(m_display.capture(m_window), snapshot) == 0; }, seconds);
    }
    void saveWindow(const std::string& file) {
        const test::Capture c = m_display.capture(m_window);
        engine::Image::writePngFile(file, c.rgba.data(), c.width, c.height, 0);
    }

    test::XDisplay m_display;
    ScratchFolder m_scratch;
    test::Child m_view;
    ::Window m_window = 0;
};

// tests/fixtures/button at 512x384: p1 is red with a button whose touch turns to p2 (green) with
// a cross-fade; the button's centre is the surface pixel (100, 309).
TEST_F(ViewWindowTest, TheWindowShowsVorlenPlaysPicturesAndAClickTurnsThePage) {
    build(m_scratch, "button", "button");
    const std::string play = std::string(VORLEN_PLAY_TOOL) + " --data data --size 512x384 ";
    const std::string snapshots = "cd " + quoted(m_scratch.path().string()) + " && " + play +
                                  "--snapshot 0.5=p1.png --until 0.5 button >/dev/null && " + play +
                                  "--page p2 --snapshot 3=p2.png --until 3 button >/dev/null";
    ASSERT_EQ(std::system(snapshots.c_str()), 0);
    const engine::Image p1 = loadPng(m_scratch.file("p1.png"));
    const engine::Image p2 = loadPng(m_scratch.file("p2.png"));
    ASSERT_NE(p1.pixelAt(300, 40), p2.pixelAt(300, 40)) << "the two pages must differ";

    startView({"--data", m_scratch.file("data"), "--size", "512x384", "--trace",
               m_scratch.file("trace.jsonl"), m_scratch.file("button")});
    EXPECT_TRUE(showsWithin(p1, 5.0))
        << "the window does not show p1 as vorlen-play does; " << state();
    // A click beside the button changes nothing; a click on it turns the page.
    m_display.click(m_window, 300, 40);
    m_display.click(m_window, 100, 309);
    const bool turned = showsWithin(p2, 5.0);
    if (!turned)
        saveWindow(m_scratch.file("window.png"));
    EXPECT_TRUE(turned) << "the window does not show p2 as vorlen-play does";
    EXPECT_NE(m_display.title(m_window).find("p2"), std::string::npos) << m_display.title(m_window);

    m_display.key("Escape");
    const std::optional<int> status = m_view.wait(5.0);
    ASSERT_TRUE(status.has_value()) << "Escape did not close the window";
    EXPECT_EQ(*status, 0) << readBytes(m_scratch.file("err.txt"));
    const std::vector<nlohmann::json> trace = traceLines(readBytes(m_scratch.file("trace.jsonl")));
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front()["ev"], "start");
    EXPECT_EQ(trace.back()["ev"], "stop");
    EXPECT_EQ(trace.back()["reason"], "quit");
    std::size_t pressed = 0;
    for (const nlohmann::json& line : trace)
        pressed +=
            line["ev"] == "host" && line["method"] == "notify" && line["args"][0] == "p1 pressed";
    EXPECT_EQ(pressed, 1u);
}

// tests/fixtures/views: a page with a video, a text field, a web view and an advertisement,
// which the window shows as vorlen-play's snapshots do: labelled outlines at their frames.
TEST_F(ViewWindowTest, NativeViewsAreOutlinedAsInSnapshots) {
    build(m_scratch, "views", "views");
    const std::string snapshot = "cd " + quoted(m_scratch.path().string()) + " && " +
                                 VORLEN_PLAY_TOOL +
                                 " --data data --size 512x384 --snapshot 0.5=shown.png --until "
                                 "0.5 views >/dev/null 2>&1";
    ASSERT_EQ(std::system(snapshot.c_str()), 0);
    const engine::Image shown = loadPng(m_scratch.file("shown.png"));
    // The outlines are there to see: the page alone is one colour.
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < shown.getPixels().size(); i += 4)
        colours.insert(shown.getPixels()[i] << 16 | shown.getPixels()[i + 1] << 8 |
                       shown.getPixels()[i + 2]);
    ASSERT_GT(colours.size(), 4u);
    startView({"--data", m_scratch.file("data"), "--size", "512x384", m_scratch.file("views")});
    EXPECT_TRUE(showsWithin(shown, 5.0)) << state();
    m_display.key("Escape");
    const std::optional<int> status = m_view.wait(5.0);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
}

// tests/fixtures/play: the start page "red" and a page "blue", each one colour.
TEST_F(ViewWindowTest, WatchReloadsAChangedPageWithinASecondAndKeepsTheLastGoodOne) {
    build(m_scratch, "play", "play");
    const std::string play = std::string(VORLEN_PLAY_TOOL) + " --data data --size 64x48 ";
    const std::string snapshots = "cd " + quoted(m_scratch.path().string()) + " && " + play +
                                  "--snapshot 0.2=red.png --until 0.2 play >/dev/null && " + play +
                                  "--page blue --snapshot 0.2=blue.png --until 0.2 play >/dev/null";
    ASSERT_EQ(std::system(snapshots.c_str()), 0);
    const engine::Image red = loadPng(m_scratch.file("red.png"));
    const engine::Image blue = loadPng(m_scratch.file("blue.png"));

    const std::string page = m_scratch.file("play/play_SYM_red.vltf");
    startView({"--data", m_scratch.file("data"), "--size", "64x48", "--watch", "--log",
               m_scratch.file("log.txt"), "--trace", m_scratch.file("trace.jsonl"),
               m_scratch.file("play")});
    ASSERT_TRUE(showsWithin(red, 5.0)) << state();

    // The red page's file now holds the blue page.
    writeFile(page, readBytes(m_scratch.file("play/play_SYM_blue.vltf")));
    EXPECT_TRUE(showsWithin(blue, 1.0)) << "no reload within a second";
    ASSERT_TRUE(test::waitFor(
        [&] { return readBytes(m_scratch.file("log.txt")).find("reloaded") != std::string::npos; },
        1.0));
    std::string log = readBytes(m_scratch.file("log.txt"));
    EXPECT_EQ(count(log, "vorlen-view: changed: " + page + "\n"), 1u) << log;
    EXPECT_EQ(count(log, "vorlen-view: reloaded play on page red\n"), 1u) << log;

    // A page file that no longer reads keeps what was on screen, with the error in the title.
    writeFile(page, "nothing in brackets");
    const std::string error = page + ": the file holds no root dictionary";
    EXPECT_TRUE(test::waitFor(
        [&] { return m_display.title(m_window).find(error) != std::string::npos; }, 1.0))
        << m_display.title(m_window);
    EXPECT_EQ(differingPixels(m_display.capture(m_window), blue), 0u);
    log = readBytes(m_scratch.file("log.txt"));
    EXPECT_EQ(count(log, error), 1u) << log;
    EXPECT_EQ(count(log, "reloaded"), 1u) << log;

    // Closing the window quits.
    m_display.close(m_window);
    const std::optional<int> status = m_view.wait(5.0);
    ASSERT_TRUE(status.has_value()) << "closing did not end vorlen-view";
    EXPECT_EQ(*status, 0) << readBytes(m_scratch.file("err.txt"));
    const std::vector<nlohmann::json> trace = traceLines(readBytes(m_scratch.file("trace.jsonl")));
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back()["reason"], "quit");
    std::size_t starts = 0;
    for (const nlohmann::json& line : trace)
        starts += line["ev"] == "start";
    EXPECT_EQ(starts, 2u) << "one start line for the launch and one for the reload";
}

// The same bad projects give vorlen-view the same status and line as vorlen-play; these are
// found before the display is opened, except a project file that does not load.
TEST_F(ViewWindowTest, BadProjectsGiveTheLinesOfVorlenPlay) {
    build(m_scratch, "play", "play");
    writeFile(m_scratch.file("empty/readme.txt"), "no project here");
    build(m_scratch, "play", "two");
    writeFile(m_scratch.file("two/other_RM.vltf"), "[V1][O[D]]");
    writeFile(m_scratch.file("garbage/g_RM.vltf"), "nothing in brackets");
    const std::string data = "--data=" + m_scratch.file("data");
    const std::vector<std::vector<std::string>> cases = {
        {data, "missing"},
        {data, "empty"},
        {data, "two"},
        {data, "--id", "nobook", "play"},
        {data, "--page", "green", "play"},
        {data, "--project", "sub=nowhere", "play"},
        {data, "garbage"},
        {"--size", "0x10", "play"},
    };
    for (const std::vector<std::string>& args : cases) {
        SCOPED_TRACE(args[args.size() - 1] + " " + args[args.size() > 2 ? 1 : 0]);
        const ToolResult played =
            runTool(m_scratch, VORLEN_PLAY_TOOL, args, m_display.environment());
        const ToolResult viewed =
            runTool(m_scratch, VORLEN_VIEW_TOOL, args, m_display.environment());
        ASSERT_GE(played.status, 2);
        EXPECT_EQ(viewed.status, played.status);
        std::string want = played.err;
        ASSERT_EQ(want.rfind("vorlen-play: ", 0), 0u) << want;
        for (auto at = want.find("vorlen-play"); at != std::string::npos;
             at = want.find("vorlen-play", at))
            want.replace(at, 11, "vorlen-view");
        EXPECT_EQ(viewed.err, want);
    }
}

TEST(ViewTool, WithoutADisplayItExitsWithOneLine) {
    ScratchFolder scratch;
    build(scratch, "play", "play");
    const ToolResult r =
        runTool(scratch, VORLEN_VIEW_TOOL, {"--data", scratch.file("data"), "play"}, "");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "vorlen-view: no display: neither DISPLAY nor WAYLAND_DISPLAY is set\n");
    // Options of scripted runs are not vorlen-view's.
    const ToolResult events = runTool(scratch, VORLEN_VIEW_TOOL, {"--until", "1", "play"}, "");
    EXPECT_EQ(events.status, 2);
    EXPECT_EQ(events.err, "vorlen-view: unknown option --until (see vorlen-view --help)\n");
}

} // namespace
} // namespace vorlen::tools
