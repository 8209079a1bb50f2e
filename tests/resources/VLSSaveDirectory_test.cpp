/*
 * Checks how a save directory hands out recording paths and how it opens and closes its project
 * databases. A recording name either gives a path inside the directory or is refused with an empty
 * path and one log line. The database objects can be reached after opening and are null again
 * after closing, which may be repeated.
 */
#include "ResourcesTestSupport.h"
#include "vorlen/resources/VLSSaveDirectory.h"
#include "vorlen/tables/VLSDBManager.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace vorlen {
namespace {

class SaveDirectoryTest : public test::ResourcesTest {};

TEST_F(SaveDirectoryTest, ARefusedRecordingNameDrawsNoPrefixAndLeavesNoPath) {
    VLSSaveDirectory directory;
    directory.setPath(saveDirectory("book"));
    std::string first, refused, second;
    ASSERT_TRUE(directory.recordingPathFor("voice.wav", first));
    for (const char* name : {"../voice.wav", "/tmp/voice.wav", ""}) {
        // The preset text shows that a refusal empties the output rather than leaving it as it
        // was.
        refused = "stale";
        EXPECT_FALSE(directory.recordingPathFor(name, refused)) << name;
        EXPECT_EQ(refused, "") << name;
    }
    ASSERT_TRUE(directory.recordingPathFor("voice.wav", second));
    // The prefixes alternate over the recordings that start: the refused ones do not count.
    const std::string base = directory.getPath();
    // Exactly one prefix character sits between the path and the name.
    ASSERT_EQ(first.size(), base.size() + 1 + std::string("voice.wav").size());
    EXPECT_EQ(first.substr(0, base.size()), base);
    // Three refusals lie between the two calls: had they drawn prefixes too, the alternation would
    // be back at the first one and this would fail.
    EXPECT_NE(first[base.size()], second[base.size()]);
    // Each refusal names the file and what it was for.
    const auto lines = logLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "../voice.wav: refused: the recording file name leaves the save directory");
}

TEST_F(SaveDirectoryTest, DatabasesAreNamedAfterTheProjectAndCloseOnceInOrder) {
    VLSSaveDirectory directory;
    directory.setPath(saveDirectory("book"));
    directory.openDatabases("book");
    ASSERT_NE(directory.getVariablesConnection(), nullptr);
    ASSERT_NE(directory.getProjectDatabase(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(directory.getPath() + "book_env.db"));
    EXPECT_TRUE(std::filesystem::exists(directory.getPath() + "book.db"));
    directory.closeDatabases();
    EXPECT_EQ(directory.getVariablesDatabase(), nullptr);
    EXPECT_EQ(directory.getVariablesConnection(), nullptr);
    EXPECT_EQ(directory.getProjectDatabase(), nullptr);
    directory.closeDatabases(); // and again when the directory goes away: nothing left to close
}

} // namespace
} // namespace vorlen
