/*
 * Drives the texture cache through both its entrances, picture files on disk and pixel buffers
 * handed over with a key, and then through the ways a texture leaves it: removal, a purge of
 * unused textures and two pixel budgets. The cache is one shared object, so the expected counts
 * rely on a test finding it empty at its start. Several tests drain the release pool before they
 * count references or treat a texture as unused, so that references still waiting there do not
 * blur the result.
 */
#include "engine/base/Limits.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"
#include "engine/system/FileUtils.h"
#include "tests/engine/ImageTestSupport.h"
#include "tests/engine/MediaTestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace media_test;

class TextureCacheTest : public MediaTest {
protected:
    // A 3 x 2 picture of coded colours.
    std::string writeSmall(const std::string& name) { return writePicture(name, 3, 2, coded); }
};

TEST_F(TextureCacheTest, FileTextureHasPixelAndPointSizesAndTheDecodedPixels) {
    const std::string file = writeSmall("small.png");
    Texture* texture = TextureCache::shared().addImage(file);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 3);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    EXPECT_EQ(texture->getContentSizeInPixels(), Size(3, 2));
    EXPECT_EQ(texture->getContentSize(), Size(3, 2));
    const PixelSource source = texture->getPixelSource();
    // Asserted rather than expected, because the pixels are read through the source's pointer just
    // below.
    ASSERT_TRUE(source.isValid());
    EXPECT_EQ(source.width, 3);
    EXPECT_EQ(source.height, 2);
    // Pixel (2, 1): the last of the second row.
    const std::uint8_t* p = source.pixels + source.stride * 1 + 2 * 4;
    // A pixel is four bytes in the order red, green, blue, alpha, and the stride is in bytes, so
    // the bytes read start at stride + 8.
    const Color4B expected = coded(2, 1);
    EXPECT_EQ(p[0], expected.r);
    EXPECT_EQ(p[1], expected.g);
    EXPECT_EQ(p[2], expected.b);
    EXPECT_EQ(p[3], 255);
}

TEST_F(TextureCacheTest, PointSizeFollowsTheContentScaleFactor) {
    Texture* texture = TextureCache::shared().addImage(writeSmall("small.png"));
    ASSERT_NE(texture, nullptr);
    // The factor changes after the texture was made, so the point size has to follow the current
    // factor: 3 / 2 = 1.5 and 2 / 2 = 1. The pixel size stays as loaded.
    Director::shared().setContentScaleFactor(2.0f);
    EXPECT_EQ(texture->getContentSize(), Size(1.5f, 1.0f));
    EXPECT_EQ(texture->getContentSizeInPixels(), Size(3, 2));
}

TEST_F(TextureCacheTest, OneTexturePerFullPathWhateverTheNameUsed) {
    const std::string file = writeSmall("small.png");
    // With the test's folder as search path, the bare name resolves to the same full path as the
    // absolute one, and that path is the key.
    FileUtils::shared().setSearchPaths({m_dir});
    Texture* byFull = TextureCache::shared().addImage(file);
    Texture* byRelative = TextureCache::shared().addImage("small.png");
    ASSERT_NE(byFull, nullptr);
    EXPECT_EQ(byRelative, byFull);
    EXPECT_EQ(TextureCache::shared().getTextureCount(), 1u);
    EXPECT_EQ(TextureCache::shared().getKeyForTexture(byFull), file);
    EXPECT_EQ(TextureCache::shared().getTextureForKey(file), byFull);
    // Lookup resolves a relative name just as loading does, so either spelling finds the entry.
    EXPECT_EQ(TextureCache::shared().getTextureForKey("small.png"), byFull);
}

TEST_F(TextureCacheTest, DecoderIsChosenByContentNotByExtension) {
    // A JPEG and a TIFF stored under misleading names.
    const imagetest::Bytes jpeg =
        imagetest::writeJpeg(8, 8, imagetest::JpegColor::Grey, imagetest::Bytes(64, 90));
    // The stream is a temporary: it is destroyed at the end of the statement, which flushes and
    // closes the file before the cache opens it.
    std::ofstream(path("photo.png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()),
               static_cast<std::streamsize>(jpeg.size()));
    // Two pixels wide, one high, three samples each: the bytes 1, 2, 3 are the left pixel and 4,
    // 5, 6 the right one.
    imagetest::TiffLayout layout{2, 1, 3, PHOTOMETRIC_RGB, 0, COMPRESSION_NONE, {1, 2, 3, 4, 5, 6}};
    const imagetest::Bytes tiff = imagetest::writeTiff(layout);
    std::ofstream(path("scan.jpg"), std::ios::binary)
        .write(reinterpret_cast<const char*>(tiff.data()),
               static_cast<std::streamsize>(tiff.size()));

    Texture* photo = TextureCache::shared().addImage(path("photo.png"));
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->getPixelsWide(), 8);
    // JPEG is lossy, so the grey of 90 may come back slightly off; the uncompressed TIFF below is
    // compared exactly.
    EXPECT_NEAR(photo->getImage()->pixelAt(4, 4).g, 90, 3);
    Texture* scan = TextureCache::shared().addImage(path("scan.jpg"));
    ASSERT_NE(scan, nullptr);
    // The file has no alpha samples, so the decoded pixel is opaque.
    EXPECT_EQ(scan->getImage()->pixelAt(1, 0), (Image::Pixel{4, 5, 6, 255}));
}

TEST_F(TextureCacheTest, FailuresNameTheFileCacheNothingAndAreRetried) {
    // Only the name is built here; the file is written at the end of the test, to show that an
    // earlier failure is not remembered.
    const std::string missing = path("later.png");
    std::string error;
    EXPECT_EQ(TextureCache::shared().addImage(missing, &error), nullptr);
    EXPECT_EQ(error, missing + ": file not found");
    EXPECT_EQ(TextureCache::shared().getTextureCount(), 0u);

    writeText("garbage.png", "this is not a picture");
    EXPECT_EQ(TextureCache::shared().addImage(path("garbage.png"), &error), nullptr);
    EXPECT_EQ(error, path("garbage.png") + ": not a PNG, JPEG or TIFF picture");

    // A PNG cut short: the decoder's message names the full path.
    writeSmall("whole.png");
    std::string bytes;
    {
        std::ifstream in(path("whole.png"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Half the file still holds the PNG signature, so the picture is recognised by its content and
    // fails later, in the decoder, with another message than the garbage above.
    writeText("cut.png", bytes.substr(0, bytes.size() / 2));
    EXPECT_EQ(TextureCache::shared().addImage(path("cut.png"), &error), nullptr);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the message begins with this text; what the decoder adds after it is left open.
    EXPECT_EQ(error.rfind(path("cut.png") + ": bad PNG data", 0), 0u) << error;
    EXPECT_FALSE(logged(path("cut.png")).empty());

    writeText("empty.png", "");
    // An empty file gets its own message, distinct from that for content of an unknown format.
    EXPECT_EQ(TextureCache::shared().addImage(path("empty.png"), &error), nullptr);
    EXPECT_NE(error.find("could not be read or is empty"), std::string::npos);
    EXPECT_EQ(TextureCache::shared().getTextureCount(), 0u);

    // The file appears: the next call loads it.
    writeSmall("later.png");
    EXPECT_NE(TextureCache::shared().addImage(missing), nullptr);
    EXPECT_EQ(TextureCache::shared().getTextureCount(), 1u);
}

// Keys given by the caller need not be paths. The first picture under a key wins: the second call
// returns the existing texture, whose pixel is still red, and the blue picture does not replace
// it.
TEST_F(TextureCacheTest, AddingUnderAnExistingKeyAnswersTheTextureAlreadyThere) {
    const std::uint8_t red[4] = {255, 0, 0, 255};
    const std::uint8_t blue[4] = {0, 0, 255, 255};
    Texture* first =
        TextureCache::shared().addImage(Image::createWithPixels(red, 1, 1), "canvas_b1");
    ASSERT_NE(first, nullptr);
    Texture* second =
        TextureCache::shared().addImage(Image::createWithPixels(blue, 1, 1), "canvas_b1");
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->getImage()->pixelAt(0, 0), (Image::Pixel{255, 0, 0, 255}));
    // A null picture or an empty key is refused without adding an entry, so the count stays at
    // one.
    EXPECT_EQ(TextureCache::shared().addImage(nullptr, "other"), nullptr);
    EXPECT_EQ(TextureCache::shared().addImage(Image::createWithPixels(red, 1, 1), ""), nullptr);
    EXPECT_EQ(TextureCache::shared().getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, RemovedTextureLivesOnWhileASpriteShowsIt) {
    Texture* texture = TextureCache::shared().addImage(writeSmall("small.png"));
    ASSERT_NE(texture, nullptr);
    Sprite* sprite = Sprite::createWithTexture(texture);
    ASSERT_NE(sprite, nullptr);
    // Retained before the drain, which would otherwise drop the reference the pool holds for a
    // newly created sprite and could destroy it.
    sprite->retain();
    ReleasePool::current().drain();
    // Taken after the drain, so it covers the lasting holders, the cache and the sprite among
    // them. The test compares against this number instead of fixing an absolute one.
    const int held = texture->getReferenceCount();

    EXPECT_TRUE(TextureCache::shared().removeTexture(texture));
    EXPECT_EQ(texture->getReferenceCount(), held - 1);
    EXPECT_EQ(TextureCache::shared().getTextureForKey(path("small.png")), nullptr);
    // A second removal must report false and not release again, or it would take away the
    // reference the sprite depends on.
    EXPECT_FALSE(TextureCache::shared().removeTexture(texture)) << "not held any more";
    EXPECT_EQ(sprite->getTexture(), texture);
    EXPECT_EQ(texture->getPixelsWide(), 3);

    // Loading the file again makes a new texture.
    Texture* again = TextureCache::shared().addImage(path("small.png"));
    ASSERT_NE(again, nullptr);
    // The old texture is still alive through the sprite, so its address cannot have been reused
    // and comparing pointers does prove a new object.
    EXPECT_NE(again, texture);
    sprite->release();
}

TEST_F(TextureCacheTest, RemovalByKeyPurgeOfUnusedAndRemoveAll) {
    Texture* kept = TextureCache::shared().addImage(writeSmall("kept.png"));
    Texture* loose = TextureCache::shared().addImage(writeSmall("loose.png"));
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(loose, nullptr);
    // This reference stands for a user outside the cache. After the drain, the other texture has
    // the cache as its only holder, which is what makes it unused.
    kept->retain();
    ReleasePool::current().drain();

    // The return value is the number of textures dropped: one, since the retained texture is
    // passed over.
    EXPECT_EQ(TextureCache::shared().removeUnusedTextures(), 1u);
    EXPECT_EQ(TextureCache::shared().getTextureForKey(path("loose.png")), nullptr);
    EXPECT_EQ(TextureCache::shared().getTextureForKey(path("kept.png")), kept);

    // The purge has already taken this entry, so removing by its key finds nothing and answers
    // false.
    EXPECT_FALSE(TextureCache::shared().removeTextureForKey(path("loose.png")));
    EXPECT_TRUE(TextureCache::shared().removeTextureForKey(path("kept.png")));
    // The cache has given up its reference and only the test's own is left, so the pointer stays
    // valid until the release at the end.
    EXPECT_EQ(kept->getReferenceCount(), 1);
    EXPECT_EQ(TextureCache::shared().getTextureCount(), 0u);

    TextureCache::shared().addImage(path("kept.png"));
    TextureCache::shared().addImage(path("loose.png"));
    EXPECT_EQ(TextureCache::shared().getTextureCount(), 2u);
    TextureCache::shared().removeAllTextures();
    EXPECT_EQ(TextureCache::shared().getTextureCount(), 0u);
    kept->release();
}

// A picture of 2048 x 1024 (2^21 pixels) under the key, added to the cache.
Texture* addBig(const std::string& key) {
    // Four bytes per pixel, 8,388,608 in all. The first factor is a size_t, so the whole product
    // is computed in that type.
    std::vector<std::uint8_t> pixels(std::size_t{2048} * 1024 * 4, 200);
    return TextureCache::shared().addImage(Image::createWithPixels(pixels.data(), 2048, 1024), key);
}

TEST_F(TextureCacheTest, KeptTexturesComeBackUntilTheirBudgetPushesTheOldestOut) {
    TextureCache& cache = TextureCache::shared();
    std::vector<Texture*> textures;
    for (int i = 0; i < 5; ++i) {
        textures.push_back(addBig("page" + std::to_string(i)));
        ASSERT_NE(textures.back(), nullptr);
    }
    // From here on the cache is the only holder, as a texture handed over as unused should have
    // it.
    ReleasePool::current().drain();
    // Four of 2^21 pixels fill the budget of 2^23 exactly; the fifth pushes the first out.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(cache.keepUnusedTexture(textures[static_cast<std::size_t>(i)]));
    EXPECT_EQ(cache.getKeptPixels(), kTextureKeptPixelsMax);
    EXPECT_EQ(cache.getKeptTextureCount(), 4u);
    // A fifth would make 5 x 2^21 = 10,485,760 pixels against a budget of 8,388,608, so one goes
    // and the count stays at four.
    EXPECT_TRUE(cache.keepUnusedTexture(textures[4]));
    EXPECT_EQ(cache.getKeptTextureCount(), 4u);
    EXPECT_EQ(cache.takeTexture("page0"), nullptr) << "the least recently kept went first";
    // Taken back: the same texture, no longer kept, so it is never pushed out.
    EXPECT_EQ(cache.takeTexture("page1"), textures[1]);
    EXPECT_EQ(cache.getKeptTextureCount(), 3u);
    // Pages 2, 3 and 4 are left, 3 x 2^21 = 6,291,456 pixels; the page taken back no longer counts
    // towards the budget.
    EXPECT_EQ(cache.getKeptPixels(), 3ull << 21);
    EXPECT_EQ(cache.takeTexture("page1"), textures[1])
        << "taking a texture not kept still finds it";
    // Keeping one again makes it the most recent.
    EXPECT_TRUE(cache.keepUnusedTexture(textures[2]));
    // The kept order is now page3, page4, page2, oldest first. Keeping page5 fills the budget
    // again, and keeping page1 then pushes out page3. Had page2 not moved to the end when it was
    // kept again, it would have been the one to go.
    addBig("page5");
    cache.keepUnusedTexture(cache.takeTexture("page5"));
    cache.keepUnusedTexture(textures[1]);
    EXPECT_EQ(cache.takeTexture("page3"), nullptr);
    EXPECT_NE(cache.takeTexture("page2"), nullptr);
    // Built on the stack and never added under a key, so the cache has to refuse it instead of
    // taking it into its kept list.
    Texture bare;
    EXPECT_FALSE(cache.keepUnusedTexture(&bare)) << "not the cache's";
    cache.removeAllTextures();
    EXPECT_EQ(cache.getKeptTextureCount(), 0u);
    EXPECT_EQ(cache.getKeptPixels(), 0u);
}

TEST_F(TextureCacheTest, KeptPicturesGiveWayToAPictureThatNeedsTheirRoom) {
    TextureCache& cache = TextureCache::shared();
    // Live pixels are counted across all images, so the test measures its own share against the
    // number at its start.
    const unsigned long long before = Image::getLivePixels();
    // Shown pictures (held by their users) take half the live budget, kept ones the rest.
    std::vector<Ref<Texture>> shown;
    for (int i = 0; i < 4; ++i)
        shown.push_back(retainRef(addBig("shown" + std::to_string(i))));
    std::vector<Texture*> kept;
    for (int i = 0; i < 4; ++i)
        kept.push_back(addBig("kept" + std::to_string(i)));
    ReleasePool::current().drain();
    for (Texture* texture : kept)
        cache.keepUnusedTexture(texture);
    // Eight pictures of 2^21 pixels are live. The next check makes sure that a ninth would reach
    // the limit; without it the eviction below might never be needed and the test would show
    // nothing.
    ASSERT_EQ(Image::getLivePixels() - before, 8ull << 21);
    ASSERT_GE(Image::getLivePixels() + (1ull << 21), kImageLivePixelsMax);
    // A new picture fits once the least recently kept one is let go of.
    Texture* needed = addBig("needed");
    ASSERT_NE(needed, nullptr);
    // It was kept first, so it is the oldest and the one given up; the other three stay.
    EXPECT_EQ(cache.takeTexture("kept0"), nullptr);
    EXPECT_EQ(cache.getKeptTextureCount(), 3u);
    // Shown pictures are never let go of: with nothing kept left, a picture is refused.
    shown.push_back(retainRef(needed));
    // Taking a picture back removes it from the kept list. The four shown, the needed one and
    // these three now make eight live pictures, all held by the vector, so nothing can be given up
    // for another.
    for (int i = 1; i < 4; ++i)
        shown.push_back(retainRef(cache.takeTexture("kept" + std::to_string(i))));
    EXPECT_EQ(addBig("refused"), nullptr);
    // The outside references go first, so that emptying the cache then drops the last ones and the
    // pixels do not count against later tests.
    shown.clear();
    cache.removeAllTextures();
}

TEST_F(TextureCacheTest, TextureNeedsAPicture) {
    EXPECT_EQ(Texture::createWithImage(nullptr), nullptr);
    // A default constructed image has no pixels, and is refused just as a null pointer is.
    Image empty;
    EXPECT_EQ(Texture::createWithImage(&empty), nullptr);
    Texture bare;
    EXPECT_FALSE(bare.getPixelSource().isValid());
    EXPECT_EQ(bare.getContentSize(), Size());
}

} // namespace
