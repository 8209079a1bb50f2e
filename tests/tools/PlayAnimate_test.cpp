// vorlen-play on the "animate" fixture: snapshots before and after its prologue show the red
// square moved, the green square faded out and the blue bar turned.

#include "engine/render/Image.h"
#include "tests/tools/ToolsTestSupport.h"
#include "tools/vltf/VltfBuild.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace vorlen::tools {
namespace {

using test::readBytes;
using test::ScratchFolder;
using Pixel = engine::Image::Pixel;

// Wraps the argument in single quotes so the shell takes it literally. A quote inside closes the
// string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs vorlen-play inside the scratch folder; its exit status and standard error.
int runTool(const ScratchFolder& scratch, const std::vector<std::string>& args, std::string* err) {
    // The cd comes first so that relative names in the arguments, such as start.png and animate,
    // resolve inside the scratch folder.
    std::string command = "cd " + quoted(scratch.path().string()) + " && " + VORLEN_PLAY_TOOL;
    for (const std::string& a : args)
        command += " " + quoted(a);
    command += " >/dev/null 2>" + quoted(scratch.file("err.txt"));
    const int raw = std::system(command.c_str());
    *err = readBytes(scratch.file("err.txt"));
    // A signal death maps to 128 plus its number, as shells report it (signal 11 gives 139), so it
    // can't pass for the 0 the test expects.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

// A width x height PNG of one opaque colour.
void writePicture(const std::string& path, int width, int height, Pixel colour) {
    // Four bytes a pixel with no row padding: a 20 x 20 picture takes 1600 bytes.
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, colour.a});
    std::string error;
    ASSERT_TRUE(engine::Image::writePngFile(path, pixels.data(), width, height, 0, {}, &error))
        << error;
}

// The pixel at (x, y) counted from the bottom left of a 200 x 150 snapshot.
Pixel pixel(const std::string& file, int x, int y) {
    const std::string bytes = readBytes(file);
    engine::Image image;
    EXPECT_TRUE(image.initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()),
                                        bytes.size(), engine::Image::Format::Png, file))
        << file;
    // pixelAt counts rows from the top, so y is flipped: 30 from the bottom is row 119. The 149 is
    // the snapshot height less one and must change along with --size.
    return image.pixelAt(x, 149 - y);
}

constexpr Pixel kWhite{255, 255, 255, 255};
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};

TEST(PlayAnimate, SnapshotsShowTheGraphicsWhereThePrologueLeftThem) {
    ScratchFolder scratch;
    const std::string project = scratch.file("animate");
    ASSERT_TRUE(VltfBuild::build(std::string(VORLEN_FIXTURES_DIR) + "/animate", project).ok());
    // The pictures go into the built project folder, so the build has to come before them.
    writePicture(project + "/red_ipad.png", 20, 20, kRed);
    writePicture(project + "/green_ipad.png", 20, 20, kGreen);
    writePicture(project + "/blue_ipad.png", 40, 20, kBlue);
    std::string err;
    ASSERT_EQ(runTool(scratch,
                      {"--data", scratch.file("data"), "--size", "200x150", "--snapshot",
                       "0.02=start.png", "--snapshot", "3=end.png", "--until", "3.5", "animate"},
                      &err),
              0)
        << err;
    struct Check {
        const char* what;
        int x, y;
        Pixel atStart;
        Pixel atEnd;
    };
    // Each graphic has a point that changes colour between the snapshots. The blue points lie 16
    // pixels from (150, 100), one along each axis. That is between the 40 x 20 bar's half height
    // (10) and half length (20), so a quarter turn uncovers one and covers the other.
    const Check checks[] = {
        {"red square's first place", 30, 30, kRed, kWhite},
        {"red square's last place", 130, 30, kWhite, kRed},
        {"green square", 30, 90, kGreen, kWhite},
        {"blue bar's long side", 166, 100, kBlue, kWhite},
        {"blue bar's turned end", 150, 116, kWhite, kBlue},
    };
    for (const Check& c : checks) {
        EXPECT_EQ(pixel(scratch.file("start.png"), c.x, c.y), c.atStart) << c.what;
        EXPECT_EQ(pixel(scratch.file("end.png"), c.x, c.y), c.atEnd) << c.what;
    }
}

} // namespace
} // namespace vorlen::tools
