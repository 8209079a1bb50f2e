// Media holders in general: file names resolved inside the project directory, accessibility,
// use counts, the factory's holder classes and the resource manager's holder paths.

#include "engine/base/ReleasePool.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"
#include "tests/resources/MediaHolderTestSupport.h"
#include "vorlen/actions/VLSAction.h"
#include "vorlen/resources/VLSAudioHolder.h"
#include "vorlen/resources/VLSClassFactory.h"
#include "vorlen/resources/VLSImageHolder.h"
#include "vorlen/resources/VLSMedium.h"
#include "vorlen/resources/VLSParticleHolder.h"
#include "vorlen/resources/VLSSlicedAudioHolder.h"
#include "vorlen/resources/VLSSpriteSheetHolder.h"
#include "vorlen/resources/VLSVideoHolder.h"

#include <gtest/gtest.h>

namespace vorlen {
namespace {

using test::MediaHoldersTest;
using test::num;
using test::str;

// Walks the six codes both ways: code to object, object to class name, name back to code. The
// second half is a round trip, in which a file name set on one holder has to come out of another
// holder built from the first one's properties.
TEST_F(MediaHoldersTest, FactoryMakesEveryHolderClassWithItsCode) {
    const struct {
        std::uint32_t code;
        const char* name;
    } cases[] = {{3001, "VLSAudioHolder"},       {3002, "VLSImageHolder"},
                 {3003, "VLSSpriteSheetHolder"}, {3004, "VLSParticleHolder"},
                 {3005, "VLSVideoHolder"},       {3006, "VLSSlicedAudioHolder"}};
    for (const auto& c : cases) {
        VLSResource* resource = VLSClassFactory::allocForClassCode(c.code);
        // A dynamic_cast of null gives null, so this one check covers both an unknown code and a
        // class that is no medium. The static_casts below rely on it.
        ASSERT_NE(dynamic_cast<VLSMedium*>(resource), nullptr) << c.name;
        EXPECT_EQ(resource->getClassName(), c.name);
        EXPECT_EQ(VLSClassFactory::classCodeForClassName(c.name), c.code);
        // What properties() writes makes the same holder again.
        auto* medium = static_cast<VLSMedium*>(resource);
        medium->setFileName("a/b.png");
        VLSResource* copy = VLSClassFactory::allocForClassCode(c.code);
        copy->initWithProperties(medium->properties());
        EXPECT_EQ(static_cast<VLSMedium*>(copy)->getFileName(), "a/b.png") << c.name;
        // Both objects came from the factory with a reference that belongs to the caller, so the
        // test releases the copy and the first holder itself.
        copy->release();
        resource->release();
    }
}

// Since the outside file exists too, an empty path for it can only come from the name being
// refused, not from a failed look on the disk. "sub/../../outside.wav" shows why the first part of
// a name is not enough to judge it: "sub/.." is back at the project folder and the next ".."
// leaves it.
TEST_F(MediaHoldersTest, FileNamesResolveInsideTheProjectAndUnsafeNamesCountAsMissing) {
    // A file of every name exists where the name points, even outside the project.
    writeBytes("voice.wav", "x");
    writeBytes("sub/voice.wav", "x");
    writeBytes("../outside.wav", "x");
    const struct {
        const char* file;
        const char* path; // relative to the project folder; null for none
        // Whether asking for the path writes a line. The empty name has no path either, but is
        // passed over silently.
        bool logged;
    } cases[] = {
        {"voice.wav", "voice.wav", false}, {"sub/voice.wav", "sub/voice.wav", false},
        {"../outside.wav", nullptr, true}, {"sub/../../outside.wav", nullptr, true},
        {"/etc/hostname", nullptr, true},  {"", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        VLSResourceManager* manager = project({holder(3001, 1, c.file)});
        auto* audio = resource<VLSAudioHolder>(manager, 0);
        ASSERT_NE(audio, nullptr);
        // Cleared after loading, so that the count below covers just the path requests.
        engine::Log::clear();
        const std::string expected = c.path ? inProject(c.path) : "";
        EXPECT_EQ(audio->getRuntimeFullPath(), expected);
        EXPECT_EQ(audio->isFileAccessible(), c.path != nullptr);
        // The path is computed once: asking again logs nothing more.
        EXPECT_EQ(audio->getRuntimeFullPath(), expected);
        // Two path requests and one accessibility check have run by now, so a refusal that was
        // worked out afresh for each would show up as more than one line.
        ASSERT_EQ(logLines().size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_NE(logLines()[0].find(c.file), std::string::npos) << logLines()[0];
        }
    }
}

TEST_F(MediaHoldersTest, SetPathReplacesTheComputedOneAndNullComputesItAgain) {
    VLSResourceManager* manager = project({holder(3005, 1, "clip.mp4")});
    auto* video = resource<VLSVideoHolder>(manager, 0);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->getRuntimeFullPath(), inProject("clip.mp4"));
    // A path set from outside is taken as it stands: this one is not in the project folder and no
    // such file was written.
    video->setRuntimeFullPath("/saved/clip.mp4");
    EXPECT_EQ(video->getRuntimeFullPath(), "/saved/clip.mp4");
    // Null drops the set path, and the next request derives it from the file name again.
    video->setRuntimeFullPath(nullptr);
    EXPECT_EQ(video->getRuntimeFullPath(), inProject("clip.mp4"));
}

// The holder is built directly from a dictionary, so it knows its file name (code 201) but has no
// project directory to resolve it in. The path is then empty and the accessibility check answers
// false.
TEST_F(MediaHoldersTest, HolderWithoutManagerHasNoPathAndIsNotAccessible) {
    VLSAudioHolder audio(test::dict({{201, str("voice.wav")}}));
    EXPECT_EQ(audio.getFileName(), "voice.wav");
    EXPECT_EQ(audio.getRuntimeFullPath(), "");
    EXPECT_FALSE(audio.isFileAccessible());
}

// The picture exists only as cover_hd.png while the holder names cover.png, so the final true also
// shows that the _hd variant satisfies the check. The third resource is a plain one (code 1000)
// without a file and must not count as unreachable.
TEST_F(MediaHoldersTest, ReachabilityFailsWhileOneHolderNamesAMissingFile) {
    writePicture("cover_hd.png", Picture::Png, 2, 2, 255, 0, 0);
    VLSResourceManager* manager =
        project({holder(3002, 1, "cover.png"), holder(3001, 2, "theme.wav"),
                 test::dict({{1, num(1000)}, {101, num(3)}})});
    EXPECT_FALSE(manager->checkIsAllResourcesReachable());
    writeSound("theme.wav", 0.1);
    // The same manager now answers true, so the earlier failure was not remembered.
    EXPECT_TRUE(manager->checkIsAllResourcesReachable());
}

// Use count and reference count move together: two uses add two references, and each decrease
// takes one of both. The loaded texture stays while the use count is 1 and is let go when it
// reaches 0.
TEST_F(MediaHoldersTest, LastUserDropsTheLoadedDataAndEachUserHoldsAReference) {
    writePicture("cover_hd.png", Picture::Png, 2, 2, 255, 0, 0);
    VLSResourceManager* manager = project({holder(3002, 1, "cover.png")});
    auto* image = resource<VLSImageHolder>(manager, 0);
    ASSERT_NE(image, nullptr);
    // Taken as a baseline, so that the test does not depend on how many references the table and
    // its manager hold.
    const int references = image->getReferenceCount();
    image->increaseReference();
    image->increaseReference();
    EXPECT_EQ(image->getUseCount(), 2);
    EXPECT_EQ(image->getReferenceCount(), references + 2);
    ASSERT_NE(image->getTexture(), nullptr);
    // The cache files the texture under the holder's full path. The key is copied here for the
    // lookups after the holder has dropped its texture.
    const std::string key = image->getRuntimeFullPath();

    image->decreaseReference();
    EXPECT_EQ(image->getUseCount(), 1);
    EXPECT_EQ(image->getReferenceCount(), references + 1);
    EXPECT_NE(image->getLoadedTexture(), nullptr);
    EXPECT_NE(engine::TextureCache::shared().getTextureForKey(key), nullptr);

    image->decreaseReference();
    EXPECT_EQ(image->getUseCount(), 0);
    EXPECT_EQ(image->getReferenceCount(), references);
    EXPECT_EQ(image->getLoadedTexture(), nullptr);
    // Only the texture cache still has it, as a kept picture for a later showing, which gives
    // way to pictures that need the room.
    engine::ReleasePool::current().drain();
    engine::Texture* kept = engine::TextureCache::shared().getTextureForKey(key);
    ASSERT_NE(kept, nullptr);
    // One reference is the cache's own. The drain above comes first, so that releases still
    // waiting in the pool do not blur this count.
    EXPECT_EQ(kept->getReferenceCount(), 1);
    EXPECT_EQ(engine::TextureCache::shared().getKeptTextureCount(), 1u);
}

// Root entry 118 names holder 1 as the capture holder, which moves its path from the project
// folder to the save directory. Names that climb out or are absolute give an empty path and one
// line.
TEST_F(MediaHoldersTest, CaptureHolderPointsIntoTheSaveDirectoryUnlessItsNameLeavesIt) {
    const struct {
        const char* file;
        bool inSaveDirectory;
    } cases[] = {{"shot.png", true},
                 {"shots/shot.png", true},
                 {"../shot.png", false},
                 {"/tmp/shot.png", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Cleared before the project is loaded, so the single line expected for a refused name
        // covers loading and the path request together.
        engine::Log::clear();
        VLSResourceManager* manager = project({holder(3002, 1, c.file)}, {{118, num(1)}});
        auto* capture = resource<VLSImageHolder>(manager, 0);
        ASSERT_NE(capture, nullptr);
        EXPECT_EQ(capture->getRuntimeFullPath(),
                  c.inSaveDirectory ? manager->getSaveDirectory() + c.file : "");
        EXPECT_EQ(logLines().size(), c.inSaveDirectory ? 0u : 1u);
    }
}

// Root entry 115 makes holder 1 the recording holder. Its name climbs two folders up, so starting
// a recording must stop with one line that quotes the name.
TEST_F(MediaHoldersTest, RecordingIntoANameThatLeavesTheSaveDirectoryIsRefused) {
    VLSResourceManager* manager = project({holder(3001, 1, "../../voice.wav")}, {{115, num(1)}});
    auto* recording = resource<VLSAudioHolder>(manager, 0);
    ASSERT_NE(recording, nullptr);
    engine::Log::clear();
    manager->startRecordingVoice(nullptr);
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find("../../voice.wav"), std::string::npos) << logLines()[0];
    // The holder's path was not pointed anywhere; the name is refused there too.
    EXPECT_EQ(recording->getRuntimeFullPath(), "");
}

// Records that it was interrupted.
class InterruptedAction : public VLSAction {
public:
    // Counts instead of setting a flag, so that a second interruption would be noticed.
    void interrupt() override { ++interrupts; }
    int interrupts = 0;
};

// The holder is in use by a player when the recording starts. The player must be interrupted once,
// and the holder's path must move to the save directory with the recording prefix in front of the
// file name, such as "2voice.wav".
TEST_F(MediaHoldersTest, RecordingInterruptsThePlayerOfTheHolderAndPointsItIntoTheSaveDirectory) {
    VLSResourceManager* manager = project({holder(3001, 1, "voice.wav")}, {{115, num(1)}});
    auto* recording = resource<VLSAudioHolder>(manager, 0);
    ASSERT_NE(recording, nullptr);
    auto* player = new InterruptedAction();
    recording->playForAction(player, false);
    // The prefix counter is process-wide: peek at the next prefix, then leave the counter as
    // it was found (two steps bring it back).
    const std::string prefix = VLSResourceManager::nextRecordingPrefix();
    VLSResourceManager::nextRecordingPrefix();
    manager->startRecordingVoice(nullptr);
    // Four steps in all: if the peek gave "2", the next step gives "1", the recording takes "2"
    // and this one gives "1", which leaves the counter where it was.
    VLSResourceManager::nextRecordingPrefix();
    EXPECT_EQ(player->interrupts, 1);
    EXPECT_EQ(recording->getRuntimeFullPath(), manager->getSaveDirectory() + prefix + "voice.wav");
    manager->stopRecordingVoice();
    // The holder is told to stop for the player before the test gives up its own reference to it.
    recording->stopForAction(player);
    player->release();
}

} // namespace
} // namespace vorlen
