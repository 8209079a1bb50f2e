// Video holders only name their file for the host's video player.

#include "tests/resources/MediaHolderTestSupport.h"
#include "vorlen/resources/VLSVideoHolder.h"

#include <gtest/gtest.h>

namespace vorlen {
namespace {

using test::boolean;
using test::MediaHoldersTest;

TEST_F(MediaHoldersTest, VideoHolderKeepsItsFlagAndHandsOutTheProjectPath) {
    writeBytes("clips/intro.mp4", "not decoded here");
    // Only the first holder carries key 301; the second shows that the flag is false when the key
    // is absent.
    VLSResourceManager* manager =
        project({holder(3005, 1, "clips/intro.mp4", {{301, boolean(true)}}),
                 holder(3005, 2, "clips/outro.mp4")});
    auto* intro = resource<VLSVideoHolder>(manager, 0);
    auto* outro = resource<VLSVideoHolder>(manager, 1);
    ASSERT_TRUE(intro && outro);
    EXPECT_TRUE(intro->getFlag());
    EXPECT_FALSE(outro->getFlag());
    EXPECT_EQ(intro->getRuntimeFullPath(), inProject("clips/intro.mp4"));
    EXPECT_TRUE(intro->isFileAccessible());
    // No file was written for the second holder, and being accessible depends on the file being
    // there.
    EXPECT_FALSE(outro->isFileAccessible());
    // The properties written back hold the name as it was given, relative to the project, not the
    // full path that getRuntimeFullPath() returns.
    VLSCodeDictionary* written = intro->properties();
    EXPECT_TRUE(static_cast<VLSNumber*>(written->getObjectForKey(301))->getBoolean());
    EXPECT_EQ(static_cast<VLSString*>(written->getObjectForKey(201))->getString(),
              "clips/intro.mp4");
}

} // namespace
} // namespace vorlen
