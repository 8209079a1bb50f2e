// Imports through the built vorlen-play and its desktop host, on tests/fixtures/album (a tap on
// its camera button imports the host's image as a new row of the table "photos", whose file
// column "pic" stores it): the trace shows each request and the host's answer, and the answer
// decides whether a row is stored.

#include "engine/render/Image.h"
#include "tests/tools/ToolsTestSupport.h"
#include "tools/vltf/VltfBuild.h"
#include "vorlen/tables/VLSDBManager.h"
#include "vorlen/tables/VLSDBManagerDelegate.h"

#include <filesystem>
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
using test::writeFile;

std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class RowCounter : public VLSDBManagerDelegate {
public:
    void didFindItem(VLSDBManager*) override { ++rows; }
    int rows = 0;
};

class PlayImports : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            VltfBuild::build(std::string(VORLEN_FIXTURES_DIR) + "/album", scratch.file("album"))
                .ok());
        // Two taps on the camera button.
        writeFile(scratch.file("events.txt"), "0.5 tap 100 84\n1.5 tap 100 84\n");
        std::vector<std::uint8_t> pixels(8 * 8 * 4, 200);
        ASSERT_TRUE(engine::Image::writePngFile(scratch.file("photo.png"), pixels.data(), 8, 8, 0));
    }

    // Runs the album with that import image; the trace's lines.
    std::vector<nlohmann::json> play(const std::string& image) {
        const std::string command =
            std::string(VORLEN_PLAY_TOOL) + " --data " + quoted(scratch.file("data")) +
            " --size 512x384 --events " + quoted(scratch.file("events.txt")) + " --until 2.5" +
            " --import-image " + quoted(image) + " --trace " + quoted(scratch.file("trace.jsonl")) +
            " --log " + quoted(scratch.file("log.txt")) + " " + quoted(scratch.file("album")) +
            " >/dev/null 2>&1";
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << raw;
        std::vector<nlohmann::json> lines;
        std::istringstream in(readBytes(scratch.file("trace.jsonl")));
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    // The import requests and the answers, in order: "importCamera <file name>" and
    // "answer <message>".
    static std::vector<std::string> exchange(const std::vector<nlohmann::json>& trace) {
        std::vector<std::string> out;
        for (const auto& line : trace) {
            if (line["ev"] == "host" && line["method"] == "importCamera")
                out.push_back(
                    "importCamera " +
                    std::filesystem::path(line["args"][0].get<std::string>()).filename().string());
            else if (line["ev"] == "answer")
                out.push_back("answer " + line.value("message", std::string()));
        }
        return out;
    }
    int storedRows() {
        VLSDBManager db;
        EXPECT_TRUE(db.open(scratch.file("data/album/album.db")));
        RowCounter counter;
        EXPECT_TRUE(db.searchSQLWithDelegate("SELECT ROWID FROM photos", {}, &counter));
        return counter.rows;
    }
    int storedFiles() {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(scratch.file("data/album")))
            n += entry.path().filename().string().rfind("photos_", 0) == 0;
        return n;
    }

    ScratchFolder scratch;
};

TEST_F(PlayImports, APictureIsAnsweredWithSuccessAndStoredAsARow) {
    const auto trace = play(scratch.file("photo.png"));
    // A new row's file is written under row 0 with the import's number until the row has its
    // id.
    EXPECT_EQ(exchange(trace), (std::vector<std::string>{"importCamera photos_pic_DBF0.png.import1",
                                                         "answer photo taken",
                                                         "importCamera photos_pic_DBF0.png.import2",
                                                         "answer photo taken"}));
    EXPECT_EQ(storedRows(), 2);
    EXPECT_EQ(storedFiles(), 2);
}

TEST_F(PlayImports, AFileThatIsNoPictureIsAnsweredWithFailureAndStoresNothing) {
    writeFile(scratch.file("fake.png"), "\x89PNG\r\n\x1a\n and then nothing that decodes");
    const auto trace = play(scratch.file("fake.png"));
    EXPECT_EQ(exchange(trace), (std::vector<std::string>{"importCamera photos_pic_DBF0.png.import1",
                                                         "answer photo missed",
                                                         "importCamera photos_pic_DBF0.png.import2",
                                                         "answer photo missed"}));
    EXPECT_EQ(storedRows(), 0);
    EXPECT_EQ(storedFiles(), 0);
    EXPECT_NE(readBytes(scratch.file("log.txt")).find("fake.png"), std::string::npos);
}

} // namespace
} // namespace vorlen::tools
