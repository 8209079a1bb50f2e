/*
 * Checks how sprite sheets, a property list with a picture beside it, become named frames in the
 * shared cache. Small helpers write the same frames in several layout versions, a fixture puts
 * list and picture into the test directory, and the tests load them and compare rectangles,
 * offsets, textures and drawn pixels. Later tests cover finding the picture, broken input, and who
 * keeps a frame once its sheet is removed. The frame cache and the texture cache are shared state,
 * so tests that load several sheets in turn purge or remove the earlier one first where its names
 * would get in the way.
 */
#include "engine/base/Dictionary.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"
#include "engine/system/FileUtils.h"
#include "tests/engine/MediaTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace media_test;

// The test sheet: a 6 x 3 picture holding
//   "plain"   (0, 0, 2, 2)  untrimmed;
//   "turned"  an upright 3 x 2 picture stored turned clockwise at (2, 0), covering (2, 0, 2, 3);
//   "trimmed" (4, 0, 2, 1)  from a 4 x 3 source, offset (1, -1).
// The upright picture of "turned" is U(a, b) = coded(a + 10, b + 10); stored, pixel (2 + u, v)
// holds U(v, 1 - u).
Color4B sheetPixel(int x, int y) {
    // Each region passes its own range of arguments to coded: 0..1 by 0..2 here, 10..12 by 10..11
    // for the turned frame and 9..10 by 5..7 for the rest. A frame cut from the wrong place
    // therefore asks for different arguments.
    if (x < 2)
        return coded(x, y);
    // Undoes the turn: with u = x - 2 and v = y this is U(v, 1 - u). Pixel (2, 0) gives coded(10,
    // 11), the upright picture's lower-left pixel, which a clockwise turn carries to the upper
    // left. Pixel (3, 0) gives coded(10, 10), its upper-left one.
    if (x < 4)
        return coded(y + 10, 1 - (x - 2) + 10);
    return coded(x + 5, y + 5);
}

// One sheet in one layout version. The strings hold the entries that go inside each frame's
// dictionary, and an empty turned makes sheetXml leave that frame out.
struct SheetLayout {
    int format;
    std::string plain, turned, trimmed;
};

// The same three frames written in each layout version.
std::vector<SheetLayout> layouts() {
    // The position in this list equals the format number, which is why tests write layouts()[2] to
    // get version 2. A turned frame states its upright size, {3,2}, although it covers 2 x 3
    // pixels of the sheet. Some entries vary on purpose: version 0 gives an original height of -3
    // that must still come out as 3, version 2 has spaces inside the braces of the trimmed frame,
    // and version 3 adds an alias.
    return {
        {0, intEntry("x", 0) + intEntry("y", 0) + intEntry("width", 2) + intEntry("height", 2),
         "", // version 0 has no rotation
         intEntry("x", 4) + intEntry("y", 0) + intEntry("width", 2) + intEntry("height", 1) +
             intEntry("offsetX", 1) + intEntry("offsetY", -1) + intEntry("originalWidth", 4) +
             intEntry("originalHeight", -3)},
        {1, stringEntry("frame", "{{0,0},{2,2}}"), "",
         stringEntry("frame", "{{4,0},{2,1}}") + stringEntry("offset", "{1,-1}") +
             stringEntry("sourceSize", "{4,3}")},
        {2, stringEntry("frame", "{{0,0},{2,2}}") + boolEntry("rotated", false),
         stringEntry("frame", "{{2,0},{3,2}}") + boolEntry("rotated", true) +
             stringEntry("offset", "{0,0}") + stringEntry("sourceSize", "{3,2}"),
         stringEntry("frame", "{ {4, 0}, {2, 1} }") + stringEntry("offset", "{1, -1}") +
             stringEntry("sourceSize", "{4,3}")},
        {3,
         stringEntry("textureRect", "{{0,0},{2,2}}") + stringEntry("spriteSize", "{2,2}") +
             "<key>aliases</key><array><string>plain-alias</string></array>\n",
         stringEntry("textureRect", "{{2,0},{3,2}}") + boolEntry("textureRotated", true) +
             stringEntry("spriteSourceSize", "{3,2}"),
         stringEntry("textureRect", "{{4,0},{2,1}}") + stringEntry("spriteOffset", "{1,-1}") +
             stringEntry("spriteSourceSize", "{4,3}")},
    };
}

// Wraps the frames and the metadata into a complete property list. With an empty pictureName the
// textureFileName key is left out altogether, so the loader has to find the picture from the
// list's own name.
std::string sheetXml(const SheetLayout& layout, const std::string& pictureName) {
    std::string frames = dictEntry("plain.png", layout.plain);
    if (!layout.turned.empty())
        frames += dictEntry("turned.png", layout.turned);
    frames += dictEntry("trimmed.png", layout.trimmed);
    std::string metadata = intEntry("format", layout.format);
    if (!pictureName.empty())
        metadata += stringEntry("textureFileName", pictureName);
    return plistXml(dictEntry("frames", frames) + dictEntry("metadata", metadata));
}

class SpriteFrameCacheTest : public MediaTest {
protected:
    // The picture is saved as base + ".png" whatever pictureName says, since that only decides
    // what the list claims. The return value is the path of the list, ready to hand to the cache.
    std::string writeSheet(const std::string& base, const SheetLayout& layout,
                           const std::string& pictureName) {
        writePicture(base + ".png", 6, 3, sheetPixel);
        return writeText(base + ".plist", sheetXml(layout, pictureName));
    }

    // Asks for the shared cache at each call instead of keeping a reference, because a test may
    // purge it midway.
    SpriteFrameCache& cache() { return SpriteFrameCache::shared(); }
};

TEST_F(SpriteFrameCacheTest, EveryLayoutVersionGivesTheSameFrames) {
    for (const auto& layout : layouts()) {
        SCOPED_TRACE(testing::Message() << "format " << layout.format);
        // The layouts use the same frame names, so without the purge a frame left from the
        // previous round could answer a lookup in this one. The file names differ by format for
        // the same reason, as the texture cache is not purged here.
        SpriteFrameCache::purgeShared();
        const std::string base = "sheet" + std::to_string(layout.format);
        const std::string list = writeSheet(base, layout, base + ".png");
        std::string error;
        ASSERT_TRUE(cache().addSpriteFramesWithFile(list, &error)) << error;

        Texture* picture = TextureCache::shared().getTextureForKey(path(base + ".png"));
        ASSERT_NE(picture, nullptr) << "the picture is loaded through the texture cache";

        SpriteFrame* plain = cache().getSpriteFrameByName("plain.png");
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(plain->getTexture(), picture);
        EXPECT_EQ(plain->getRectInPixels(), Rect(0, 0, 2, 2));
        EXPECT_FALSE(plain->isRotated());
        EXPECT_EQ(plain->getOffsetInPixels(), Vec2());
        EXPECT_EQ(plain->getOriginalSizeInPixels(), Size(2, 2));

        SpriteFrame* trimmed = cache().getSpriteFrameByName("trimmed.png");
        ASSERT_NE(trimmed, nullptr);
        // The three values expected here are the same for each layout, although the lists spell
        // them as separate numbers in version 0 and as brace strings under different keys in the
        // others.
        EXPECT_EQ(trimmed->getRectInPixels(), Rect(4, 0, 2, 1));
        EXPECT_EQ(trimmed->getOffsetInPixels(), Vec2(1, -1));
        EXPECT_EQ(trimmed->getOriginalSizeInPixels(), Size(4, 3));

        SpriteFrame* turned = cache().getSpriteFrameByName("turned.png");
        // Versions 0 and 1 are written without the turned frame, so for them the lookup must find
        // nothing.
        if (layout.turned.empty()) {
            EXPECT_EQ(turned, nullptr);
        } else {
            ASSERT_NE(turned, nullptr);
            EXPECT_TRUE(turned->isRotated());
            // The size stays the upright 3 x 2 even though the stored pixels cover 2 x 3;
            // isRotated tells the reader to swap them when cutting from the sheet.
            EXPECT_EQ(turned->getRectInPixels(), Rect(2, 0, 3, 2));
            EXPECT_EQ(turned->getOriginalSizeInPixels(), Size(3, 2));
        }
        if (layout.format == 3) {
            // The alias leads to the very same frame object, not to an equal copy.
            EXPECT_EQ(cache().getSpriteFrameByName("plain-alias"), plain);
        }
        EXPECT_EQ(cache().getSpriteFrameByName("missing.png"), nullptr);
    }
}

TEST_F(SpriteFrameCacheTest, SheetSpritesDrawTheirFramesUpright) {
    const std::string list = writeSheet("walk", layouts()[2], "walk.png");
    ASSERT_TRUE(cache().addSpriteFramesWithFile(list));

    Sprite* turned = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_NE(turned, nullptr);
    // The content size follows the upright picture, not the 2 x 3 area in the sheet.
    EXPECT_EQ(turned->getContentSize(), Size(3, 2));
    turned->setAnchorPoint(Vec2());
    RenderTarget target(3, 2);
    renderInto(turned, target);
    // Pixel (0, 0) must be coded(10, 10), which the sheet stores at (3, 0). Drawing the region
    // without turning it back would put the pixel from (2, 0), coded(10, 11), there.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(target.pixelAt(x, y), coded(x + 10, y + 10)) << x << "," << y;

    // The trimmed frame: 2 x 1 picture at ((4 - 2) / 2 + 1, (3 - 1) / 2 - 1) = (2, 0) of its
    // 4 x 3 box, i.e. the bottom row of the target, columns 2 and 3.
    Sprite* trimmed = Sprite::createWithSpriteFrameName("trimmed.png");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->getContentSize(), Size(4, 3));
    trimmed->setAnchorPoint(Vec2());
    RenderTarget box(4, 3);
    renderInto(trimmed, box);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            // Target rows count from the top while node y counts up, so a picture at node y = 0
            // lands in row 2 of 3. The pixels outside it belong to the trimmed border and must
            // stay transparent.
            const Color4B want =
                (y == 2 && x >= 2) ? sheetPixel(4 + (x - 2), 0) : Color4B(0, 0, 0, 0);
            EXPECT_EQ(box.pixelAt(x, y), want) << x << "," << y;
        }
}

TEST_F(SpriteFrameCacheTest, PointValuesFollowTheContentScaleFactor) {
    // With a factor of 2 the values in points are half the pixel values in the list: the 4 x 3
    // source becomes 2 x 1.5, and the rectangle (4, 0, 2, 1) becomes (2, 0, 1, 0.5).
    Director::shared().setContentScaleFactor(2.0f);
    ASSERT_TRUE(cache().addSpriteFramesWithFile(writeSheet("hd", layouts()[2], "hd.png")));
    Sprite* trimmed = Sprite::createWithSpriteFrameName("trimmed.png");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->getContentSize(), Size(2, 1.5f));
    EXPECT_EQ(trimmed->getTextureRect(), Rect(2, 0, 1, 0.5f));
}

TEST_F(SpriteFrameCacheTest, PictureIsFoundBesideTheList) {
    struct Case {
        const char* name;
        std::string listName;
        std::string namedPicture;  // what the list says
        std::string pictureOnDisk; // what exists beside it
    } cases[] = {
        {"named picture", "a.plist", "art.png", "art.png"},
        {"renamed for a device", "sheet_hd.plist", "sheet.png", "sheet_hd.png"},
        {"no name in the list", "b.plist", "", "b.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own directory, so a picture written for one case cannot be found by
        // another.
        const std::string sub = path(std::string("case-") + c.listName);
        std::filesystem::create_directories(sub);
        const std::string picture = sub + "/" + c.pictureOnDisk;
        // The content does not matter here, but the 6 x 3 size does: the frames in the list must
        // fit inside the picture.
        std::vector<std::uint8_t> pixels(6 * 3 * 4, 255);
        ASSERT_TRUE(Image::writePngFile(picture, pixels.data(), 6, 3, 0));
        const std::string list = sub + "/" + c.listName;
        std::ofstream(list) << sheetXml(layouts()[2], c.namedPicture);
        std::string error;
        ASSERT_TRUE(cache().addSpriteFramesWithFile(list, &error)) << error;
        SpriteFrame* plain = cache().getSpriteFrameByName("plain.png");
        ASSERT_NE(plain, nullptr);
        // The texture is looked up by the full path of the file on disk, which shows which picture
        // the loader settled on.
        EXPECT_EQ(plain->getTexture(), TextureCache::shared().getTextureForKey(picture));
        // Clears plain.png before the next round, so that its lookup can be answered only by its
        // own list.
        cache().removeSpriteFramesFromFile(list);
    }
}

TEST_F(SpriteFrameCacheTest, ListFoundThroughTheSearchPathsLoadsItsPictureBesideIt) {
    writeSheet("found", layouts()[2], "found.png");
    // The list is then asked for by bare name, while the cache records the sheet under the full
    // path it was resolved to. Both the sheet and the picture are therefore checked by path.
    FileUtils::shared().setSearchPaths({m_dir});
    std::string error;
    ASSERT_TRUE(cache().addSpriteFramesWithFile("found.plist", &error)) << error;
    EXPECT_TRUE(cache().isSheetLoaded(path("found.plist")));
    EXPECT_NE(TextureCache::shared().getTextureForKey(path("found.png")), nullptr);
}

TEST_F(SpriteFrameCacheTest, BrokenSheetsFailWholeAndNameTheList) {
    // The picture exists and the frame below fits in it, so the cases on the format fail because
    // of the format and not for want of a picture or a frame.
    writePicture("pic.png", 6, 3, sheetPixel);
    const std::string goodFrames = dictEntry("f.png", stringEntry("frame", "{{0,0},{1,1}}"));
    struct Case {
        const char* name;
        std::string content; // empty: the file is not written
        std::string problem;
    } cases[] = {
        {"missing list", "", "file not found"},
        {"not a property list", "just text", ""},
        {"no frames", plistXml(dictEntry("metadata", intEntry("format", 2))),
         "no \"frames\" dictionary"},
        {"unknown version",
         plistXml(dictEntry("frames", goodFrames) +
                  dictEntry("metadata",
                            intEntry("format", 7) + stringEntry("textureFileName", "pic.png"))),
         "unsupported sheet format 7"},
        {"version as text",
         plistXml(dictEntry("frames", goodFrames) +
                  dictEntry("metadata", stringEntry("format", "2") +
                                            stringEntry("textureFileName", "pic.png"))),
         "\"format\" is not an integer"},
        {"missing picture",
         plistXml(dictEntry("frames", goodFrames) +
                  dictEntry("metadata",
                            intEntry("format", 2) + stringEntry("textureFileName", "gone.png"))),
         "picture \"" + path("gone.png") + "\" not found beside the list"},
        {"picture not decodable",
         plistXml(dictEntry("frames", goodFrames) +
                  dictEntry("metadata",
                            intEntry("format", 2) + stringEntry("textureFileName", "junk.png"))),
         "picture could not be loaded"},
    };
    // This file is present but cannot be decoded, so the search beside the list succeeds and the
    // failure comes from loading it. gone.png, in contrast, is never written.
    writeText("junk.png", "not a picture at all");
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate file name per case keeps one case from reading the list of another, which
        // matters most for the case whose list must not exist.
        const std::string list = path("broken" + std::to_string(index++) + ".plist");
        if (!c.content.empty())
            std::ofstream(list) << c.content;
        std::string error;
        EXPECT_FALSE(cache().addSpriteFramesWithFile(list, &error));
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the list's path.
        EXPECT_EQ(error.rfind(list + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        // The cache is not emptied between cases, so the count also shows that no earlier failure
        // left frames behind.
        EXPECT_EQ(cache().getSpriteFrameCount(), 0u);
        EXPECT_FALSE(cache().isSheetLoaded(list));
    }
}

TEST_F(SpriteFrameCacheTest, BadSingleFramesAreLeftOutAndTheRestLoad) {
    writePicture("pic.png", 6, 3, sheetPixel);
    // The picture is 6 wide, so outside.png fails with 5 + 2 = 7. turned-outside.png would fit if
    // read as stored, 4 + 2 = 6, but a turned frame swaps its sides and covers 3 columns, 4 + 3 =
    // 7. The others lack a rectangle, give a size of one number, contain a word, exceed a source 1
    // wide, or are not a dictionary.
    const std::string frames =
        dictEntry("good.png", stringEntry("frame", "{{0,0},{2,2}}")) +
        dictEntry("outside.png", stringEntry("frame", "{{5,0},{2,2}}")) +
        dictEntry("turned-outside.png",
                  stringEntry("frame", "{{4,0},{2,3}}") + boolEntry("rotated", true)) +
        dictEntry("no-rect.png", stringEntry("offset", "{0,0}")) +
        dictEntry("bad-rect.png", stringEntry("frame", "{{0,0},{2}}")) +
        dictEntry("words.png", stringEntry("frame", "{{zero,0},{2,2}}")) +
        dictEntry("bigger-than-source.png",
                  stringEntry("frame", "{{0,0},{2,2}}") + stringEntry("sourceSize", "{1,2}")) +
        "<key>not-a-dict.png</key><string>x</string>\n";
    const std::string list =
        writeText("partial.plist",
                  plistXml(dictEntry("frames", frames) +
                           dictEntry("metadata", intEntry("format", 2) +
                                                     stringEntry("textureFileName", "pic.png"))));
    // Loading still succeeds: a bad frame costs only itself, unlike a fault in the list's format
    // or picture, which fails the whole sheet.
    ASSERT_TRUE(cache().addSpriteFramesWithFile(list));
    EXPECT_EQ(cache().getSpriteFrameNames(), std::vector<std::string>{"good.png"});
    for (const char* name : {"outside.png", "turned-outside.png", "no-rect.png", "bad-rect.png",
                             "words.png", "bigger-than-source.png", "not-a-dict.png"}) {
        // Each rejected frame is reported once, with the list and the frame name, so the fault can
        // be found in the file.
        EXPECT_EQ(logged(list + ": frame \"" + name + "\"").size(), 1u) << name;
    }
}

TEST_F(SpriteFrameCacheTest, RemovingASheetLeavesNamesALaterSheetTookOver) {
    const std::string first = writeSheet("first", layouts()[2], "first.png");
    // The second list reuses the first one's picture and the name plain.png. Only the rectangle,
    // (1, 1, 1, 1) against (0, 0, 2, 2), tells whose frame the cache holds.
    const std::string second =
        writeText("second.plist",
                  plistXml(dictEntry("frames", dictEntry("plain.png",
                                                         stringEntry("frame", "{{1,1},{1,1}}"))) +
                           dictEntry("metadata", intEntry("format", 2) +
                                                     stringEntry("textureFileName", "first.png"))));
    ASSERT_TRUE(cache().addSpriteFramesWithFile(first));
    ASSERT_TRUE(cache().addSpriteFramesWithFile(second));
    EXPECT_EQ(cache().getSpriteFrameByName("plain.png")->getRectInPixels(), Rect(1, 1, 1, 1));

    // Only frames that still come from the first sheet may go. Removing by name alone would also
    // take the plain.png that now belongs to the second.
    cache().removeSpriteFramesFromFile(first);
    EXPECT_FALSE(cache().isSheetLoaded(first));
    EXPECT_EQ(cache().getSpriteFrameByName("turned.png"), nullptr);
    EXPECT_EQ(cache().getSpriteFrameByName("trimmed.png"), nullptr);
    ASSERT_NE(cache().getSpriteFrameByName("plain.png"), nullptr) << "taken over by the second";
    EXPECT_EQ(cache().getSpriteFrameByName("plain.png")->getRectInPixels(), Rect(1, 1, 1, 1));

    cache().removeSpriteFramesFromFile(second);
    EXPECT_EQ(cache().getSpriteFrameCount(), 0u);
    // Removing a list that was never loaded must simply return.
    cache().removeSpriteFramesFromFile(path("never-loaded.plist"));
}

TEST_F(SpriteFrameCacheTest, LoadedSheetIsNotReadAgainUntilRemoved) {
    const std::string list = writeSheet("again", layouts()[2], "again.png");
    ASSERT_TRUE(cache().addSpriteFramesWithFile(list));
    // The file changes: a loaded sheet is not read again...
    writeText(
        "again.plist",
        plistXml(dictEntry("frames", dictEntry("new.png", stringEntry("frame", "{{0,0},{1,1}}"))) +
                 dictEntry("metadata",
                           intEntry("format", 2) + stringEntry("textureFileName", "again.png"))));
    // The call reports success without reading the file: the three old frames stay and new.png
    // does not appear.
    ASSERT_TRUE(cache().addSpriteFramesWithFile(list));
    EXPECT_EQ(cache().getSpriteFrameByName("new.png"), nullptr);
    EXPECT_EQ(cache().getSpriteFrameCount(), 3u);
    // ...until its frames are removed.
    cache().removeSpriteFramesFromFile(list);
    ASSERT_TRUE(cache().addSpriteFramesWithFile(list));
    EXPECT_NE(cache().getSpriteFrameByName("new.png"), nullptr);
    // The second reading sees only the rewritten list, so names from the old version are gone.
    EXPECT_EQ(cache().getSpriteFrameByName("plain.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, FramesStayWithTheirSpritesAfterRemoval) {
    ASSERT_TRUE(cache().addSpriteFramesWithFile(writeSheet("keep", layouts()[2], "keep.png")));
    Sprite* sprite = Sprite::createWithSpriteFrameName("plain.png");
    ASSERT_NE(sprite, nullptr);
    sprite->retain();
    // The retain above keeps the sprite alive through this drain, which lets go of the references
    // the pool still holds. Without it, frames that nobody uses could still look used to the
    // cache.
    ReleasePool::current().drain();

    // Of the three frames only plain.png has an owner besides the cache, the sprite, so the other
    // two are removed and counted.
    EXPECT_EQ(cache().removeUnusedSpriteFrames(), 2u);
    EXPECT_NE(cache().getSpriteFrameByName("plain.png"), nullptr);
    cache().removeSpriteFrames();
    // Emptying the cache drops only the cache's own references; the sprite goes on holding its
    // frame, as the checks below show.
    EXPECT_EQ(cache().getSpriteFrameCount(), 0u);
    ASSERT_NE(sprite->getSpriteFrame(), nullptr);
    EXPECT_EQ(sprite->getSpriteFrame()->getRectInPixels(), Rect(0, 0, 2, 2));
    sprite->release();
}

TEST_F(SpriteFrameCacheTest, GivenPictureIsUsedInsteadOfTheNamedOne) {
    // No nowhere.png is written, so loading can succeed only if the name in the list is not looked
    // up when a picture is given.
    const std::string list = writeText("given.plist", sheetXml(layouts()[2], "nowhere.png"));
    Texture* picture = TextureCache::shared().addImage(writePicture("other.png", 6, 3, sheetPixel));
    ASSERT_NE(picture, nullptr);
    std::string error;
    ASSERT_TRUE(cache().addSpriteFramesWithFile(list, picture, &error)) << error;
    EXPECT_EQ(cache().getSpriteFrameByName("plain.png")->getTexture(), picture);
    EXPECT_FALSE(cache().addSpriteFramesWithFile(path("x.plist"), nullptr, &error));
}

} // namespace
