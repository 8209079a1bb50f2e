/*
 * Follows a formatted message to its three destinations: the kept lines, an optional sink file and
 * an optional listener. All of these are static, so the fixture clears them around each test, and
 * the limits on line length and kept lines are checked last.
 */
#include "engine/base/Limits.h"
#include "engine/system/Log.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine = vorlen::engine;
using engine::Log;

namespace {

class Logging : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setSink(nullptr);
        Log::setListener(nullptr);
        Log::clear();
    }
    void TearDown() override {
        Log::setSink(stderr);
        Log::setListener(nullptr);
        Log::clear();
    }
};

TEST_F(Logging, EachCallIsOneFormattedLine) {
    engine::log("notifyMessage2 : %s", "hello");
    engine::log("jniTouchBeganForUICode videoid : %d", 7);
    engine::log("#################\n");
    ASSERT_EQ(Log::lines().size(), 3u);
    EXPECT_EQ(Log::lines()[0], "notifyMessage2 : hello");
    EXPECT_EQ(Log::lines()[1], "jniTouchBeganForUICode videoid : 7");
    // A trailing newline is not doubled.
    EXPECT_EQ(Log::lines()[2], "#################");
}

TEST_F(Logging, SinkGetsEveryLineEndedByOneNewline) {
    std::FILE* sink = std::tmpfile();
    ASSERT_NE(sink, nullptr);
    Log::setSink(sink);
    engine::log("first %d", 1);
    engine::log("second\n");
    // Detached before the file is closed, so that no later message is written to a closed stream.
    Log::setSink(nullptr);
    std::rewind(sink);
    char buffer[64] = {};
    const std::size_t length = std::fread(buffer, 1, sizeof buffer - 1, sink);
    std::fclose(sink);
    EXPECT_EQ(std::string(buffer, length), "first 1\nsecond\n");
}

TEST_F(Logging, ListenerHearsLinesWithoutNewline) {
    std::vector<std::string> heard;
    Log::setListener([&](const std::string& line) { heard.push_back(line); });
    // The newline arrives through an argument, so it has to be trimmed from the formatted text,
    // not from the format string.
    engine::log("a%s", "b\n");
    EXPECT_EQ(heard, (std::vector<std::string>{"ab"}));
}

TEST_F(Logging, OverlongLinesAreCutAndOldLinesDropped) {
    const std::string longText(engine::kLogLineMax * 2, 'x');
    engine::log("%s", longText.c_str());
    ASSERT_EQ(Log::lines().size(), 1u);
    // One less than the limit is kept as text.
    EXPECT_EQ(Log::lines()[0], std::string(engine::kLogLineMax - 1, 'x'));

    Log::clear();
    // Five lines too many: numbers 0 to 4 are dropped, and the last one written is the number of
    // kept lines plus 4.
    for (std::size_t i = 0; i < engine::kLogKeptLines + 5; ++i)
        engine::log("line %zu", i);
    ASSERT_EQ(Log::lines().size(), engine::kLogKeptLines);
    EXPECT_EQ(Log::lines().front(), "line 5");
    EXPECT_EQ(Log::lines().back(), "line " + std::to_string(engine::kLogKeptLines + 4));
}

} // namespace
