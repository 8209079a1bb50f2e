/*
 * Pins down the text format of the play event script by feeding lines to EventScript::parse from
 * memory and, in the last test, files to EventScript::load. Two helpers split the work: one
 * expects success and hands back the events, the other expects failure and hands back the error
 * text. Errors are compared as whole strings, so the wording, the quoted token and the line number
 * are part of the contract. The name given to the parser, "ev" here and the path in load, becomes
 * the prefix of each message about a line.
 */
#include "tests/support/ScratchFolder.h"
#include "tools/play/EventScript.h"
#include "vorlen/core/VLSLimits.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace vorlen::tools {
namespace {

using Kind = PlayEvent::Kind;
using engine::TouchPhase;

// A failed parse is recorded with its error but does not stop the test, and whatever events were
// collected still come back. Callers that index the result therefore assert its size first.
std::vector<PlayEvent> parseOk(const std::string& text) {
    std::istringstream in(text);
    std::vector<PlayEvent> events;
    std::string error;
    EXPECT_TRUE(EventScript::parse(in, "ev", &events, &error)) << error;
    return events;
}

// The events are dropped, so these tests promise nothing about what the vector holds after a
// failure. The input is printed if it parses against expectation.
std::string parseError(const std::string& text) {
    std::istringstream in(text);
    std::vector<PlayEvent> events;
    std::string error;
    EXPECT_FALSE(EventScript::parse(in, "ev", &events, &error)) << text;
    return error;
}

TEST(EventScript, EveryKindOfLineParsesWithItsArguments) {
    const auto events = parseOk("# a tour\n"
                                "\n"
                                "0.5  touch began 1 100 200 2 5.5 -3   # two fingers\n"
                                "0.6  touch cancelled 1 120 200\n"
                                "1.0  tap 100 200\n"
                                "1.5  swipe 100 200 400 250 0.2\n"
                                "2.0  accel 0.1 -0.9 0.0\n"
                                "2.0  gyro 1 2 3\n"
                                "2.5  notify some message  \n"
                                "3.0  ui-touch ended -4\n"
                                "3.5  edit-done 1   some  text \n"
                                "3.6  edit-done 2\n"
                                "4.0  background\n"
                                "4.1  foreground\n"
                                "5.0  snapshot out/page 2.png\n"
                                "6    quit\n");
    ASSERT_EQ(events.size(), 14u);
    EXPECT_EQ(events[0].kind, Kind::Touch);
    EXPECT_EQ(events[0].line, 3u);
    EXPECT_EQ(events[0].time, 0.5);
    EXPECT_EQ(events[0].phase, TouchPhase::Began);
    ASSERT_EQ(events[0].fingers.size(), 2u);
    // The six numbers after the phase are grouped in threes as id, x, y, so the second finger is 2
    // at (5.5, -3), and the trailing comment adds no finger.
    EXPECT_EQ(events[0].fingers[1].id, 2);
    EXPECT_EQ(events[0].fingers[1].x, 5.5f);
    EXPECT_EQ(events[0].fingers[1].y, -3.0f);
    EXPECT_EQ(events[1].phase, TouchPhase::Cancelled);
    EXPECT_EQ(events[2].kind, Kind::Tap);
    EXPECT_EQ(events[2].x0, 100.0f);
    EXPECT_EQ(events[2].y0, 200.0f);
    EXPECT_EQ(events[3].kind, Kind::Swipe);
    EXPECT_EQ(events[3].x1, 400.0f);
    EXPECT_EQ(events[3].y1, 250.0f);
    // Compared exactly as a double: a value that had passed through float would differ from 0.2
    // and fail here.
    EXPECT_EQ(events[3].duration, 0.2);
    EXPECT_EQ(events[4].kind, Kind::Accel);
    EXPECT_EQ(events[4].y, -0.9);
    EXPECT_EQ(events[5].kind, Kind::Gyro);
    EXPECT_EQ(events[5].z, 3.0);
    EXPECT_EQ(events[6].kind, Kind::Notify);
    // Text runs to the end of the line with its outer blanks trimmed, so the two trailing spaces
    // are gone.
    EXPECT_EQ(events[6].text, "some message");
    EXPECT_EQ(events[7].kind, Kind::UiTouch);
    EXPECT_EQ(events[7].phase, TouchPhase::Ended);
    EXPECT_EQ(events[7].code, -4);
    EXPECT_EQ(events[8].kind, Kind::EditDone);
    EXPECT_EQ(events[8].code, 1);
    // Only the outer blanks go; the double space inside the text survives, so it cannot be rebuilt
    // by joining words with single spaces.
    EXPECT_EQ(events[8].text, "some  text");
    // Text after the code is optional for edit-done, whereas notify without a message is an error.
    EXPECT_EQ(events[9].text, "");
    EXPECT_EQ(events[10].kind, Kind::Background);
    EXPECT_EQ(events[11].kind, Kind::Foreground);
    EXPECT_EQ(events[12].kind, Kind::Snapshot);
    // The file name is the rest of the line, not one word, so a space in it needs no quoting.
    EXPECT_EQ(events[12].text, "out/page 2.png");
    EXPECT_EQ(events[13].kind, Kind::Quit);
    EXPECT_EQ(events[13].line, 16u);
}

TEST(EventScript, ALineThatDoesNotParseIsNamedWithFileLineAndReason) {
    // Pairs of input and full message. The last case passes its length of 12 explicitly, because a
    // string built from the bare literal would end at the NUL and lose the part under test.
    // 4294967296 is 2^32, one more than 32 bits can hold.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"soon tap 1 2", "ev:1: \"soon\" is not a time (seconds, 0 or more)"},
        {"-1 quit", "ev:1: \"-1\" is not a time (seconds, 0 or more)"},
        {"nan quit", "ev:1: \"nan\" is not a time (seconds, 0 or more)"},
        {"1", "ev:1: no event after the time"},
        {"1 jump", "ev:1: unknown event \"jump\""},
        {"1 Quit", "ev:1: unknown event \"Quit\""},
        {"1 touch", "ev:1: touch needs a phase: began, moved, ended or cancelled"},
        {"1 touch down 1 2 3", "ev:1: touch needs a phase: began, moved, ended or cancelled"},
        {"1 touch began", "ev:1: touch began needs one or more \"ID X Y\" triples"},
        {"1 touch began 1 2", "ev:1: touch began needs one or more \"ID X Y\" triples"},
        {"1 touch began a 2 3", "ev:1: \"a\" is not a touch id (a 32-bit integer)"},
        {"1 touch began 1 2 3 1 4 5", "ev:1: touch id 1 appears twice in one touch set"},
        {"1 touch moved 1 inf 3", "ev:1: \"inf\" is not a coordinate (a finite number of pixels)"},
        {"1 tap 1", "ev:1: tap needs X Y"},
        {"1 tap 1 2 3", "ev:1: unexpected \"3\" after tap X Y"},
        {"1 swipe 1 2 3 4", "ev:1: swipe needs X0 Y0 X1 Y1 SECONDS"},
        {"1 swipe 1 2 3 4 -0.1", "ev:1: \"-0.1\" is not a duration (seconds, 0 or more)"},
        {"1 accel 0 0", "ev:1: accel needs X Y Z"},
        {"1 gyro 0 0 x", "ev:1: \"x\" is not a finite number"},
        {"1 notify", "ev:1: notify needs a message"},
        {"1 notify # only a comment", "ev:1: notify needs a message"},
        {"1 ui-touch began", "ev:1: ui-touch began needs a UI code"},
        {"1 ui-touch moved 1", "ev:1: ui-touch needs a phase: began or ended"},
        {"1 ui-touch began 1 2", "ev:1: unexpected \"2\" after ui-touch began CODE"},
        {"1 ui-touch began 4294967296", "ev:1: \"4294967296\" is not a UI code (a 32-bit integer)"},
        {"1 edit-done", "ev:1: edit-done needs a UI code"},
        {"1 edit-done x text", "ev:1: \"x\" is not a UI code (a 32-bit integer)"},
        {"1 snapshot", "ev:1: snapshot needs a file name"},
        {"1 quit now", "ev:1: unexpected \"now\" after quit "},
        {"1 quit\n0.5 quit", "ev:2: time 0.5 is earlier than the time of the event before (1)"},
        {"1 quit\n" + std::string(70000, ' ') + "\n", "ev:2: line longer than 65536 bytes"},
        {std::string("1 notify a\0b", 12), "ev:1: the line holds a NUL byte"},
    };
    for (const auto& [text, message] : cases) {
        // Cut to 60 characters so that the case with 70000 blanks does not flood the trace.
        SCOPED_TRACE(text.substr(0, 60));
        EXPECT_EQ(parseError(text), message);
    }
}

// A line of the longest length is read; one byte more is refused.
TEST(EventScript, ALineOfTheLongestLengthIsReadAndOneByteMoreRefused) {
    // The "#" turns the padding into a comment, so the line stays a valid quit at whatever length:
    // 8 bytes here plus 65528 of filler make 65536.
    const std::string quit = "1 quit #";
    const std::string longest = quit + std::string(kPlayEventLineMax - quit.size(), 'x');
    ASSERT_EQ(longest.size(), kPlayEventLineMax);
    // The newline is not counted towards the limit.
    EXPECT_EQ(parseOk(longest + "\n").size(), 1u);
    EXPECT_EQ(parseError(longest + "x\n"), "ev:1: line longer than 65536 bytes");
}

TEST(EventScript, EqualTimesAndCommentsAnywhereAreAccepted) {
    // Times may repeat, since only a step backwards is refused. The "#" ends the number it
    // touches, so "4#no" reads as 4.
    const auto events = parseOk("1 tap 1 2\n1 tap 3 4#no space before the comment\n   # x\n");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].x0, 3.0f);
    EXPECT_EQ(events[1].y0, 4.0f);
    // An empty script succeeds with no events.
    EXPECT_TRUE(parseOk("").empty());
}

TEST(EventScript, AFileThatCannotBeReadIsOneLineNamingIt) {
    test::ScratchFolder scratch;
    std::vector<PlayEvent> events;
    std::string error;
    // The same events and error variables serve all three loads, so each failure has to replace
    // the earlier message, not append to it.
    EXPECT_FALSE(EventScript::load(scratch.file("none.txt"), &events, &error));
    EXPECT_EQ(error, scratch.file("none.txt") +
                         ": cannot open the events file: No such file or directory");
    // A directory exists, so it gets a message of its own instead of the one for a missing file.
    EXPECT_FALSE(EventScript::load(scratch.path().string(), &events, &error));
    EXPECT_EQ(error, scratch.path().string() + ": cannot read the events file: it is a directory");

    test::writeFile(scratch.file("ev.txt"), "0.5 quit\n0.2 quit\n");
    EXPECT_FALSE(EventScript::load(scratch.file("ev.txt"), &events, &error));
    EXPECT_EQ(error, scratch.file("ev.txt") +
                         ":2: time 0.2 is earlier than the time of the event before (0.5)");
}

} // namespace
} // namespace vorlen::tools
