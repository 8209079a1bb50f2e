/*
 * Checks the player on two levels. The first tests call the schedule and project lookup in
 * process: event text is parsed, turned into a plan of frame-stamped events, and compared with
 * frame numbers worked out by hand. The later tests build fixture projects into a scratch folder,
 * start the player there as a separate process through the shell, and judge it by exit status,
 * captured output, JSON trace, log, pictures and sound. A fixture has to be built before the run
 * that plays it, and the captured output files are reused by the next run, so results are read
 * into strings straight away.
 */
#include "engine/render/Image.h"
#include "tests/tools/ToolsTestSupport.h"
#include "tools/play/PlayRun.h"
#include "tools/vltf/VltfBuild.h"
#include "tools/vltf/VltfCheck.h"

#include <algorithm>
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
using Kind = PlayEvent::Kind;
using engine::TouchPhase;

// --- The schedule --------------------------------------------------------------------------

TEST(PlayRun, EventsAreDeliveredBeforeTheFirstFrameNotEarlierThanThem) {
    // Each row is time in seconds, frames per second, expected frame. The product is rounded up:
    // 0.001 s at 60 is 0.06 and gives frame 1, and 0.0167 s is 1.002 and gives 2. A huge time is
    // held at a fixed ceiling rather than overflowing the integer.
    const std::vector<std::tuple<double, int, long long>> cases = {
        {0.0, 60, 0},
        {0.5, 60, 30},
        {1.0, 60, 60},
        {0.001, 60, 1},
        {0.0167, 60, 2},
        {1.0 / 3.0, 3, 1},
        {0.1, 10, 1},
        {2.05, 20, 41},
        {1e300, 60, 9000000000000000LL},
        // Times whose product with the rate is a whisker off a whole frame in binary.
        {1.1, 50, 55},
        {0.7, 10, 7},
        {2.3, 100, 230},
        {0.3, 30, 9},
        {1.1, 1000, 1100},
    };
    // Rounding up alone would fail the last rows: 1.1 * 50 comes out slightly above 55 in binary
    // and would become 56. The conversion has to forgive such an error and yet still round 1.002
    // up.
    for (const auto& [seconds, fps, frame] : cases)
        EXPECT_EQ(PlayRun::frameFor(seconds, fps), frame) << seconds << " s at " << fps;
}

// Parses event text in memory, with "ev" standing in as the file name for messages. A parse
// failure marks the test failed but does not stop it, because gtest's ASSERT macros cannot be used
// in a function that returns a value; callers therefore check the plan's size before indexing it.
std::vector<PlayEvent> events(const std::string& text) {
    std::istringstream in(text);
    std::vector<PlayEvent> result;
    std::string error;
    EXPECT_TRUE(EventScript::parse(in, "ev", &result, &error)) << error;
    return result;
}

// One tap line becomes two touch events, so two lines of text give a plan of three. The plan is
// ordered by frame, not by the line an event came from.
TEST(PlayRun, ATapIsTouchOneDownAndUpATwentiethOfASecondLater) {
    const auto plan = PlayRun::schedule(events("1.0 tap 100 200\n1.02 notify m\n"), 60);
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_EQ(plan[0].frame, 60);
    EXPECT_EQ(plan[0].event.phase, TouchPhase::Began);
    ASSERT_EQ(plan[0].event.fingers.size(), 1u);
    EXPECT_EQ(plan[0].event.fingers[0].id, 1);
    EXPECT_EQ(plan[0].event.fingers[0].x, 100.0f);
    // The later line of the file comes before the tap's end.
    EXPECT_EQ(plan[1].event.kind, Kind::Notify);
    // 1.02 s * 60 is 61.2, rounded up to 62.
    EXPECT_EQ(plan[1].frame, 62);
    EXPECT_EQ(plan[2].event.kind, Kind::Touch);
    EXPECT_EQ(plan[2].event.phase, TouchPhase::Ended);
    // The tap ends at 1.05 s, and 1.05 * 60 is 63, one frame after the notification.
    EXPECT_EQ(plan[2].frame, 63);
    EXPECT_EQ(plan[2].event.fingers[0].y, 200.0f);
}

// At 40 frames per second a swipe of 0.1 s spans 4 frames, so the plan holds one begin, four moves
// and one end.
TEST(PlayRun, ASwipeMovesEveryFrameAndEndsAtTheFarPoint) {
    const auto plan = PlayRun::schedule(events("1.0 swipe 100 200 400 100 0.1\n"), 40);
    // Begins at frame 40, moves at frames 41 to 44 (a quarter of the way each), ends at 44.
    ASSERT_EQ(plan.size(), 6u);
    EXPECT_EQ(plan[0].frame, 40);
    EXPECT_EQ(plan[0].event.phase, TouchPhase::Began);
    EXPECT_EQ(plan[0].event.fingers[0].x, 100.0f);
    // Step k lies k/4 of the way along: x grows by 300 / 4 = 75 and y falls by 100 / 4 = 25 a
    // frame. For k = 2 that is (250, 150) at frame 42.
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(plan[k].frame, 40 + k);
        EXPECT_EQ(plan[k].event.phase, TouchPhase::Moved);
        EXPECT_NEAR(plan[k].event.fingers[0].x, 100.0f + 75.0f * k, 1e-3);
        EXPECT_NEAR(plan[k].event.fingers[0].y, 200.0f - 25.0f * k, 1e-3);
    }
    // The end shares frame 44 with the last move, so the order within the plan is what keeps the
    // move ahead of the end.
    EXPECT_EQ(plan[5].frame, 44);
    EXPECT_EQ(plan[5].event.phase, TouchPhase::Ended);
    EXPECT_EQ(plan[5].event.fingers[0].x, 400.0f);
    EXPECT_EQ(plan[5].event.fingers[0].y, 100.0f);

    // A swipe without duration still moves once to the far point before it ends.
    const auto instant = PlayRun::schedule(events("0.5 swipe 1 2 3 4 0\n"), 60);
    // All three events fall on frame 30 (0.5 s * 60); a step count of zero must neither drop the
    // move nor divide by zero.
    ASSERT_EQ(instant.size(), 3u);
    EXPECT_EQ(instant[1].event.phase, TouchPhase::Moved);
    EXPECT_EQ(instant[1].frame, 30);
    EXPECT_EQ(instant[1].event.fingers[0].x, 3.0f);
    EXPECT_EQ(instant[2].event.phase, TouchPhase::Ended);
    EXPECT_EQ(instant[2].frame, 30);
}

// The folder is filled step by step, and the lookup is repeated as it goes from no project file,
// to exactly one, to two.
TEST(PlayRun, TheProjectIdIsTheOnlyProjectFileOfTheFolder) {
    ScratchFolder scratch;
    std::string id, error;
    EXPECT_FALSE(PlayRun::findProjectId(scratch.path().string(), &id, &error));
    EXPECT_EQ(error,
              scratch.path().string() + ": no project file (ID_RM.vltf) in the project directory");
    // This and the next two entries must not count as projects: a page file, a name with nothing
    // before the suffix, and a directory whose name merely looks right. Had one of them counted,
    // the lookup below would report several files instead of "zed".
    writeFile(scratch.file("book_SYM_p1.vltf"), "x");
    writeFile(scratch.file("_RM.vltf"), "x");
    std::filesystem::create_directories(scratch.file("dir_RM.vltf"));
    writeFile(scratch.file("zed_RM.vltf"), "x");
    ASSERT_TRUE(PlayRun::findProjectId(scratch.path().string(), &id, &error)) << error;
    EXPECT_EQ(id, "zed");
    writeFile(scratch.file("book_RM.vltf"), "x");
    EXPECT_FALSE(PlayRun::findProjectId(scratch.path().string(), &id, &error));
    // The names are listed in alphabetical order although zed was created first, so the message
    // does not depend on the order in which the file system returns entries.
    EXPECT_EQ(error,
              scratch.path().string() +
                  ": several project files (book_RM.vltf, zed_RM.vltf); choose one with --id");
}

// --- The built program on fixtures -------------------------------------------------------------

struct ToolResult {
    // Stays -1 until a run has finished, a value no exit status can take.
    int status = -1;
    std::string out;
    std::string err;
};

// Wraps an argument in single quotes for the shell. A quote inside closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'. Spaces and other special characters
// then reach the tool unchanged.
std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs vorlen-play inside the scratch folder (relative snapshot paths land there).
ToolResult runTool(const ScratchFolder& scratch, const std::vector<std::string>& args) {
    // The change of folder happens in the child shell, so the test process keeps its own working
    // directory.
    std::string command = "cd " + quoted(scratch.path().string()) + " && " + VORLEN_PLAY_TOOL;
    for (const std::string& a : args)
        command += " " + quoted(a);
    command += " >" + quoted(scratch.file("out.txt")) + " 2>" + quoted(scratch.file("err.txt"));
    const int raw = std::system(command.c_str());
    ToolResult r;
    // A normal exit gives its own status; a death by signal gives 128 plus the signal number, such
    // as 139 for signal 11. Shells report a killed child in the same way, so the number is the
    // same whether the shell or the tool received the signal.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    r.out = readBytes(scratch.file("out.txt"));
    r.err = readBytes(scratch.file("err.txt"));
    return r;
}

// The fixture project built into the scratch folder as "play".
void buildFixture(const ScratchFolder& scratch, const std::string& name = "play") {
    // The name sets the output folder and not the project id: a copy built as "two" still holds
    // play_RM.vltf. A failed ASSERT here returns from this helper alone, so the calling test
    // carries on with its failure recorded.
    const auto result =
        VltfBuild::build(std::string(VORLEN_FIXTURES_DIR) + "/play", scratch.file(name));
    ASSERT_TRUE(result.ok());
}

// Turns trace text, one JSON object per line, into values in the order they were written.
std::vector<nlohmann::json> traceLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // With exceptions switched off, a malformed line comes back as a discarded value. It then
        // fails the checks below with its text shown, instead of ending the test by a throw.
        auto j = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << line;
        EXPECT_TRUE(j.contains("t") && j.contains("ev")) << line;
        lines.push_back(std::move(j));
    }
    return lines;
}

// Status 2 stands for bad options, events files or audio paths, and status 3 for a project or page
// that cannot be found or loaded.
TEST(PlayTool, BadInputIsOneLineOnStandardErrorAndNoTrace) {
    ScratchFolder scratch;
    buildFixture(scratch);
    writeFile(scratch.file("empty/readme.txt"), "no project here");
    buildFixture(scratch, "two");
    // A second project file beside play_RM.vltf makes this folder ambiguous; the last run of the
    // test settles it with --id.
    writeFile(scratch.file("two/other_RM.vltf"), "[V1][O[D]]");
    writeFile(scratch.file("garbage/g_RM.vltf"), "nothing in brackets");
    writeFile(scratch.file("bad-events.txt"), "0.5 tap 1 2\n0.7 jump\n");
    writeFile(scratch.file("sources/mine_RM.json"), "{\"root\": {}}");
    // A plain file used as a parent folder makes creating "blocker/a.wav" fail, while the
    // directory below makes opening "folder.wav" for writing fail. The two give different
    // messages.
    writeFile(scratch.file("blocker"), "a file where a folder should be");
    std::filesystem::create_directories(scratch.file("folder.wav"));
    // The joined spelling of the option. Other tests pass --data and its value as separate
    // arguments, so both forms are covered.
    const std::string data = "--data=" + scratch.file("data");

    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // The tool runs inside the scratch folder, so its messages carry these short relative names.
    // Each expected text is a beginning only, which lets a row leave out a tail such as the
    // system's reason for the audio failure.
    const std::vector<Case> cases = {
        {{"--frobnicate", "play"}, 2, "vorlen-play: unknown option --frobnicate"},
        {{"--size", "0x10", "play"}, 2, "vorlen-play: bad --size \"0x10\""},
        {{"--size", "800", "play"}, 2, "vorlen-play: bad --size \"800\""},
        {{data, "--events", "none.txt", "play"},
         2,
         "vorlen-play: none.txt: cannot open the events file"},
        {{data, "--events", "bad-events.txt", "play"},
         2,
         "vorlen-play: bad-events.txt:2: unknown event \"jump\""},
        {{data, "--audio", "blocker/a.wav", "play"},
         2,
         "vorlen-play: blocker: cannot create the folder: Not a directory"},
        {{data, "--audio", "folder.wav", "play"},
         2,
         "vorlen-play: folder.wav: cannot write the audio: "},
        {{data, "missing"}, 3, "vorlen-play: missing: no such project directory"},
        {{data, "empty"}, 3, "vorlen-play: empty: no project file (ID_RM.vltf)"},
        {{data, "sources"},
         3,
         "vorlen-play: sources: no project file (ID_RM.vltf) in the project directory; it holds "
         "the JSON form (mine_RM.json): build it first with \"vorlen-vltf build sources OUT\" "
         "and use OUT"},
        {{data, "two"},
         3,
         "vorlen-play: two: several project files (other_RM.vltf, play_RM.vltf); choose one "
         "with --id"},
        {{data, "--id", "nobook", "play"},
         3,
         "vorlen-play: play/nobook_RM.vltf: no such project file"},
        {{data, "--page", "green", "play"},
         3,
         "vorlen-play: play/play_SYM_green.vltf: no such page file"},
        {{data, "garbage"}, 3, "vorlen-play: garbage/g_RM.vltf: the file holds no root dictionary"},
        {{data, "--project", "sub=nowhere", "play"},
         3,
         "vorlen-play: nowhere: no such project directory (--project sub)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const ToolResult r = runTool(scratch, c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err.substr(0, c.message.size()), c.message) << r.err;
        // Needed before the next check: on an empty string size() - 1 wraps round to npos, which
        // is also what find returns when there is no newline, so silence would pass as one line.
        ASSERT_FALSE(r.err.empty());
        // The first newline must be the last character, which means exactly one complete line.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // A project that fails to load leaves its trace file empty, not a start without a stop.
    writeFile(scratch.file("t.jsonl"), "an old trace\n");
    // The trace file already holds old text, so finding it empty proves that the failed run
    // cleared it.
    const ToolResult failed = runTool(scratch, {data, "--trace", "t.jsonl", "garbage"});
    EXPECT_EQ(failed.status, 3);
    EXPECT_EQ(readBytes(scratch.file("t.jsonl")), "");

    // With the several projects told apart by --id, the same folder plays.
    const ToolResult chosen = runTool(scratch, {data, "--id", "play", "--until", "0.1", "two"});
    EXPECT_EQ(chosen.status, 0) << chosen.err;
    // A search in the raw text, so it also fixes the order of the keys and the absence of spaces
    // between them.
    EXPECT_NE(chosen.out.find("\"ev\":\"start\",\"project\":\"play\",\"page\":\"red\""),
              std::string::npos)
        << chosen.out;
}

TEST(PlayTool, TraceShowsPagesEachNotificationOnceAndTheStop) {
    ScratchFolder scratch;
    buildFixture(scratch);
    // The same message is sent at two times and another shares a time with the second, so a lost
    // or doubled delivery shows in the counts. The last event lies after the quit and must not be
    // delivered.
    writeFile(scratch.file("ev.txt"), "0.5 notify hello\n"
                                      "1.0 notify hello\n"
                                      "1.0 notify other message\n"
                                      "1.5 tap 10 10\n"
                                      "2.0 quit\n"
                                      "3.0 notify too late\n");
    const ToolResult r = runTool(scratch, {"--data", scratch.file("data"), "--events", "ev.txt",
                                           "--log", "log.txt", "--trace", "trace.jsonl", "play"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The trace went to the file named by --trace, so nothing may appear on standard output as
    // well.
    EXPECT_EQ(r.out, "");
    const auto lines = traceLines(readBytes(scratch.file("trace.jsonl")));
    ASSERT_GE(lines.size(), 3u);
    // Parsed values are compared, so key order and number formatting do not matter here.
    EXPECT_EQ(lines.front(),
              nlohmann::json::parse(R"({"t":0.0,"ev":"start","project":"play","page":"red"})"));
    EXPECT_EQ(lines.back(), nlohmann::json::parse(R"({"t":2.0,"ev":"stop","reason":"quit"})"));

    std::map<std::string, int> notified;
    std::vector<std::string> pages;
    for (const auto& line : lines) {
        // The test of "ev" has to come first: the line is const, and reading an absent key from a
        // const JSON object is not allowed. Lines of other kinds may have no "method".
        if (line["ev"] == "host" && line["method"] == "notify") {
            EXPECT_EQ(line["class"], "com/vorlensoft/vorlenlib/JniCommunicator");
            ASSERT_EQ(line["args"].size(), 1u);
            ++notified[line["args"][0].get<std::string>()];
        }
        if (line["ev"] == "page")
            pages.push_back(line["phase"].get<std::string>() + " " +
                            line["name"].get<std::string>());
    }
    // Comparing the whole map also proves that "too late" never arrived. The key "other message"
    // shows that the text keeps its space instead of ending at the first word.
    EXPECT_EQ(notified, (std::map<std::string, int>{{"hello", 2}, {"other message", 1}}));
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.front(), "willEnter red");
    // Times never go back.
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_LE(lines[i - 1]["t"].get<double>(), lines[i]["t"].get<double>()) << i;
    EXPECT_NE(readBytes(scratch.file("log.txt")).find("notifyMessage2 : hello"), std::string::npos);
}

TEST(PlayTool, RunsEndAtUntilOrOneSecondAfterTheLastEvent) {
    ScratchFolder scratch;
    buildFixture(scratch);
    // The swipe starts at 0.5 s and lasts 0.5 s, so the last event ends at 1.0 s and the run
    // should stop at 2.0 s. Counting from the swipe's start would give 1.5 s.
    writeFile(scratch.file("ev.txt"), "0.25 tap 5 5\n0.5 swipe 1 1 9 9 0.5\n");
    const std::string data = "--data=" + scratch.file("data");
    // Without events or --until the run lasts five seconds. A snapshot asked for at 6.5 s extends
    // it to that time, with no extra second added.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{data, "--until", "0.75", "play"}, R"({"t":0.75,"ev":"stop","reason":"end"})"},
        {{data, "play"}, R"({"t":5.0,"ev":"stop","reason":"end"})"},
        {{data, "--events", "ev.txt", "play"}, R"({"t":2.0,"ev":"stop","reason":"end"})"},
        {{data, "--fps", "10", "--snapshot", "6.5=late.png", "play"},
         R"({"t":6.5,"ev":"stop","reason":"end"})"},
    };
    for (const auto& [args, stop] : cases) {
        SCOPED_TRACE(stop);
        const ToolResult r = runTool(scratch, args);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto lines = traceLines(r.out);
        ASSERT_FALSE(lines.empty());
        const auto& last = lines.back();
        const auto want = nlohmann::json::parse(stop);
        EXPECT_EQ(last["ev"], "stop");
        EXPECT_EQ(last["reason"], want["reason"]);
        // The times are compared within half a millisecond, since they may carry rounding from the
        // frame rate; that is why the expected line is not compared as a whole.
        EXPECT_NEAR(last["t"].get<double>(), want["t"].get<double>(), 0.0005);
    }
}

// Decodes a PNG from disk and returns one pixel. The whole file is decoded again for each call,
// which is cheap at the picture sizes used here.
engine::Image::Pixel pixel(const std::string& file, int x, int y) {
    const std::string bytes = readBytes(file);
    engine::Image image;
    EXPECT_TRUE(image.initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()),
                                        bytes.size(), engine::Image::Format::Png, file))
        << file;
    return image.pixelAt(x, y);
}

TEST(PlayTool, SnapshotsShowThePageOnStage) {
    ScratchFolder scratch;
    buildFixture(scratch);
    // The test does not create "shots", so the player has to make the folder itself.
    writeFile(scratch.file("ev.txt"), "0.2 snapshot shots/event.png\n");
    const std::string data = "--data=" + scratch.file("data");
    // Uses all three ways to ask for a picture in one run: an event, a single time and a repeating
    // interval.
    const ToolResult red = runTool(scratch, {data, "--size", "40x30", "--events", "ev.txt",
                                             "--snapshot", "0.1=red.png", "--snapshot-every",
                                             "0.25=every", "--until", "0.5", "play"});
    ASSERT_EQ(red.status, 0) << red.err;
    const ToolResult blue =
        runTool(scratch, {data, "--size", "40x30", "--page", "blue", "--snapshot", "0.1=blue.png",
                          "--until", "0.2", "play"});
    ASSERT_EQ(blue.status, 0) << blue.err;

    const engine::Image::Pixel kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};
    // Two opposite corners and the middle of the 40 by 30 picture; (39, 29) is the last pixel, so
    // a page that fails to fill the stage would show.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {39, 29}, {20, 15}}) {
        EXPECT_EQ(pixel(scratch.file("red.png"), x, y), kRed) << x << "," << y;
        EXPECT_EQ(pixel(scratch.file("shots/event.png"), x, y), kRed) << x << "," << y;
        EXPECT_EQ(pixel(scratch.file("blue.png"), x, y), kBlue) << x << "," << y;
    }
    // Every quarter of a second, named by the frame.
    EXPECT_EQ(pixel(scratch.file("every/frame-00015.png"), 3, 3), kRed);
    // 0.25 s is 15 frames at 60 per second, so the second picture falls on frame 30, exactly at
    // --until. The closing frame is still captured.
    EXPECT_EQ(pixel(scratch.file("every/frame-00030.png"), 3, 3), kRed);
    // The interval starts counting after the start, so there is no picture at time zero.
    EXPECT_FALSE(std::filesystem::exists(scratch.file("every/frame-00000.png")));

    std::vector<std::string> files;
    for (const auto& line : traceLines(red.out)) {
        if (line["ev"] == "snapshot")
            files.push_back(line["file"]);
    }
    // Trace order follows time (0.1, 0.2, 0.25, 0.5) and not the order of the options, where the
    // events file comes first.
    EXPECT_EQ(files, (std::vector<std::string>{"red.png", "shots/event.png",
                                               "every/frame-00015.png", "every/frame-00030.png"}));
}

TEST(PlayTool, ASnapshotThatCannotBeWrittenFailsTheRun) {
    ScratchFolder scratch;
    buildFixture(scratch);
    writeFile(scratch.file("blocker"), "a file where a folder should be");
    const ToolResult r =
        runTool(scratch, {"--data", scratch.file("data"), "--log", "log.txt", "--snapshot",
                          "0.1=blocker/a.png", "--until", "0.2", "play"});
    // The failure shows in the exit status although the run completes, so a calling script notices
    // the lost picture.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "vorlen-play: blocker/a.png: cannot write the snapshot: blocker: cannot "
                     "create the folder: Not a directory\n");
    // The run itself went to its end.
    EXPECT_NE(r.out.find("\"reason\":\"end\""), std::string::npos) << r.out;
    // The trace reports pictures that were written, so a failed one must leave no snapshot line.
    EXPECT_EQ(r.out.find("\"ev\":\"snapshot\""), std::string::npos) << r.out;
}

TEST(PlayTool, TheSameSeedAndEventsGiveTheSameTraceAndPictures) {
    ScratchFolder scratch;
    buildFixture(scratch);
    // Mixes multi-finger touches, sensor readings, text entry and a trip to the background, so
    // that many input paths are held to the same result. The picture is taken last, after all of
    // them have had their effect.
    writeFile(scratch.file("ev.txt"), "0.1 touch began 1 10 10 2 20 20\n"
                                      "0.2 touch moved 1 12 10 2 22 20\n"
                                      "0.3 touch ended 1 12 10 2 22 20\n"
                                      "0.4 swipe 100 100 10 100 0.3\n"
                                      "0.8 accel 0.1 -0.9 0\n"
                                      "0.9 gyro 0 0 1\n"
                                      "1.0 notify n\n"
                                      "1.1 ui-touch began 1\n"
                                      "1.2 ui-touch ended 1\n"
                                      "1.3 edit-done 1 text\n"
                                      "1.4 background\n"
                                      "1.6 foreground\n"
                                      "1.7 snapshot s.png\n");
    std::vector<std::string> traces, pictures, mixes;
    for (int run = 0; run < 2; ++run) {
        // Each run starts from the same empty data folder.
        std::filesystem::remove_all(scratch.file("data"));
        const ToolResult r =
            runTool(scratch, {"--data", scratch.file("data"), "--seed", "42", "--size", "64x48",
                              "--events", "ev.txt", "--audio", "run.wav", "play"});
        ASSERT_EQ(r.status, 0) << r.err;
        traces.push_back(r.out);
        pictures.push_back(readBytes(scratch.file("s.png")));
        mixes.push_back(readBytes(scratch.file("run.wav")));
    }
    // Two empty files would be equal too, so the comparison below means something only once this
    // holds.
    EXPECT_FALSE(pictures[0].empty());
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_EQ(pictures[0], pictures[1]);
    // A plain WAV header takes 44 bytes, so a larger file holds sound data and not just a header.
    EXPECT_GT(mixes[0].size(), 44u);
    EXPECT_EQ(mixes[0], mixes[1]);
    EXPECT_NE(traces[0].find("\"method\":\"notify\",\"args\":[\"n\"]"), std::string::npos);
}

TEST(PlayTool, EachStartPageIsShownAndItsPrologueNotifiesTheHostOnce) {
    ScratchFolder scratch;
    ASSERT_TRUE(
        VltfBuild::build(std::string(VORLEN_FIXTURES_DIR) + "/pages", scratch.file("pages")).ok());
    // Each page has its own colour, so a run that opened the wrong start page fails on the picture
    // as well as on the trace.
    const std::vector<std::pair<std::string, engine::Image::Pixel>> cases = {
        {"p1", {255, 0, 0, 255}}, {"p2", {0, 255, 0, 255}}, {"p3", {0, 0, 255, 255}}};
    for (const auto& [page, colour] : cases) {
        SCOPED_TRACE(page);
        const std::string picture = page + ".png";
        // The three runs share one data folder, so what an earlier run saved there must not change
        // which page opens or whether its prologue runs.
        const ToolResult r =
            runTool(scratch, {"--data", scratch.file("data"), "--page", page, "--size", "32x24",
                              "--snapshot", "0.5=" + picture, "--until", "1", "pages"});
        ASSERT_EQ(r.status, 0) << r.err;
        // Counted and compared with exactly 1, so a prologue run twice fails just as a missing one
        // does.
        int prologues = 0, entered = 0;
        for (const auto& line : traceLines(r.out)) {
            if (line["ev"] == "host" && line["method"] == "notify" &&
                line["args"] == nlohmann::json::array({page + " prologue"}))
                ++prologues;
            if (line["ev"] == "page" && line["phase"] == "willEnter" && line["name"] == page)
                ++entered;
        }
        EXPECT_EQ(prologues, 1) << r.out;
        EXPECT_EQ(entered, 1) << r.out;
        // (16, 12) is the middle of the 32 by 24 picture.
        EXPECT_EQ(pixel(scratch.file(picture), 16, 12), colour);
    }
}

TEST(PlayTool, AProjectThatLeavesStopsTheRunWithReasonExit) {
    // The page's prologue says goodbye at once and leaves the book at 0.5 s (command 0); the
    // player stops one frame after the action that asked for it, long before --until.
    ScratchFolder scratch;
    ASSERT_TRUE(
        VltfBuild::build(std::string(VORLEN_FIXTURES_DIR) + "/exit", scratch.file("exit")).ok());
    const ToolResult r = runTool(
        scratch, {"--data", scratch.file("data"), "--size", "32x24", "--until", "5", "exit"});
    // Leaving the project counts as a normal end, so the status is 0.
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<nlohmann::json> lines = traceLines(r.out);
    ASSERT_FALSE(lines.empty());
    const nlohmann::json& stop = lines.back();
    EXPECT_EQ(stop["ev"], "stop") << r.out;
    EXPECT_EQ(stop["reason"], "exit") << r.out;
    EXPECT_GE(stop["t"].get<double>(), 0.5);
    // One frame at 60 per second lasts about 0.017 s, so a stop one frame after 0.5 s comes near
    // 0.517 s. The bound leaves room for a few frames but none for a run that goes on towards
    // --until.
    EXPECT_LT(stop["t"].get<double>(), 0.6);
    int goodbyes = 0;
    for (const auto& line : lines)
        if (line["ev"] == "host" && line["method"] == "notify" &&
            line["args"] == nlohmann::json::array({"goodbye"}))
            ++goodbyes;
    EXPECT_EQ(goodbyes, 1) << r.out;
}

TEST(PlayTool, TheLogAndCheckNameAResourceByTheNumbersOfTheJsonForm) {
    // The broken page's fourth entry ("stray") says index 8 in a table of 3 slots; both the
    // player's log and the check name it resource #4 with index 8.
    ScratchFolder scratch;
    ASSERT_TRUE(
        VltfBuild::build(std::string(VORLEN_FIXTURES_DIR) + "/broken", scratch.file("broken"))
            .ok());
    // The check puts the path it was given in front of each finding, so this string has to be
    // reused unchanged in the comparison.
    const std::string page = scratch.file("broken") + "/broken_SYM_p1.vltf";
    // One string serves both searches, which ties the two tools to the same wording. The check
    // adds the page path before it; the log adds the symbol before it and "; dropped" after it.
    const std::string finding =
        "resource #4 (\"stray\") has index 8, outside the symbol's table of 3 slots";
    const std::vector<std::string> findings = VltfCheck::check(page);
    EXPECT_NE(std::find(findings.begin(), findings.end(), page + ": " + finding), findings.end())
        << ::testing::PrintToString(findings);

    // With --until 0 the run stops at time zero, so the expected log lines have to come from
    // loading or the very start and not from later play.
    const ToolResult r =
        runTool(scratch, {"--data", scratch.file("data"), "--size", "32x24", "--until", "0",
                          "--log", scratch.file("log.txt"), scratch.file("broken")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string log = readBytes(scratch.file("log.txt"));
    EXPECT_NE(log.find("symbol p1: " + finding + "; dropped\n"), std::string::npos) << log;
    // The project table's twin (the fifth entry, index 3) is named by the same index too.
    EXPECT_NE(log.find("broken_RM.vltf: two resources have index 3;"), std::string::npos) << log;
}

} // namespace
} // namespace vorlen::tools
