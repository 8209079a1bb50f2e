// Sprite sheets: the list beside the picture, frames by key, frames outside the list, and
// dropping the sheet again.

#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "tests/resources/MediaHolderTestSupport.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/resources/VLSSpriteFrame.h"
#include "vorlen/resources/VLSSpriteSheetHolder.h"

#include <gtest/gtest.h>

namespace vorlen {
namespace {

using test::arr;
using test::dict;
using test::MediaHoldersTest;
using test::num;
using test::str;

// A version 2 list of two 32 x 32 frames side by side, naming a picture other than the one
// shipped (the shipped list and picture carry the device suffix).
const char* const kSheetList = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>walk_0.png</key>
    <dict><key>frame</key><string>{{0,0},{32,32}}</string></dict>
    <key>walk_1.png</key>
    <dict><key>frame</key><string>{{32,0},{32,32}}</string></dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>walk.png</string>
  </dict>
</dict>
</plist>
)";

class SpriteSheetTest : public MediaHoldersTest {
public:
    // A sheet holder "walk.png" whose frames name walk_1, walk_0 and a key the list lacks.
    VLSSpriteSheetHolder* sheet() {
        VLSResourceManager* manager = project({holder(
            3003, 1, "art/walk.png",
            {{401, arr({dict({{201, str("second")}, {202, num(7)}, {203, str("walk_1.png")}}),
                        str("not a frame"), dict({{203, str("walk_0.png")}}),
                        dict({{203, str("walk_9.png")}})})}})});
        return resource<VLSSpriteSheetHolder>(manager, 0);
    }
    void writeSheet() {
        writePicture("walk_hd.png", Picture::Png, 64, 32, 0, 255, 0);
        writeBytes("walk_hd.plist", kSheetList);
    }
};

TEST(VLSSpriteSheetHolder, ListNameReplacesTheExtensionOfTheFileName) {
    const struct {
        const char* image;
        const char* list;
    } cases[] = {{"/p/sheet_hd.png", "/p/sheet_hd.plist"},
                 {"/p/a.b_hd.jpg", "/p/a.b_hd.plist"},
                 {"/p.d/sheet", "/p.d/sheet.plist"},
                 {"sheet.", "sheet.plist"}};
    for (const auto& c : cases) {
        std::string out = "old";
        VLSSpriteSheetHolder::getPlFilenameWithImageFilename(out, c.image);
        EXPECT_EQ(out, c.list) << c.image;
    }
}

TEST_F(SpriteSheetTest, TheMostFramesAreKeptAndOneMoreLeavesTheSheetWithoutFrames) {
    for (const std::size_t count : {kVLSSpriteSheetFramesMax, kVLSSpriteSheetFramesMax + 1}) {
        SCOPED_TRACE(count);
        engine::Log::clear();
        VLSArray* frames = VLSArray::array();
        for (std::size_t i = 0; i < count; ++i)
            frames->addObject(dict({{203, str("walk_0.png")}}));
        VLSResourceManager* manager = project({holder(3003, 1, "art/walk.png", {{401, frames}})});
        auto* holder = resource<VLSSpriteSheetHolder>(manager, 0);
        ASSERT_NE(holder, nullptr);
        const bool kept = count <= kVLSSpriteSheetFramesMax;
        EXPECT_EQ(holder->getFrames(false).size(), kept ? count : 0u);
        EXPECT_EQ(logLines().size(), kept ? 0u : 1u);
    }
}

TEST_F(SpriteSheetTest, FramesComeFromTheListBesideTheDevicePictureByKey) {
    writeSheet();
    VLSSpriteSheetHolder* holder = sheet();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getRuntimePlPath(), inProject("walk_hd.plist"));
    // Elements that are not dictionaries are no frames; nothing loads before it is asked.
    const auto& frames = holder->getFrames(false);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_FALSE(holder->areFramesLoaded());
    EXPECT_EQ(frames[0]->getName(), "second");
    EXPECT_EQ(frames[0]->getNumber(), 7u);
    EXPECT_EQ(frames[0]->getSheet(), holder);
    EXPECT_EQ(frames[0]->getCCSpriteFrame(), nullptr);

    engine::Log::clear();
    engine::SpriteFrame* second = holder->getCCSpriteFrameAtIndex(0);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(holder->areFramesLoaded());
    EXPECT_EQ(second->getRectInPixels().origin.x, 32.0f);
    EXPECT_EQ(second->getTexture(), holder->getLoadedTexture());
    ASSERT_NE(holder->getCCSpriteFrameAtIndex(1), nullptr);
    EXPECT_EQ(holder->getCCSpriteFrameAtIndex(1)->getRectInPixels().origin.x, 0.0f);
    // A key the list lacks and a position outside the list give no frame, without a complaint.
    EXPECT_EQ(holder->getCCSpriteFrameAtIndex(2), nullptr);
    EXPECT_EQ(holder->getCCSpriteFrameAtIndex(3), nullptr);
    EXPECT_TRUE(logLines().empty()) << logLines().front();
}

TEST_F(SpriteSheetTest, ClearingDropsTheFramesAndThePictureAndTheNextUseLoadsThemAgain) {
    writeSheet();
    VLSSpriteSheetHolder* holder = sheet();
    ASSERT_NE(holder, nullptr);
    holder->preloadData();
    ASSERT_NE(holder->getCCSpriteFrameAtIndex(0), nullptr);
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    EXPECT_TRUE(frames.isSheetLoaded(holder->getRuntimePlPath()));

    holder->clearCachedData();
    EXPECT_FALSE(holder->areFramesLoaded());
    EXPECT_EQ(holder->getFrames(false)[0]->getCCSpriteFrame(), nullptr);
    EXPECT_EQ(frames.getSpriteFrameByName("walk_1.png"), nullptr);
    EXPECT_FALSE(frames.isSheetLoaded(holder->getRuntimePlPath()));
    EXPECT_EQ(holder->getLoadedTexture(), nullptr);
    // The picture stays only as a kept texture of the cache, for a later showing.
    EXPECT_EQ(engine::TextureCache::shared().getTextureCount(), 1u);
    EXPECT_EQ(engine::TextureCache::shared().getKeptTextureCount(), 1u);

    EXPECT_NE(holder->getCCSpriteFrameAtIndex(0), nullptr);
}

TEST_F(SpriteSheetTest, FrameTakenOverByAnotherSheetStaysValid) {
    writeSheet();
    VLSSpriteSheetHolder* holder = sheet();
    ASSERT_NE(holder, nullptr);
    engine::SpriteFrame* second = holder->getCCSpriteFrameAtIndex(0);
    ASSERT_NE(second, nullptr);
    // The cache drops its frame of that name; the holder's frame is still usable.
    engine::SpriteFrameCache::shared().removeSpriteFrameByName("walk_1.png");
    EXPECT_EQ(holder->getCCSpriteFrameAtIndex(0), second);
    EXPECT_EQ(second->getRectInPixels().size.width, 32.0f);
}

TEST_F(SpriteSheetTest, MissingListOrPictureLeavesEveryFrameNullWithOneLine) {
    for (const char* missing : {"walk_hd.plist", "walk_hd.png"}) {
        SCOPED_TRACE(missing);
        writeSheet();
        std::filesystem::remove(inProject(missing));
        VLSSpriteSheetHolder* holder = sheet();
        ASSERT_NE(holder, nullptr);
        engine::Log::clear();
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(holder->getCCSpriteFrameAtIndex(i), nullptr);
        // Tried once until the sheet is cleared.
        EXPECT_EQ(logLines().size(), 1u);
        EXPECT_NE(logLines()[0].find(inProject(missing)), std::string::npos) << logLines()[0];
        holder->clearCachedData();
        writeSheet();
        EXPECT_NE(holder->getCCSpriteFrameAtIndex(0), nullptr);
        holder->clearCachedData();
    }
}

} // namespace
} // namespace vorlen
