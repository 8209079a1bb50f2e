/*
 * Checks how ViewOptions::parse turns a command line into the nested play options plus the
 * window's own scale and watch, and what it answers when it refuses one. Accepted lines are read
 * back field by field, limits are tried on both sides, and refused lines are matched by the start
 * of their error text. The usage text is held to the same set of options.
 */
#include "tools/view/ViewOptions.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorlen::tools {
namespace {

TEST(ViewOptions, TakesVorlenPlaysWindowOptionsAndItsOwn) {
    ViewOptions o;
    std::string error;
    // Mixes both spellings, "--page=p2" and "--id book". The value after --seed may begin with a
    // dash, and --watch takes none, so the last "book" is the project folder.
    ASSERT_TRUE(ViewOptions::parse({"--id", "book", "--page=p2", "--size", "400x300", "--data", "d",
                                    "--project", "x=../x", "--seed", "-3", "--trace", "t",
                                    "--log=l", "--scale", "0.5", "--watch", "book"},
                                   &o, &error))
        << error;
    EXPECT_EQ(o.play.projectDirectory, "book");
    EXPECT_EQ(o.play.projectId, "book");
    EXPECT_EQ(o.play.startPage, "p2");
    EXPECT_EQ(o.play.width, 400);
    EXPECT_EQ(o.play.height, 300);
    // The folder gains its closing slash in parsing: "d" becomes "d/".
    EXPECT_EQ(o.play.dataDirectory, "d/");
    ASSERT_EQ(o.play.projects.size(), 1u);
    EXPECT_EQ(o.play.projects[0].second, "../x");
    EXPECT_EQ(o.play.seed, -3);
    EXPECT_EQ(o.play.traceFile, "t");
    EXPECT_EQ(o.play.logFile, "l");
    EXPECT_DOUBLE_EQ(o.scale, 0.5);
    EXPECT_TRUE(o.watch);

    // A fresh object, so the values read below are defaults and not left over from the parse
    // above.
    ViewOptions plain;
    ASSERT_TRUE(ViewOptions::parse({"book"}, &plain, &error)) << error;
    EXPECT_DOUBLE_EQ(plain.scale, 1.0);
    EXPECT_FALSE(plain.watch);
    EXPECT_EQ(plain.play.width, PlayOptions::kDefaultWidth);
}

// The --scale range and the largest window side, each at its last accepted value and the first
// refused one.
TEST(ViewOptions, ScaleAndWindowSideAreAcceptedUpToTheirLimitsAndNoFurther) {
    // In the --size rows the scale is within its own range, so the window side alone decides.
    // 16384 x 1.00004 is about 16384.66, which counts as 16385 and is refused; cutting the
    // fraction off would let it through. Width and height are each tried, as either side can break
    // the limit.
    const struct {
        std::vector<std::string> args;
        bool accepted;
    } cases[] = {
        {{"--scale", "0.1", "book"}, true},
        {{"--scale", "0.0999", "book"}, false},
        {{"--scale", "8", "book"}, true},
        {{"--scale", "8.0001", "book"}, false},
        {{"--size", "8192x1", "--scale", "2", "book"}, true},         // 16384 pixels wide
        {{"--size", "16384x1", "--scale", "1.00004", "book"}, false}, // 16385 pixels wide
        {{"--size", "1x8192", "--scale", "2", "book"}, true},
        {{"--size", "1x16384", "--scale", "1.00004", "book"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        ViewOptions o;
        std::string error;
        EXPECT_EQ(ViewOptions::parse(c.args, &o, &error), c.accepted) << error;
    }
}

TEST(ViewOptions, RefusesWhatAWindowCannotMean) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // "nan" needs its own row because every ordered comparison with it is false, so a test for
    // values below 0.1 or above 8 would not catch it. "2x" shows that a number followed by other
    // text is refused as a whole. 4096 x 8 = 32768 breaks the side limit though the size and the
    // scale are each accepted alone.
    const std::vector<Case> cases = {
        {{"--events", "e.txt", "book"}, "unknown option --events"},
        {{"--until=3", "book"}, "unknown option --until"},
        {{"--fps", "30", "book"}, "unknown option --fps"},
        {{"--snapshot", "1=a.png", "book"}, "unknown option --snapshot"},
        {{"--snapshot-every", "1=d", "book"}, "unknown option --snapshot-every"},
        {{"--import-image", "a.png", "book"}, "unknown option --import-image"},
        {{"--audio", "a.wav", "book"}, "unknown option --audio"},
        {{"--scale", "0", "book"}, "bad --scale \"0\": expected a number from 0.1 to 8"},
        {{"--scale=9", "book"}, "bad --scale \"9\": expected a number from 0.1 to 8"},
        {{"--scale", "nan", "book"}, "bad --scale \"nan\": expected a number from 0.1 to 8"},
        {{"--scale", "2x", "book"}, "bad --scale \"2x\": expected a number from 0.1 to 8"},
        {{"--scale", "1", "--scale", "2", "book"}, "--scale given more than once"},
        {{"book", "--scale"}, "--scale needs a value"},
        {{"--watch", "--watch", "book"}, "--watch given more than once"},
        {{"--watch=yes", "book"}, "--watch takes no value"},
        {{"--size", "0x10", "book"}, "bad --size \"0x10\""},
        {{"--id", "a", "--id", "b", "book"}, "--id given more than once"},
        {{"--size", "4096x4096", "--scale", "8", "book"},
         "the window of 32768x32768 pixels (--size times --scale) is outside 1 to 16384 pixels "
         "a side"},
        {{"a", "b"}, "more than one project folder (\"a\" and \"b\")"},
        {{}, "no project folder"},
    };
    for (const Case& c : cases) {
        ViewOptions o;
        std::string error;
        EXPECT_FALSE(ViewOptions::parse(c.args, &o, &error)) << c.error;
        // Only the start is compared, so a message may go on after the expected text, for instance
        // with a hint to the help. A message shorter than expected still fails.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error);
    }
}

TEST(ViewOptions, UsageNamesEveryOptionAndKey) {
    const std::string usage = ViewOptions::usage();
    for (const char* option : {"--id", "--page", "--size", "--data", "--project", "--seed",
                               "--trace", "--log", "--scale", "--watch", "Escape", "Ctrl"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    // An option that parse refuses as unknown must not be offered in the usage text.
    EXPECT_EQ(usage.find("--events"), std::string::npos);
}

} // namespace
} // namespace vorlen::tools
