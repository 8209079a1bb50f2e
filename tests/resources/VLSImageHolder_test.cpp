// Image holders: device-specific file names, the decoder chosen by the image type, the texture
// cache, and what a missing or broken picture gives.

#include "engine/render/Image.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"
#include "tests/resources/MediaHolderTestSupport.h"
#include "vorlen/core/VLFWriter.h"
#include "vorlen/player/VLSDevice.h"
#include "vorlen/player/VLSDeviceInfo.h"
#include "vorlen/resources/VLSImageHolder.h"

#include <gtest/gtest.h>

namespace vorlen {
namespace {

using test::arr;
using test::dict;
using test::MediaHoldersTest;
using test::num;
using test::str;

// The device name goes in before the last dot, so "a.b.png" becomes "a.b_hd.png", and at the end
// when there is no extension. An empty file name stays empty instead of turning into "_phone".
TEST_F(MediaHoldersTest, DeviceNamesKeepNameAndExtensionAndDropTheDirectory) {
    const struct {
        const char* file;
        const char* device; // null: the main model device ("hd")
        const char* expected;
    } cases[] = {
        {"art/cat.png", "phone", "cat_phone.png"},
        {"art/cat.png", nullptr, "cat_hd.png"},
        {"cat", nullptr, "cat_hd"},
        {"a.b.png", nullptr, "a.b_hd.png"},
        {"", "phone", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        VLSResourceManager* manager = project({holder(3002, 1, c.file)});
        auto* image = resource<VLSImageHolder>(manager, 0);
        ASSERT_NE(image, nullptr);
        VLSDeviceInfo* info = manager->getDeviceInfo();
        // Index 1 is the phone in the fixture's device list; a null device asks for the main model
        // device.
        VLSDevice* device = c.device ? info->getDeviceAtIndex(1) : nullptr;
        if (c.device) {
            ASSERT_EQ(device->getName(), c.device);
        }
        EXPECT_EQ(image->getFilenameForDevice(device), c.expected);
    }
    EXPECT_EQ(VLSImageHolder::getNameField("cover", "3"), "cover_IH_3");
}

// Two holders share one file name so that one can compute its run-time name before a current
// device is set and the other after.
TEST_F(MediaHoldersTest, RuntimeNameFollowsTheCurrentDeviceAndResolvesInTheProject) {
    VLSResourceManager* manager = project(
        {holder(3002, 1, "art/cat.png"), holder(3002, 2, "art/cat.png"), holder(3002, 3, "")});
    auto* withoutCurrent = resource<VLSImageHolder>(manager, 0);
    auto* onPhone = resource<VLSImageHolder>(manager, 1);
    auto* empty = resource<VLSImageHolder>(manager, 2);
    ASSERT_TRUE(withoutCurrent && onPhone && empty);
    // No current device yet: the main model device.
    EXPECT_EQ(withoutCurrent->getRuntimeFilename(), "cat_hd.png");
    // Must come after the first holder was asked and before the second one is, because a holder
    // computes its run-time name once and then keeps it.
    manager->getDeviceInfo()->setCurrentDevice(manager->getDeviceInfo()->getDeviceAtIndex(1));
    EXPECT_EQ(onPhone->getRuntimeFilename(), "cat_phone.png");
    EXPECT_EQ(onPhone->getRuntimeFullPath(), inProject("cat_phone.png"));
    // Kept once computed: the device chosen at load time stays.
    EXPECT_EQ(withoutCurrent->getRuntimeFilename(), "cat_hd.png");
    // Without a file name there is no path to resolve either, and asking for the texture gives
    // null.
    EXPECT_EQ(empty->getRuntimeFilename(), "");
    EXPECT_EQ(empty->getRuntimeFullPath(), "");
    EXPECT_EQ(empty->getTexture(), nullptr);
}

// Takes the whole route from a project file on disk to a texture. The screen size is set before
// loading because the device is picked then: 1136 by 640 matches the phone exactly. Only the
// phone's picture is written, so picking the other device would leave the holder without a
// texture.
TEST_F(MediaHoldersTest, LoadedProjectShowsThePictureOfTheDeviceThatFitsTheScreen) {
    setScreen(1136, 640);
    VLFWriter writer(dict({{102, str("p")},
                           {104, dict({{101, num(0)},
                                       {102, arr({test::device("hd", "1024,768"),
                                                  test::device("phone", "1136,640")})}})},
                           {106, num(1)},
                           {107, arr({holder(3002, 1, "art/cat.png")})}}),
                     1.0f);
    // The loader is given only the project id and the folder, so the file name has to be the id
    // followed by "_RM.vltf".
    ASSERT_TRUE(writer.writeFile(inProject("p_RM.vltf")));
    writePicture("cat_phone.png", Picture::Png, 3, 2, 255, 255, 255);
    saveDirectory("p");
    VLSResourceManager* manager =
        VLSResourceManager::getResourceManagerForProjectId("p", m_project.c_str());
    ASSERT_NE(manager, nullptr);
    auto* image = resource<VLSImageHolder>(manager, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getRuntimeFilename(), "cat_phone.png");
    ASSERT_NE(image->getTexture(), nullptr);
    EXPECT_EQ(image->getTexture()->getPixelsWide(), 3);
}

// The stored type alone decides: 2 reads JPEG, 1 reads TIFF, and 0 as well as the unlisted 7 read
// PNG. The content is not used to correct a wrong type, so a valid PNG marked 2 yields no texture.
// The neutral ".img" extension gives no hint of the format.
TEST_F(MediaHoldersTest, ImageTypePicksTheDecoderWhateverTheFileHolds) {
    const struct {
        std::int32_t type;
        Picture written;
        bool decodes;
    } cases[] = {
        {0, Picture::Png, true},   {7, Picture::Png, true},    {2, Picture::Jpeg, true},
        {1, Picture::Tiff, true},  {2, Picture::Png, false},   {1, Picture::Png, false},
        {0, Picture::Jpeg, false}, {-1, Picture::Tiff, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " case " << n);
        // Textures are cached by full path, so a new name per case keeps an earlier case's texture
        // from being found. The picture is written as "pic0_hd.img" because the holder of
        // "pic0.img" looks for the main device's name.
        const std::string file = "pic" + std::to_string(n++);
        writePicture(file + "_hd.img", c.written, 4, 3, 0, 0, 255);
        VLSResourceManager* manager =
            project({holder(3002, 1, file + ".img", {{302, num(c.type)}})});
        auto* image = resource<VLSImageHolder>(manager, 0);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getImageType(), c.type);
        // Drops lines from building the project, so the count below covers the decoding attempt
        // alone.
        engine::Log::clear();
        engine::Texture* texture = image->getTexture();
        ASSERT_EQ(texture != nullptr, c.decodes);
        if (!texture) {
            EXPECT_EQ(logLines().size(), 1u);
            continue;
        }
        EXPECT_EQ(texture->getPixelsWide(), 4);
        EXPECT_EQ(texture->getPixelsHigh(), 3);
        const engine::Image::Pixel pixel = texture->getImage()->pixelAt(1, 1);
        // JPEG is lossy, so the pure blue that was written may come back slightly off; the margins
        // allow for that.
        EXPECT_LE(pixel.r, 2);
        EXPECT_GE(pixel.b, 253);
        EXPECT_EQ(pixel.a, 255);
        // Cached under the run-time full path and kept by the holder.
        EXPECT_EQ(engine::TextureCache::shared().getTextureForKey(image->getRuntimeFullPath()),
                  texture);
        EXPECT_EQ(image->getTexture(), texture);
    }
}

// A page left lets go of its pictures; shown again (by the same or a new holder of the file)
// it decodes nothing while the file holds the same bytes, and the new picture once it does not.
TEST_F(MediaHoldersTest, APictureShownAgainIsNotDecodedAgainUnlessItsFileChanged) {
    writePicture("sky_hd.png", Picture::Png, 8, 8, 0, 0, 255);
    VLSResourceManager* manager = project({holder(3002, 1, "sky.png", {})});
    auto* image = resource<VLSImageHolder>(manager, 0);
    ASSERT_NE(image, nullptr);
    // Stands for a page that uses the picture. The matching decrease below brings the use count
    // back to zero, which is what lets the holder give up its texture.
    image->increaseReference();
    engine::Texture* first = image->getTexture();
    ASSERT_NE(first, nullptr);
    // Read after the first load, so an unchanged count later proves that the picture came from
    // memory.
    const unsigned long long decodes = engine::Image::getDecodeCount();
    image->decreaseReference(); // the last user: the page was left
    // With no user left, the texture is still held by the cache, ready to be handed out again.
    EXPECT_EQ(engine::TextureCache::shared().getKeptTextureCount(), 1u);
    image->increaseReference();
    EXPECT_EQ(image->getTexture(), first);
    EXPECT_EQ(engine::Image::getDecodeCount(), decodes);
    image->decreaseReference();

    // Another project's holder of the same file finds it too.
    VLSResourceManager* again = project({holder(3002, 1, "sky.png", {})});
    auto* other = resource<VLSImageHolder>(again, 0);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getTexture(), first);
    EXPECT_EQ(engine::Image::getDecodeCount(), decodes);
    // Makes the holder let go of its own texture. Otherwise the next request would return the one
    // it holds without looking at the file again.
    other->clearCachedData();

    // The file changes: the next showing decodes it and shows the new pixels.
    writePicture("sky_hd.png", Picture::Png, 8, 8, 255, 0, 0);
    engine::Texture* changed = other->getTexture();
    ASSERT_NE(changed, nullptr);
    EXPECT_NE(changed, first);
    // Exactly one more decode: the new bytes are read once, and none of the earlier showings added
    // to the count.
    EXPECT_EQ(engine::Image::getDecodeCount(), decodes + 1);
    EXPECT_GE(changed->getImage()->pixelAt(1, 1).r, 253);
}

TEST_F(MediaHoldersTest, MissingOrBrokenPictureGivesNoTextureOneLineAndIsTriedAgain) {
    // Writes a valid picture and reads its raw bytes back, to be cut short or used as the good
    // replacement. Both formats go through the same file, which works because the bytes are copied
    // out before the next call overwrites it.
    auto whole = [this](Picture format) {
        writePicture("whole_hd.img", format, 16, 16, 10, 20, 30);
        std::ifstream in(inProject("whole_hd.img"), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string png = whole(Picture::Png);
    const std::string jpeg = whole(Picture::Jpeg);
    // The damage differs by case. The 40 bytes kept of the PNG cover its signature and header
    // chunk (8 + 25 = 33) and stop 7 bytes into the next chunk, so the size is readable but the
    // pixels are not. One JPEG loses its second half, and the other keeps just its 2-byte start
    // marker.
    const struct {
        const char* file;
        std::int32_t type;
        std::string written; // what the file holds at first; empty: no file
        const std::string& good;
    } cases[] = {
        {"cut.png", 0, png.substr(0, 40), png},
        {"cut.jpg", 2, jpeg.substr(0, jpeg.size() / 2), jpeg},
        {"header.jpg", 2, jpeg.substr(0, 2), jpeg},
        {"missing.png", 0, "", png},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        VLSResourceManager* manager = project({holder(3002, 1, c.file, {{302, num(c.type)}})});
        auto* image = resource<VLSImageHolder>(manager, 0);
        ASSERT_NE(image, nullptr);
        // Written under the run-time name, since that is the file the holder opens; the original
        // name would leave every case looking like a missing file.
        if (!c.written.empty())
            writeBytes(image->getRuntimeFilename(), c.written);
        engine::Log::clear();
        // Taken before the attempt, so that a failed load leaving an entry in the cache would be
        // noticed.
        const std::size_t cached = engine::TextureCache::shared().getTextureCount();
        EXPECT_EQ(image->getTexture(), nullptr);
        ASSERT_EQ(logLines().size(), 1u);
        // The log line must carry the full path, so that the picture at fault can be found from
        // the log.
        EXPECT_NE(logLines()[0].find(image->getRuntimeFullPath()), std::string::npos)
            << logLines()[0];
        EXPECT_EQ(engine::TextureCache::shared().getTextureCount(), cached);
        // Nothing was kept: a good file in its place loads on the next try.
        writeBytes(image->getRuntimeFilename(), c.good);
        EXPECT_NE(image->getTexture(), nullptr);
    }
}

TEST_F(MediaHoldersTest, ImagePropertiesAreReadAndWrittenBack) {
    VLSResourceManager* manager =
        project({holder(3002, 4, "a.png", {{301, str("20,10")}, {302, num(2)}})});
    // The slot follows the holder's own number, not its place in the list: number 4 lands at index
    // 3 although it is the only resource.
    auto* image = resource<VLSImageHolder>(manager, 3);
    ASSERT_NE(image, nullptr);
    EXPECT_FLOAT_EQ(image->getImageSize().width, 20.0f);
    EXPECT_FLOAT_EQ(image->getImageSize().height, 10.0f);
    // Writing back uses the same keys as reading: the size returns to its "width,height" text, the
    // type stays an integer, and key 1 holds the class code needed to build the holder again.
    VLSCodeDictionary* written = image->properties();
    EXPECT_EQ(static_cast<VLSString*>(written->getObjectForKey(301))->getString(), "20,10");
    EXPECT_EQ(static_cast<VLSNumber*>(written->getObjectForKey(302))->getInteger(), 2);
    EXPECT_EQ(static_cast<VLSNumber*>(written->getObjectForKey(1))->getInteger(), 3002);
}

} // namespace
} // namespace vorlen
