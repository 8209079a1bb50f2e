/*
 * Checks how the command line of vorlen-play becomes a PlayOptions, without starting the tool.
 * Argument lists go straight to PlayOptions::parse, which returns whether they were accepted and
 * fills either the options or an error text. The tests go from a full set of options through the
 * defaults and the help text to refused input and the exact limits. The help test feeds the
 * examples in PlayOptions::usage back into the parser, so text and parser cannot drift apart
 * unnoticed. The tests share no state.
 */
#include "engine/base/Limits.h"
#include "tools/play/PlayOptions.h"
#include "vorlen/core/VLSLimits.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorlen::tools {
namespace {

// The size, frame rate and data folder differ from the defaults checked in the next test, so an
// option that is accepted but not stored fails here.
TEST(PlayOptions, EveryOptionReachesItsFieldInBothSpellings) {
    PlayOptions o;
    std::string error;
    // "-" and "-7" must be taken as values although they begin with a dash. In "--project=x=y=z"
    // the first "=" ends the option's name, the second ends the id, and any later one belongs to
    // the folder, which gives "x" and "y=z".
    ASSERT_TRUE(PlayOptions::parse({"--id",
                                    "book",
                                    "--page=p2",
                                    "--size",
                                    "320x200",
                                    "--data",
                                    "out",
                                    "--project",
                                    "sub=../sub",
                                    "--project=x=y=z",
                                    "--events",
                                    "-",
                                    "--until=2.5",
                                    "--fps",
                                    "30",
                                    "--seed",
                                    "-7",
                                    "--trace",
                                    "t.jsonl",
                                    "--snapshot",
                                    "1=a.png",
                                    "--snapshot=0.25=b c.png",
                                    "--snapshot-every",
                                    "0.5=frames",
                                    "--import-image",
                                    "i.png",
                                    "--log",
                                    "l.txt",
                                    "--audio=run.wav",
                                    "proj"},
                                   &o, &error))
        << error;
    EXPECT_EQ(o.projectDirectory, "proj");
    EXPECT_EQ(o.projectId, "book");
    EXPECT_EQ(o.startPage, "p2");
    EXPECT_EQ(o.width, 320);
    EXPECT_EQ(o.height, 200);
    EXPECT_EQ(o.dataDirectory, "out/");
    // ASSERT, not EXPECT: the indexing below would run past the end of a shorter vector.
    ASSERT_EQ(o.projects.size(), 2u);
    EXPECT_EQ(o.projects[0], (std::pair<std::string, std::string>("sub", "../sub")));
    EXPECT_EQ(o.projects[1], (std::pair<std::string, std::string>("x", "y=z")));
    EXPECT_EQ(o.eventsFile, "-");
    // 2.5, like the snapshot times 1.0, 0.25 and 0.5, is exact in binary, so plain equality is
    // enough.
    EXPECT_EQ(o.until, 2.5);
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.seed, -7);
    EXPECT_EQ(o.traceFile, "t.jsonl");
    ASSERT_EQ(o.snapshots.size(), 2u);
    // Snapshots keep the order of the command line and are not sorted by time: 1.0 stays ahead of
    // 0.25.
    EXPECT_EQ(o.snapshots[0].time, 1.0);
    EXPECT_EQ(o.snapshots[0].file, "a.png");
    EXPECT_EQ(o.snapshots[1].time, 0.25);
    EXPECT_EQ(o.snapshots[1].file, "b c.png");
    EXPECT_EQ(o.snapshotInterval, 0.5);
    EXPECT_EQ(o.snapshotDirectory, "frames");
    EXPECT_EQ(o.importImage, "i.png");
    EXPECT_EQ(o.logFile, "l.txt");
    EXPECT_EQ(o.audioFile, "run.wav");
}

TEST(PlayOptions, DefaultsFollowTheCommandLineContract) {
    PlayOptions o;
    std::string error;
    ASSERT_TRUE(PlayOptions::parse({"proj"}, &o, &error)) << error;
    EXPECT_EQ(o.width, 1024);
    EXPECT_EQ(o.height, 768);
    EXPECT_EQ(o.fps, 60);
    EXPECT_EQ(o.dataDirectory, "./vorlen-data/");
    // Unset is distinct from zero here: "--until 0" is a valid value of its own.
    EXPECT_FALSE(o.until.has_value());
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_TRUE(o.traceFile.empty());
    EXPECT_TRUE(o.audioFile.empty());

    // A data folder that already ends in "/" keeps a single one.
    ASSERT_TRUE(PlayOptions::parse({"--data", "d/", "proj"}, &o, &error));
    EXPECT_EQ(o.dataDirectory, "d/");
    // --help and --version need no project.
    ASSERT_TRUE(PlayOptions::parse({"--help"}, &o, &error));
    EXPECT_TRUE(o.help);
    ASSERT_TRUE(PlayOptions::parse({"--version"}, &o, &error));
    EXPECT_TRUE(o.version);
}

TEST(PlayOptions, HelpGivesEveryOptionWithAnExampleThatParses) {
    const std::string help = PlayOptions::usage();
    // rfind with position 0 can match only at the start, so this is a "begins with" test.
    EXPECT_EQ(help.rfind("usage: vorlen-play [OPTIONS] PROJECT_DIR\n", 0), 0u);
    // This list is kept by hand: a new option is covered only once it is added here.
    for (const char* option : {"--id", "--page", "--size", "--data", "--project", "--events",
                               "--until", "--fps", "--seed", "--trace", "--snapshot",
                               "--snapshot-every", "--import-image", "--log", "--audio"}) {
        SCOPED_TRACE(option);
        // The example is "e.g. OPTION VALUE" up to the line's end or two spaces.
        const std::size_t at = help.find(std::string("e.g. ") + option + " ");
        // The space after the option in the search text keeps "--snapshot" from matching the
        // example of "--snapshot-every".
        ASSERT_NE(at, std::string::npos);
        // npos is the largest size_t, so when one of the two ends is not found, min picks the
        // other.
        const std::size_t end = std::min(help.find('\n', at), help.find("  ", at));
        // 5 is the length of "e.g. ". With "e.g. --fps 30  more" at position 0, end is 13 and the
        // 8 characters "--fps 30" remain.
        const std::string example = help.substr(at + 5, end - at - 5);
        // Only the first space splits, so a value with spaces stays one argument.
        const std::size_t space = example.find(' ');
        PlayOptions o;
        std::string error;
        // Every example is a valid option, with a project folder after it.
        EXPECT_TRUE(PlayOptions::parse(
            {example.substr(0, space), example.substr(space + 1), "proj"}, &o, &error))
            << example << ": " << error;
    }
    EXPECT_NE(help.find("examples:\n  vorlen-play "), std::string::npos);
}

TEST(PlayOptions, BadArgumentsAreRefusedWithTheReason) {
    // Each row pairs arguments with the beginning of the expected error. The numbers 16385 and
    // 1001 are written out, so raising those limits to include them breaks these rows. The
    // 20-digit seed is too large for 64 bits and must be refused, not clamped.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "no project folder"},
        {{"--frobnicate", "p"}, "unknown option --frobnicate"},
        {{"-x", "p"}, "unknown option -x"},
        {{"--frob=1", "p"}, "unknown option --frob"},
        {{"a", "b"}, "more than one project folder (\"a\" and \"b\")"},
        {{"p", "--id"}, "--id needs a value"},
        {{"--id=", "p"}, "--id needs a value"},
        {{"--id", "a", "--id", "b", "p"}, "--id given more than once"},
        {{"--size", "10", "p"}, "bad --size \"10\""},
        {{"--size", "0x10", "p"}, "bad --size \"0x10\""},
        {{"--size", "10x-1", "p"}, "bad --size \"10x-1\""},
        {{"--size", "16385x1", "p"}, "bad --size \"16385x1\""},
        {{"--size", "16384x16384", "p"}, "bad --size \"16384x16384\""},
        {{"--size", "10x10x", "p"}, "bad --size \"10x10x\""},
        {{"--size", "1.5x2", "p"}, "bad --size \"1.5x2\""},
        {{"--fps", "0", "p"}, "bad --fps \"0\""},
        {{"--fps", "1001", "p"}, "bad --fps \"1001\""},
        {{"--fps", "30.5", "p"}, "bad --fps \"30.5\""},
        {{"--until", "-1", "p"}, "bad --until \"-1\""},
        {{"--until", "inf", "p"}, "bad --until \"inf\""},
        {{"--until", "nan", "p"}, "bad --until \"nan\""},
        {{"--until", "2s", "p"}, "bad --until \"2s\""},
        {{"--seed", "x", "p"}, "bad --seed \"x\""},
        {{"--seed", "99999999999999999999", "p"}, "bad --seed \"99999999999999999999\""},
        {{"--snapshot", "a.png", "p"}, "bad --snapshot \"a.png\""},
        {{"--snapshot", "=a.png", "p"}, "bad --snapshot \"=a.png\""},
        {{"--snapshot", "1=", "p"}, "bad --snapshot \"1=\""},
        {{"--snapshot", "-1=a.png", "p"}, "bad --snapshot \"-1=a.png\""},
        {{"--snapshot-every", "0=d", "p"}, "bad --snapshot-every \"0=d\""},
        {{"--project", "sub", "p"}, "bad --project \"sub\""},
    };
    for (const auto& [args, message] : cases) {
        std::string joined;
        for (const std::string& a : args)
            joined += a + " ";
        SCOPED_TRACE(joined);
        PlayOptions o;
        std::string error;
        EXPECT_FALSE(PlayOptions::parse(args, &o, &error));
        // Only the beginning is compared, so the error may go on with details. substr clips, so a
        // shorter error simply compares unequal.
        EXPECT_EQ(error.substr(0, message.size()), message) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// Every limit of the options on both sides: the last value accepted, the first refused.
TEST(PlayOptions, LimitsAcceptTheirLastValueAndRefuseTheNext) {
    const long long side = engine::kRenderTargetSideMax;
    // The division rounds down, so tallest is the last height that fits: with 100 pixels and side
    // 30 it would be 3, as 90 fits and 120 does not. The refused row tests the area only while
    // tallest is below side.
    const long long tallest = engine::kRenderTargetPixelsMax / side; // a full-width surface
    // The upper bounds are built from the constants, so these rows follow a changed limit.
    const struct {
        std::vector<std::string> args;
        bool accepted;
    } cases[] = {
        {{"--fps", std::to_string(kPlayFpsMax), "p"}, true},
        {{"--fps", std::to_string(kPlayFpsMax + 1), "p"}, false},
        {{"--fps", "1", "p"}, true},
        {{"--size", std::to_string(side) + "x1", "p"}, true},
        {{"--size", std::to_string(side + 1) + "x1", "p"}, false},
        {{"--size", "1x" + std::to_string(side), "p"}, true},
        {{"--size", "1x" + std::to_string(side + 1), "p"}, false},
        {{"--size", std::to_string(side) + "x" + std::to_string(tallest), "p"}, true},
        {{"--size", std::to_string(side) + "x" + std::to_string(tallest + 1), "p"}, false},
        {{"--until", "0", "p"}, true},
    };
    for (const auto& c : cases) {
        // Each row must begin with the option and its value as separate arguments, since they are
        // read by index here and below.
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        PlayOptions o;
        std::string error;
        EXPECT_EQ(PlayOptions::parse(c.args, &o, &error), c.accepted) << error;
        // Being accepted is not enough: a value silently clamped to the limit would fail here.
        if (c.accepted && c.args[0] == "--fps") {
            EXPECT_EQ(o.fps, std::stoi(c.args[1]));
        }
        if (c.accepted && c.args[0] == "--size") {
            // Rebuilding the text from both fields also catches a swapped width and height.
            EXPECT_EQ(std::to_string(o.width) + "x" + std::to_string(o.height), c.args[1]);
        }
    }
}

} // namespace
} // namespace vorlen::tools
