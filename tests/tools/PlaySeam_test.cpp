// Pages that meet during a transition tile without a seam: two pages of one colour, changed by
// a slide, a move-in, a split and a page turn, show nothing but that colour at every moment of
// the change. A scene moved by a fraction of a pixel left the column where the pages meet
// covered twice at partial coverage: (97,128,174) between (128,169,230) neighbours.

#include "engine/render/Image.h"
#include "tests/tools/ToolsTestSupport.h"
#include "tools/vltf/VltfBuild.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace vorlen::tools {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::ScratchFolder;
using test::writeFile;

TEST(PlaySeam, PagesOfOneColourStayThatColourThroughTheChange) {
    const std::string source = std::string(VORLEN_FIXTURES_DIR) + "/seam";
    // Slide in from the right, move in from the left, split into columns, page curl forwards.
    for (const int type : {23, 13, 25, 17}) {
        SCOPED_TRACE("transition " + std::to_string(type));
        ScratchFolder scratch;
        fs::create_directories(scratch.file("src"));
        for (const char* name : {"seam_RM.json", "seam_SYM_two.json"})
            fs::copy_file(source + "/" + name, scratch.file(std::string("src/") + name));
        std::string page = readBytes(source + "/seam_SYM_one.json");
        const std::string from = "\"503\": 23";
        page.replace(page.find(from), from.size(), "\"503\": " + std::to_string(type));
        writeFile(scratch.file("src/seam_SYM_one.json"), page);
        ASSERT_TRUE(VltfBuild::build(scratch.file("src"), scratch.file("seam")).ok());

        // The change starts on the first frame and lasts 1 s; pictures at uneven moments.
        const double times[] = {0.21, 0.43, 0.5, 0.66, 0.87};
        std::string command = "cd '" + scratch.path().string() + "' && " + VORLEN_PLAY_TOOL +
                              " --size 1024x768 --data data --until 1.2";
        for (std::size_t i = 0; i < std::size(times); ++i)
            command +=
                " --snapshot " + std::to_string(times[i]) + "=s" + std::to_string(i) + ".png";
        command += " seam >trace.txt 2>log.txt";
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << readBytes(scratch.file("log.txt"));
        ASSERT_NE(readBytes(scratch.file("trace.txt")).find("\"willEnter\",\"name\":\"two\""),
                  std::string::npos);

        for (std::size_t i = 0; i < std::size(times); ++i) {
            const std::string file = scratch.file("s" + std::to_string(i) + ".png");
            const std::string bytes = readBytes(file);
            engine::Image image;
            ASSERT_TRUE(
                image.initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()),
                                        bytes.size(), engine::Image::Format::Png, file));
            int off = 0;
            std::string first;
            for (int y = 0; y < 768; ++y) {
                for (int x = 0; x < 1024; ++x) {
                    const engine::Image::Pixel p = image.pixelAt(x, y);
                    // Strips cut by a coverage mask may round a level either way.
                    if (std::abs(p.r - 128) > 2 || std::abs(p.g - 169) > 2 ||
                        std::abs(p.b - 230) > 2) {
                        if (off++ == 0)
                            first = std::to_string(x) + "," + std::to_string(y) + ": (" +
                                    std::to_string(p.r) + "," + std::to_string(p.g) + "," +
                                    std::to_string(p.b) + ")";
                    }
                }
            }
            EXPECT_EQ(off, 0) << "at " << times[i] << " s, first " << first;
        }
    }
}

} // namespace
} // namespace vorlen::tools
