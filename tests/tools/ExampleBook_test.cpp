// The bundled example book, played through vorlen-play with its own tour: the pages it turns to,
// the notifications the host hears, the stop, and pixels of its snapshots. Keeps the example
// from rotting as the player changes.

#include "engine/render/Image.h"
#include "tests/tools/ToolsTestSupport.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sndfile.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace vorlen::tools {
namespace {

using test::readBytes;
using test::ScratchFolder;

const std::string kBook = std::string(VORLEN_BINARY_DIR) + "/examples/book";

std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct Tour {
    int status = -1;
    std::string err;
    std::vector<nlohmann::json> trace;
};

// Plays the converted book with its tour inside the scratch folder, where the snapshots land.
Tour playTour(const ScratchFolder& scratch) {
    std::string command = "cd " + quoted(scratch.path().string()) + " && " VORLEN_PLAY_TOOL;
    for (const std::string& arg :
         {kBook, std::string("--events"), kBook + "/tour.txt", std::string("--seed"),
          std::string("7"), std::string("--data"), scratch.file("data"), std::string("--trace"),
          scratch.file("trace.jsonl"), std::string("--log"), scratch.file("log.txt"),
          std::string("--audio"), scratch.file("tour.wav")})
        command += " " + quoted(arg);
    command += " 2>" + quoted(scratch.file("err.txt"));
    const int raw = std::system(command.c_str());
    Tour tour;
    tour.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    tour.err = readBytes(scratch.file("err.txt"));
    std::istringstream in(readBytes(scratch.file("trace.jsonl")));
    std::string line;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << line;
        tour.trace.push_back(std::move(j));
    }
    return tour;
}

class ExampleBook : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = new ScratchFolder;
        tour_ = new Tour(playTour(*scratch_));
    }
    static void TearDownTestSuite() {
        delete tour_;
        delete scratch_;
    }
    static ScratchFolder* scratch_;
    static Tour* tour_;
};

ScratchFolder* ExampleBook::scratch_ = nullptr;
Tour* ExampleBook::tour_ = nullptr;

TEST_F(ExampleBook, TourTurnsEveryPageByButtonAndSwipeAndStopsAtTheQuit) {
    ASSERT_EQ(tour_->status, 0) << tour_->err;
    const auto& trace = tour_->trace;
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace.front(),
              nlohmann::json::parse(R"({"t":0.0,"ev":"start","project":"book","page":"cover"})"));
    EXPECT_EQ(trace.back(), nlohmann::json::parse(R"({"t":56.5,"ev":"stop","reason":"quit"})"));

    // Page changes before the quit: the green button, the swipe back, the green button again,
    // the orange button, the violet button, the host's messages that lead to the counter, to
    // the physics page, to the drawing page, to the theatre, to the lists, to the stickers
    // and to the physics page again.
    std::vector<std::string> pages;
    for (const auto& line : trace) {
        if (line["ev"] == "page" && line["t"].get<double>() < 56.5)
            pages.push_back(line["phase"].get<std::string>() + " " +
                            line["name"].get<std::string>());
    }
    const std::vector<std::string> expected = {
        "willEnter cover",  "willEnter meadow",   "didExit cover",   "willEnter cover",
        "didExit meadow",   "willEnter meadow",   "didExit cover",   "willEnter sunset",
        "didExit meadow",   "willEnter cover",    "didExit sunset",  "willEnter counter",
        "didExit cover",    "willEnter physics",  "didExit counter", "willEnter drawing",
        "didExit physics",  "willEnter theatre",  "didExit drawing", "willEnter lists",
        "didExit theatre",  "willEnter stickers", "didExit lists",   "willEnter physics",
        "didExit stickers",
    };
    EXPECT_EQ(pages, expected);
}

// The tour's mix: the theme from the cover on, the ding of the green button over it, silence
// while the application is in the background.
TEST_F(ExampleBook, TheMixHoldsTheMusicTheDingAndTheSilenceOfTheBackground) {
    ASSERT_EQ(tour_->status, 0) << tour_->err;
    SF_INFO info{};
    SNDFILE* file = sf_open(scratch_->file("tour.wav").c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<float> mix(static_cast<std::size_t>(info.frames) * 2);
    ASSERT_EQ(sf_readf_float(file, mix.data(), info.frames), info.frames);
    sf_close(file);
    ASSERT_EQ(info.channels, 2);
    const double rate = info.samplerate;
    // The run's 56.5 simulated seconds, to the frame.
    EXPECT_NEAR(static_cast<double>(info.frames), 56.5 * rate, rate / 60.0);

    auto rmsBetween = [&](double from, double to) {
        double sum = 0.0;
        std::size_t count = 0;
        for (auto i = static_cast<std::size_t>(from * rate) * 2;
             i < static_cast<std::size_t>(to * rate) * 2 && i < mix.size(); ++i, ++count)
            sum += static_cast<double>(mix[i]) * mix[i];
        return count == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(count));
    };
    // Both tones peak at 8000 of 32768: an RMS of 0.173 each, 0.244 together.
    const double tone = 8000.0 / 32768.0 / std::sqrt(2.0);
    auto audioAt = [&](const char* op) {
        for (const auto& line : tour_->trace)
            if (line["ev"] == "audio" && line["op"] == op)
                return line["t"].get<double>();
        return -1.0;
    };
    const double ding = audioAt("playEffect");
    const double paused = audioAt("pauseMusic");
    const double resumed = audioAt("resumeMusic");
    ASSERT_GT(ding, 1.5);
    ASSERT_GT(resumed, paused + 0.2);
    EXPECT_EQ(rmsBetween(0.0, 0.03), 0.0);
    EXPECT_NEAR(rmsBetween(0.5, 1.5), tone, 0.01);
    EXPECT_NEAR(rmsBetween(ding + 0.1, ding + 0.3), tone * std::sqrt(2.0), 0.02);
    EXPECT_EQ(rmsBetween(paused + 0.05, resumed - 0.05), 0.0);
    EXPECT_GT(rmsBetween(resumed + 0.1, resumed + 0.5), tone * 0.8);
}

TEST_F(ExampleBook, HostHearsEachNotificationOnceEachTimeItIsPosted) {
    ASSERT_EQ(tour_->status, 0) << tour_->err;
    std::map<std::string, int> notified;
    for (const auto& line : tour_->trace) {
        if (line["ev"] == "host" && line["method"] == "notify") {
            ASSERT_EQ(line["args"].size(), 1u) << line;
            ++notified[line["args"][0].get<std::string>()];
        }
    }
    // Every showing of a page runs its prologue again; every button press posts once; the
    // counter's three taps stay below five, so it does not post "counter reached five".
    const std::map<std::string, int> expected = {
        {"cover shown", 3},     {"cover turned", 2},     {"meadow shown", 2},
        {"meadow turned", 1},   {"sunset shown", 1},     {"sunset turned", 1},
        {"tour-check", 1},      {"tour to counter", 1},  {"counter shown", 1},
        {"tour to physics", 2}, {"physics shown", 2},    {"tour to drawing", 1},
        {"drawing shown", 1},   {"tour to theatre", 1},  {"theatre shown", 1},
        {"film paused", 1},     {"tour to lists", 1},    {"lists shown", 1},
        {"shelf 9 tapped", 1},  {"tour to stickers", 1}, {"stickers shown", 1},
        {"sticker made", 2},
    };
    EXPECT_EQ(notified, expected);
}

engine::Image::Pixel pixel(const std::string& file, int x, int y) {
    const std::string bytes = readBytes(file);
    engine::Image image;
    EXPECT_TRUE(image.initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()),
                                        bytes.size(), engine::Image::Format::Png, file))
        << file;
    return image.pixelAt(x, y);
}

bool near(const engine::Image::Pixel& a, const engine::Image::Pixel& b) {
    const auto close = [](int p, int q) { return std::abs(p - q) <= 3; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

TEST_F(ExampleBook, SnapshotsShowPicturesAtTheirPlacesAndTheSheetFramesAsked) {
    ASSERT_EQ(tour_->status, 0) << tour_->err;
    struct Case {
        const char* file;
        int x, y; // surface pixels, origin top left
        engine::Image::Pixel colour;
        const char* what;
    };
    const Case cases[] = {
        // The sun's disc stays on its centre while the prologue turns it.
        {"cover.png", 820, 158, {255, 230, 80, 255}, "sun centre"},
        {"cover.png", 820, 678, {60, 160, 90, 255}, "green button face"},
        {"cover.png", 980, 20, {43, 92, 201, 255}, "sky, top right: no picture over it"},
        // Frames 1 and 3 of the star sheet, not its first frame.
        {"meadow.png", 200, 618, {255, 90, 90, 255}, "red flower, sheet frame 1"},
        {"meadow.png", 420, 658, {190, 120, 255, 255}, "violet flower, sheet frame 3"},
        {"meadow.png", 820, 678, {230, 120, 40, 255}, "orange button face"},
        // The physics page: the crates have fallen from where they started onto the floor,
        // the sun has left its place above the tilted shelf.
        {"physics.png", 780, 148, {65, 114, 211, 255}, "orange crate's start: sky"},
        {"physics.png", 300, 148, {65, 114, 211, 255}, "sun's start: sky"},
        {"physics.png", 520, 735, {60, 160, 90, 255}, "green crate face on the floor"},
        // The drawing page: the first line was cleared, the black wave runs through the
        // midpoints of its touch samples, the red pen drew a wide stroke and a dot.
        {"drawing.png", 340, 160, {250, 245, 230, 255}, "cleared line: the board's colour"},
        {"drawing.png", 305, 370, {0, 0, 0, 255}, "black wave"},
        {"drawing.png", 510, 400, {220, 40, 40, 255}, "middle of the red stroke"},
        {"drawing.png", 510, 392, {220, 40, 40, 255}, "8 above the red stroke's centre"},
        {"drawing.png", 820, 520, {220, 40, 40, 255}, "red dot"},
        {"drawing.png", 600, 120, {250, 245, 230, 255}, "empty board"},
        // The theatre: the film (272,330 480x270) and the name field (272,150 480x56) drawn as
        // outlines at their frames.
        {"theatre.png", 272, 300, {230, 0, 230, 255}, "left edge of the film's outline"},
        {"theatre.png", 600, 169, {230, 0, 230, 255}, "top edge of the film's outline"},
        {"theatre.png", 272, 590, {0, 170, 0, 255}, "left edge of the name field's outline"},
        // The lists page: row 1 (yellow) at the top of the shelf, after the flick row 9 (yellow)
        // second from the top, after the list item scroll row 9 starting at the shelf's middle.
        {"lists.png", 457, 221, {255, 230, 80, 255}, "row 1's label at the top"},
        {"lists.png", 300, 250, {40, 70, 130, 255}, "page beside the shelf"},
        {"lists-flicked.png", 457, 311, {255, 230, 80, 255}, "row 9's label, second row"},
        {"lists-nine.png", 457, 356, {255, 230, 80, 255}, "row 9's label above the middle"},
        // The sticker album: the frame (720,348 from the top, 240 x 240) shows its own cloud
        // until a capture of the sun becomes row 1, then the sun, scaled 1.5; the cloud again
        // once the row is deleted.
        {"stickers-empty.png", 720, 400, {247, 249, 248, 255}, "the frame's own cloud"},
        {"stickers.png", 720, 348, {255, 230, 80, 255}, "the captured sun's middle"},
        {"stickers.png", 720, 250, {255, 200, 40, 255}, "a ray of the captured sun, scaled"},
        {"stickers-deleted.png", 720, 348, {90, 140, 110, 255}, "no sun once the row is gone"},
        {"stickers-deleted.png", 720, 400, {247, 249, 248, 255}, "the cloud again"},
        // The physics page again: the finger lifted the green crate to where it stopped; then
        // it dragged the shelf, which stayed where the finger left it.
        {"physics-drag.png", 450, 262, {60, 160, 90, 255}, "green crate at the finger"},
        {"physics-end.png", 770, 455, {120, 80, 170, 255}, "shelf where the finger left it"},
        {"physics-end.png", 250, 468, {119, 166, 234, 255}, "shelf's first place: sky"},
    };
    for (const Case& c : cases) {
        const engine::Image::Pixel got = pixel(scratch_->file(c.file), c.x, c.y);
        EXPECT_TRUE(near(got, c.colour))
            << c.file << " " << c.what << " at " << c.x << "," << c.y << ": got " << int(got.r)
            << "," << int(got.g) << "," << int(got.b) << "," << int(got.a);
    }
}

TEST_F(ExampleBook, ThePrologueMovedAndThinnedTheCloudAndTheLabelIsDrawn) {
    ASSERT_EQ(tour_->status, 0) << tour_->err;
    const std::string start = scratch_->file("cover-start.png");
    const std::string settled = scratch_->file("cover.png");
    // The cloud starts around x = 180 and drifts 300 to the right, fading to 90 of 255: where
    // it began only sky is left, and where it ends it is paler than the sky but less white than
    // it was at the start.
    const engine::Image::Pixel sky = pixel(settled, 40, 168);
    const engine::Image::Pixel began = pixel(start, 196, 168);
    const engine::Image::Pixel left = pixel(settled, 180, 168);
    const engine::Image::Pixel arrived = pixel(settled, 480, 168);
    EXPECT_TRUE(near(left, sky)) << int(left.r) << " vs sky " << int(sky.r);
    EXPECT_GT(arrived.r, sky.r + 30);
    EXPECT_LT(arrived.r, began.r - 30);

    // The title label: white glyphs inside its box, none outside it.
    const std::string bytes = readBytes(settled);
    engine::Image image;
    ASSERT_TRUE(image.initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()),
                                        bytes.size(), engine::Image::Format::Png, settled));
    int white = 0;
    for (int y = 298; y < 438; ++y) {
        for (int x = 62; x < 962; ++x) {
            const engine::Image::Pixel p = image.pixelAt(x, y);
            white += p.r > 240 && p.g > 240 && p.b > 240;
        }
    }
    EXPECT_GT(white, 2000);
}

// The golden run: the whole trace (the scratch folder's path written as "$SCRATCH", the book's
// as "$BOOK") and one digest per snapshot of its decoded pixels, as committed in
// tests/fixtures/golden/. Every build
// (Debug with sanitizers, the default build, Release) must give exactly these: the player's
// output may not depend on the optimisation level. When the example or the player changes what
// a run shows on purpose, VORLEN_WRITE_GOLDEN=1 writes the new files; review their diff.
const std::string kGoldenTrace = std::string(VORLEN_FIXTURES_DIR) + "/golden/book-tour.jsonl";
const std::string kGoldenPixels = std::string(VORLEN_FIXTURES_DIR) + "/golden/book-tour-pixels.txt";

// FNV-1a over width, height and the RGBA bytes of the decoded picture.
std::uint64_t pixelDigest(const std::string& file) {
    const std::string bytes = readBytes(file);
    engine::Image image;
    if (!image.initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                 engine::Image::Format::Png, file))
        return 0;
    std::uint64_t h = 0xcbf29ce484222325ULL;
    const auto mix = [&h](std::uint8_t byte) {
        h ^= byte;
        h *= 0x100000001b3ULL;
    };
    for (int v : {image.getWidth(), image.getHeight()})
        for (int shift = 0; shift < 32; shift += 8)
            mix(static_cast<std::uint8_t>(v >> shift));
    for (std::uint8_t byte : image.getPixels())
        mix(byte);
    return h;
}

TEST_F(ExampleBook, TheTourGivesTheGoldenTraceAndPicturesInEveryBuild) {
    ASSERT_EQ(tour_->status, 0) << tour_->err;
    std::string trace = readBytes(scratch_->file("trace.jsonl"));
    const std::string root = scratch_->path().string();
    for (std::size_t at = trace.find(root); at != std::string::npos; at = trace.find(root, at))
        trace.replace(at, root.size(), "$SCRATCH");
    // The book's own files (its sounds) are named by where the build put the book.
    for (std::size_t at = trace.find(kBook); at != std::string::npos; at = trace.find(kBook, at))
        trace.replace(at, kBook.size(), "$BOOK");
    std::string pixels;
    for (const auto& line : tour_->trace) {
        if (line["ev"] != "snapshot")
            continue;
        const std::string file = line["file"].get<std::string>();
        char digest[17];
        std::snprintf(digest, sizeof digest, "%016llx",
                      static_cast<unsigned long long>(pixelDigest(scratch_->file(file))));
        pixels += file + " " + digest + "\n";
    }
    if (std::getenv("VORLEN_WRITE_GOLDEN")) {
        std::ofstream(kGoldenTrace, std::ios::binary) << trace;
        std::ofstream(kGoldenPixels, std::ios::binary) << pixels;
        GTEST_SKIP() << "golden files written";
    }
    EXPECT_EQ(trace, readBytes(kGoldenTrace))
        << "the tour's trace changed; if on purpose, rerun with VORLEN_WRITE_GOLDEN=1";
    EXPECT_EQ(pixels, readBytes(kGoldenPixels))
        << "the tour's pictures changed; if on purpose, rerun with VORLEN_WRITE_GOLDEN=1";
}

} // namespace
} // namespace vorlen::tools
