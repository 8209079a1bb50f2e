// The first-book tutorial: every file it shows is the file in docs/first-book/, and that book
// builds, checks clean and plays as the tutorial says.

#include "engine/render/Image.h"
#include "tests/tools/ToolsTestSupport.h"
#include "tools/vltf/VltfBuild.h"
#include "tools/vltf/VltfCheck.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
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

const std::string kDocs = VORLEN_DOCS_DIR;
const std::string kBook = kDocs + "/first-book";

// The fenced blocks of the tutorial, each with the line before its fence.
struct Snippet {
    std::string label;
    std::string language;
    std::string text;
};

std::vector<Snippet> snippets(const std::string& markdown) {
    std::vector<Snippet> result;
    std::istringstream in(markdown);
    std::string line, previous;
    while (std::getline(in, line)) {
        if (line.rfind("```", 0) == 0 && line.size() > 3) {
            Snippet s{previous, line.substr(3), {}};
            while (std::getline(in, line) && line != "```")
                s.text += line + "\n";
            result.push_back(std::move(s));
        }
        previous = line;
    }
    return result;
}

TEST(FirstBook, EverySnippetIsTheFileItNames) {
    const std::vector<Snippet> blocks = snippets(readBytes(kDocs + "/first-book.md"));
    std::map<std::string, int> shown;
    for (const Snippet& s : blocks) {
        if (s.language != "json" && s.language != "text")
            continue;
        SCOPED_TRACE(s.label);
        // "`first-book/NAME`:" names the file of the block that follows.
        ASSERT_EQ(s.label.rfind("`first-book/", 0), 0u) << "a snippet without its file";
        const std::string name = s.label.substr(12, s.label.find('`', 1) - 12);
        EXPECT_EQ(s.text, readBytes(kBook + "/" + name));
        ++shown[name];
    }
    // Every source of the book is shown, once.
    for (const auto& entry : fs::directory_iterator(kBook)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".json" || name == "events.txt") {
            EXPECT_EQ(shown[name], 1) << name;
        }
    }
    EXPECT_EQ(shown.size(), 4u);
}

engine::Image::Pixel pixel(const std::string& file, int x, int y) {
    const std::string bytes = readBytes(file);
    engine::Image image;
    EXPECT_TRUE(image.initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()),
                                        bytes.size(), engine::Image::Format::Png, file))
        << file;
    return image.pixelAt(x, y);
}

bool near(const engine::Image::Pixel& p, int r, int g, int b) {
    return std::abs(p.r - r) <= 3 && std::abs(p.g - g) <= 3 && std::abs(p.b - b) <= 3;
}

std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

TEST(FirstBook, BuildsChecksCleanAndPlaysAsTheTutorialSays) {
    ScratchFolder scratch;
    const std::string book = scratch.file("mybook");
    const VltfBuild::Result built = VltfBuild::build(kBook, book);
    ASSERT_TRUE(built.ok()) << built.errors.front();
    EXPECT_EQ(built.converted, 3u);

    const VltfCheck::Report report = VltfCheck::run(book);
    EXPECT_TRUE(report.findings.empty()) << report.findings.front();
    EXPECT_EQ(VltfCheck::summary(report), "checked 3 files, 18 resources: ok");

    const std::string command = "cd " + quoted(scratch.path().string()) + " && " +
                                VORLEN_PLAY_TOOL + " --size 480x320 --data data --events " +
                                quoted(kBook + "/events.txt") + " mybook >trace.txt 2>log.txt";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << readBytes(scratch.file("log.txt"));

    // Pages and notifications in the order the tutorial tells them.
    std::vector<std::string> story;
    std::istringstream trace(readBytes(scratch.file("trace.txt")));
    std::string line;
    while (std::getline(trace, line)) {
        const nlohmann::json j = nlohmann::json::parse(line);
        if (j["ev"] == "page")
            story.push_back(j["phase"].get<std::string>() + " " + j["name"].get<std::string>());
        else if (j["ev"] == "host" && j["method"] == "notify")
            story.push_back("notify " + j["args"][0].get<std::string>());
        else if (j["ev"] == "stop")
            story.push_back("stop " + j["reason"].get<std::string>());
    }
    EXPECT_EQ(story, (std::vector<std::string>{"willEnter one", "notify one turned",
                                               "willEnter two", "didExit one", "willEnter one",
                                               "didExit two", "didExit one", "stop quit"}));

    // Page one's cream, the ball red at the start and faded at the end of its roll (its centre
    // moved from 80 by 240 to 320; y 160 from the bottom is 160 from the top), the green button
    // at 400,280 from the top left, then page two's blue.
    const std::string start = scratch.file("one-start.png");
    EXPECT_TRUE(near(pixel(start, 10, 10), 250, 240, 220));
    const engine::Image::Pixel ballStart = pixel(start, 132, 160);
    EXPECT_GT(ballStart.r, 200);
    EXPECT_LT(ballStart.g, 90);
    EXPECT_TRUE(near(pixel(start, 400, 280), 40, 160, 60));
    const engine::Image::Pixel faded = pixel(scratch.file("one.png"), 320, 160);
    EXPECT_GT(faded.g, 150); // 80 of 255 red over cream
    EXPECT_LT(faded.g, 220);
    EXPECT_TRUE(near(pixel(scratch.file("one.png"), 80, 160), 250, 240, 220));
    // Halfway through the slide: page one on the left, page two on the right.
    const std::string slide = scratch.file("one-to-two.png");
    EXPECT_TRUE(near(pixel(slide, 10, 300), 250, 240, 220));
    EXPECT_TRUE(near(pixel(slide, 470, 300), 200, 230, 250));
    EXPECT_TRUE(near(pixel(scratch.file("two.png"), 10, 10), 200, 230, 250));
    EXPECT_TRUE(near(pixel(scratch.file("back.png"), 10, 10), 250, 240, 220));
}

} // namespace
} // namespace vorlen::tools
