#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrame.h"
#include "tests/graphics/SpriteTestSupport.h"
#include "tests/resources/ResourcesTestSupport.h"
#include "vorlen/graphics/VLSCCPageScene.h"
#include "vorlen/graphics/VLSSprite.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/resources/VLSImageHolder.h"
#include "vorlen/resources/VLSSpriteSheetHolder.h"

#include <gtest/gtest.h>

namespace vorlen {
namespace {

using engine::Color4B;
using test::arr;
using test::boolean;
using test::dict;
using test::num;
using test::real;
using test::str;

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kYellow{255, 255, 0, 255};

using Pixel = engine::Image::Pixel;
constexpr Pixel kWhitePixel{255, 255, 255, 255};

class SpriteFixtureTest : public test::SpriteTest {};

// Every kind of sprite on one page of the "sprites" fixture: a 20 x 20 picture stretched over
// 40 x 20, frame 1 (blue) of a green | blue sheet at half size, a right-aligned red label, a
// symbol sprite showing a 50 x 50 symbol at 30 x 30 (its green 25 x 25 dot becomes 15 x 15, its
// black layer colour does not show) and a symbol of the sub-project "other" (a yellow 10 x 10
// mark).
TEST_F(SpriteFixtureTest, AFixturePageShowsEachKindOfSpriteAtItsPlaceAndSize) {
    const std::string dir = m_scratch.file("built");
    ASSERT_TRUE(test::buildFixture("sprites", dir));
    m_project = dir;
    for (const char* id : {"sprites", "other"})
        std::filesystem::create_directories(m_scratch.file(std::string("data/") + id));
    writePicture("photo_ipad.png", 20, 20, kRed);
    writePicture("sheet_ipad.png", 64, 32, kGreen, kBlue);
    writePicture("dot_ipad.png", 25, 25, kGreen);
    writePicture("other/mark_ipad.png", 5, 5, kYellow);
    VLSResourceManager::setProjectDirectoryLookup([dir](const std::string& id, std::string& out) {
        if (id != "other")
            return false;
        out = dir + "/other";
        return true;
    });
    std::string error;
    VLSResourceManager* project = VLSResourceManager::loadProject("sprites", dir, &error);
    ASSERT_NE(project, nullptr) << error;
    project->retain();
    VLSSymbol* page = project->newSymbol("page", false);
    ASSERT_NE(page, nullptr);
    // The page's scene, drawn by the engine's renderer into a target of the page's size.
    engine::Scene* scene = VLSCCPageScene::pageWithSymbol(page);
    ASSERT_NE(scene, nullptr);
    engine::Image* image = render(scene, 200, 150);
    ASSERT_NE(image, nullptr);

    struct Region {
        const char* what;
        int x0, y0, x1, y1; // inclusive-exclusive, from the bottom left
        Pixel inside;
    };
    const Region regions[] = {
        {"scaled picture", 10, 10, 50, 30, {255, 0, 0, 255}},
        {"frame 1 of the sheet", 60, 10, 76, 26, {0, 0, 255, 255}},
        {"dot of the nested symbol", 100, 10, 115, 25, {0, 255, 0, 255}},
        {"mark of the sub-project", 150, 10, 160, 20, {255, 255, 0, 255}},
    };
    // Magnified pictures are filtered, so the pixel on each edge is a blend: the colour is
    // checked one pixel inside each edge and the page two pixels outside.
    for (const Region& r : regions) {
        for (const auto& [x, y] : {std::pair{r.x0 + 1, r.y0 + 1}, std::pair{r.x1 - 2, r.y1 - 2},
                                   std::pair{r.x0 + 1, r.y1 - 2}, std::pair{r.x1 - 2, r.y0 + 1}})
            EXPECT_EQ(at(image, x, y), r.inside) << r.what << " at " << x << "," << y;
        for (const auto& [x, y] : {std::pair{r.x0 - 2, r.y0 + 1}, std::pair{r.x1 + 1, r.y0 + 1},
                                   std::pair{r.x0 + 1, r.y0 - 2}, std::pair{r.x0 + 1, r.y1 + 1}})
            EXPECT_EQ(at(image, x, y), kWhitePixel) << r.what << " at " << x << "," << y;
    }
    // The symbol sprite's box outside the dot shows the page, not the symbol's layer colour.
    EXPECT_EQ(at(image, 125, 35), kWhitePixel);

    // The label's box is (10, 50) to (130, 80): its red text sits at the right, none on the left.
    int inkLeft = 0, inkRight = 0;
    bool onlyRed = true;
    for (int y = 50; y < 80; ++y)
        for (int x = 10; x < 130; ++x) {
            const Pixel p = at(image, x, y);
            if (p == kWhitePixel)
                continue;
            (x < 70 ? inkLeft : inkRight)++;
            onlyRed = onlyRed && p.r == 255 && p.g == p.b && p.g < 255;
        }
    EXPECT_EQ(inkLeft, 0);
    EXPECT_GT(inkRight, 20);
    EXPECT_TRUE(onlyRed);
    // Outside the label's box nothing is inked.
    EXPECT_EQ(at(image, 5, 65), kWhitePixel);
    EXPECT_EQ(at(image, 135, 65), kWhitePixel);

    page->release();
    project->release();
}

class SpriteTest : public test::SpriteTest {
protected:
    // A project whose resource 1 (index 0) is the picture "art/photo.png" and resource 2 a
    // sheet "art/sheet.png" of two frames (green | blue); the pictures are written when asked.
    void photoAndSheet() {
        project({holder(3002, 1, "art/photo.png"),
                 holder(3003, 2, "art/sheet.png",
                        {{401, arr({dict({{203, str("f0.png")}}), dict({{203, str("f1.png")}}),
                                    dict({{203, str("missing.png")}})})}})});
    }
    void writeSheet() {
        writePicture("sheet_ipad.png", 64, 32, kGreen, kBlue);
        test::writeFile(m_project + "/sheet_ipad.plist", kSheetList);
    }
    // A sprite dictionary showing resource index (0-based) of the manager.
    static VLSCodeDictionary*
    spriteDict(std::uint32_t image,
               std::initializer_list<std::pair<std::uint32_t, VLSObject*>> codes = {}) {
        VLSCodeDictionary* d = dict({{1, num(1004)}, {304, test::id(image)}});
        for (const auto& [key, value] : codes)
            d->setObjectForKey(value, key);
        return d;
    }
    static const char* const kSheetList;
};

const char* const SpriteTest::kSheetList = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
<key>f0.png</key><dict><key>frame</key><string>{{0,0},{32,32}}</string></dict>
<key>f1.png</key><dict><key>frame</key><string>{{32,0},{32,32}}</string></dict>
</dict><key>metadata</key><dict><key>format</key><integer>2</integer>
<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>
)";

// The engine sprite is scaled by target size / picture size, both in pixels; sharing the
// parent's node does not change it and the sprite's initNode must not overwrite it.
TEST_F(SpriteTest, EngineScaleMakesThePictureFillTheGraphicSize) {
    struct Case {
        float contentScale;
        const char* sizeInPixels;
        int picture;
        bool share;
        float sx, sy;
    } cases[] = {{1.0f, "100,50", 200, false, 0.5f, 0.25f},
                 {1.0f, "100,50", 200, true, 0.5f, 0.25f},
                 {2.0f, "200,100", 200, false, 1.0f, 0.5f},
                 {1.0f, "30,60", 10, false, 3.0f, 6.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sizeInPixels << " share " << c.share);
        engine::Director::shared().setContentScaleFactor(c.contentScale);
        photoAndSheet();
        writePicture("photo_ipad.png", c.picture, c.picture, kRed);
        VLSSymbol* symbol =
            leafSymbol({{304, boolean(c.share)}}, spriteDict(0, {{206, str(c.sizeInPixels)}}));
        ASSERT_NE(symbol->getNode(), nullptr);
        auto* sprite = at<VLSSprite>(symbol, kLeafId);
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(sprite->getCCSprite(), nullptr);
        symbol->initNode();
        EXPECT_FLOAT_EQ(sprite->getCCSprite()->getScaleX(), c.sx);
        EXPECT_FLOAT_EQ(sprite->getCCSprite()->getScaleY(), c.sy);
        engine::TextureCache::purgeShared();
    }
}

// Own node: a plain node takes the graphic's transform and holds the engine sprite at the
// origin with anchor (0, 0). Shared node: the engine sprite goes into the group's node, carries
// the stored position, rotation and anchor, and is the graphic's node.
TEST_F(SpriteTest, NodeRuleFollowsTheGroupsChildrenShareNodeFlag) {
    photoAndSheet();
    writePicture("photo_ipad.png", 10, 10, kRed);
    for (bool share : {false, true}) {
        SCOPED_TRACE(share);
        VLSSymbol* symbol =
            leafSymbol({{304, boolean(share)}}, spriteDict(0, {{205, str("30,40")},
                                                               {206, str("10,10")},
                                                               {207, str("0.25,0.75")},
                                                               {210, real(30.0)}}));
        symbol->getNode();
        auto* group = at<VLSGraphicGroup>(symbol, kGroupId);
        auto* sprite = at<VLSSprite>(symbol, kLeafId);
        engine::Sprite* cc = sprite->getCCSprite();
        ASSERT_NE(cc, nullptr);
        engine::Node* node = sprite->getNodeIfAny();
        ASSERT_NE(node, nullptr);
        if (share) {
            EXPECT_EQ(node, cc);
            EXPECT_EQ(cc->getParent(), group->getNodeIfAny());
            EXPECT_EQ(cc->getPosition(), engine::Vec2(30, 40));
            EXPECT_EQ(cc->getAnchorPoint(), engine::Vec2(0.25f, 0.75f));
            EXPECT_FLOAT_EQ(cc->getRotation(), 30.0f);
        } else {
            EXPECT_NE(node, cc);
            EXPECT_EQ(cc->getParent(), node);
            EXPECT_EQ(node->getParent(), group->getNodeIfAny());
            EXPECT_EQ(cc->getPosition(), engine::Vec2(0, 0));
            EXPECT_EQ(cc->getAnchorPoint(), engine::Vec2(0, 0));
            EXPECT_EQ(node->getPosition(), engine::Vec2(30, 40));
            EXPECT_FLOAT_EQ(node->getRotation(), 30.0f);
        }
    }
}

// A picture that is missing or does not decode: the sprite has no picture, the page still
// builds, and one log line names the file, also when the page is shown again.
TEST_F(SpriteTest, UnreadablePictureGivesASpriteWithoutPictureAndOneLogLine) {
    for (const char* bytes : {static_cast<const char*>(nullptr), "not a picture at all"}) {
        SCOPED_TRACE(bytes ? "undecodable" : "missing");
        engine::Log::clear();
        engine::TextureCache::purgeShared();
        photoAndSheet();
        std::filesystem::remove(m_project + "/photo_ipad.png");
        if (bytes)
            test::writeFile(m_project + "/photo_ipad.png", bytes);
        VLSSymbol* symbol = leafSymbol({}, spriteDict(0, {{206, str("10,10")}}));
        ASSERT_NE(symbol->getNode(), nullptr);
        symbol->initNode();
        auto* sprite = at<VLSSprite>(symbol, kLeafId);
        ASSERT_NE(sprite->getNodeIfAny(), nullptr);
        ASSERT_NE(sprite->getCCSprite(), nullptr);
        EXPECT_EQ(sprite->getCCSprite()->getTexture(), nullptr);
        EXPECT_EQ(logLinesWith("photo_ipad.png").size(), 1u) << testing::PrintToString(logLines());
        engine::Image* image = render(symbol->getNode(), 40, 40);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(at(image, 5, 5).a, 0);
    }
}

// An image id naming nothing, or a resource that is not an image holder, leaves the sprite
// without an engine sprite; the group keeps its node.
TEST_F(SpriteTest, ImageIdWithoutImageHolderLeavesNoEngineSprite) {
    photoAndSheet();
    for (VLSCodeDictionary* leaf : {spriteDict(40), dict({{1, num(1004)}}),
                                    spriteDict(4 /* the group itself: no holder */)}) {
        VLSSymbol* symbol = leafSymbol({}, leaf);
        symbol->getNode();
        auto* sprite = at<VLSSprite>(symbol, kLeafId);
        EXPECT_EQ(sprite->getImageHolder(), nullptr);
        EXPECT_EQ(sprite->getCCSprite(), nullptr);
        EXPECT_NE(at<VLSGraphicGroup>(symbol, kGroupId)->getNodeIfAny(), nullptr);
    }
}

// The engine sprite's opacity is the accumulated opacity of the sprite in its group.
TEST_F(SpriteTest, OpacityIsPushedDownToTheEngineSprite) {
    photoAndSheet();
    writePicture("photo_ipad.png", 4, 4, kRed);
    struct Case {
        int group, sprite, shown;
    } cases[] = {{128, 255, 128}, {255, 64, 64}, {128, 128, 64}, {0, 255, 0}};
    for (const Case& c : cases) {
        VLSSymbol* symbol =
            leafSymbol({{211, num(c.group)}}, spriteDict(0, {{211, num(c.sprite)}}));
        symbol->getNode();
        auto* sprite = at<VLSSprite>(symbol, kLeafId);
        ASSERT_NE(sprite->getCCSprite(), nullptr);
        EXPECT_EQ(sprite->getCCSprite()->getOpacity(), c.shown) << c.group << " " << c.sprite;
    }
}

// A sheet shows the frame of its index in a batch node of the sheet's texture; with frame from
// parent, the group's initial frame, then whatever frame the group's current index names.
TEST_F(SpriteTest, SheetFramesFollowTheFrameIndexOrTheParentGroup) {
    photoAndSheet();
    writeSheet();
    VLSSymbol* own = leafSymbol({}, spriteDict(1, {{206, str("16,16")}, {305, num(1)}}));
    own->getNode();
    auto* plain = at<VLSSprite>(own, kLeafId);
    auto* sheet = dynamic_cast<VLSSpriteSheetHolder*>(plain->getImageHolder());
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(plain->getCCSprite(), nullptr);
    EXPECT_TRUE(plain->getCCSprite()->isFrameDisplayed(sheet->getCCSpriteFrameAtIndex(1)));
    auto* batch = dynamic_cast<engine::SpriteBatchNode*>(plain->getCCSprite()->getParent());
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getCapacity(), 3u);
    EXPECT_FLOAT_EQ(plain->getCCSprite()->getScaleX(), 0.5f);
    EXPECT_EQ(plain->getSpriteSheetHolder(), nullptr);

    VLSSymbol* framed = leafSymbol({{302, boolean(true)}, {303, num(1)}},
                                   spriteDict(1, {{206, str("32,32")}, {303, boolean(true)}}));
    framed->getNode();
    auto* group = at<VLSGraphicGroup>(framed, kGroupId);
    auto* sprite = at<VLSSprite>(framed, kLeafId);
    ASSERT_EQ(sprite->getSpriteSheetHolder(), sheet);
    engine::Sprite* cc = sprite->getCCSprite();
    ASSERT_NE(cc, nullptr);
    EXPECT_TRUE(cc->isFrameDisplayed(sheet->getCCSpriteFrameAtIndex(1)));
    EXPECT_EQ(group->getFirstSpriteSheetHolder(), sheet);
    group->setCurrentFrameIndex(0);
    group->updateChildSpriteFrames();
    EXPECT_TRUE(cc->isFrameDisplayed(sheet->getCCSpriteFrameAtIndex(0)));
    // A frame the sheet does not hold, or an index beyond the list, keeps the frame shown.
    for (std::uint32_t index : {2u, 9u}) {
        group->setCurrentFrameIndex(index);
        sprite->updateSpriteFrame();
        EXPECT_TRUE(cc->isFrameDisplayed(sheet->getCCSpriteFrameAtIndex(0))) << index;
    }
}

// A frame index the sheet has no frame for gives an empty sprite, not a crash.
TEST_F(SpriteTest, SheetFrameThatDoesNotExistGivesAnEmptySprite) {
    photoAndSheet();
    writeSheet();
    for (int index : {2, 7, -1}) {
        VLSSymbol* symbol = leafSymbol({}, spriteDict(1, {{206, str("16,16")}, {305, num(index)}}));
        ASSERT_NE(symbol->getNode(), nullptr);
        auto* sprite = at<VLSSprite>(symbol, kLeafId);
        ASSERT_NE(sprite->getCCSprite(), nullptr) << index;
        EXPECT_EQ(sprite->getCCSprite()->getSpriteFrame(), nullptr) << index;
    }
}

// The holder's use count goes up once per sprite that uses it and down when the sprite dies.
TEST_F(SpriteTest, HolderIsHeldOncePerSpriteUntilTheSpriteIsDestroyed) {
    photoAndSheet();
    writePicture("photo_ipad.png", 4, 4, kRed);
    auto* photo = dynamic_cast<VLSImageHolder*>(manager->getResource(0));
    ASSERT_NE(photo, nullptr);
    {
        VLSSprite first(spriteDict(0));
        VLSSprite second(spriteDict(0));
        for (VLSSprite* sprite : {&first, &second}) {
            sprite->setResourceManager(manager);
            EXPECT_EQ(sprite->getImageHolder(), photo);
            EXPECT_EQ(sprite->getImageHolder(), photo);
        }
        EXPECT_EQ(photo->getUseCount(), 2);
    }
    EXPECT_EQ(photo->getUseCount(), 0);
}

// Without a parent the stored position; with one, the parent's origin plus the stored position
// turned by the parent's rotation (clockwise) and scaled by its stored scale.
TEST_F(SpriteTest, PositionInSymbolGoesThroughTheParentsPlacement) {
    photoAndSheet();
    struct Case {
        const char* position;
        double rotation;
        const char* scale;
        engine::Vec2 expected;
    } cases[] = {{"100,50", 0.0, "1,1", {110, 70}},
                 {"100,50", 90.0, "1,1", {120, 40}},
                 {"100,50", 0.0, "2,3", {120, 110}}};
    for (const Case& c : cases) {
        VLSSymbol* symbol = leafSymbol({{205, str(c.position)},
                                        {207, str("0,0")},
                                        {210, real(c.rotation)},
                                        {208, str(c.scale)}},
                                       spriteDict(0, {{205, str("10,20")}}));
        auto* sprite = at<VLSSprite>(symbol, kLeafId);
        const engine::Vec2 p = sprite->getPositionInSymbol();
        EXPECT_NEAR(p.x, c.expected.x, 1e-4) << c.rotation << " " << c.scale;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4) << c.rotation << " " << c.scale;
    }
    VLSSprite orphan(dict({{205, str("7,8")}}));
    EXPECT_EQ(orphan.getPositionInSymbol(), engine::Vec2(7, 8));
}

// A replica shows the same picture in the same way.
TEST_F(SpriteTest, ReplicaKeepsImageAndFrameSettings) {
    VLSSprite original(spriteDict(6, {{303, boolean(true)}, {305, num(3)}}));
    VLSResource* copy = original.replicate(nullptr);
    auto* replica = dynamic_cast<VLSSprite*>(copy);
    ASSERT_NE(replica, nullptr);
    EXPECT_EQ(replica->getImageId(), 6u);
    EXPECT_TRUE(replica->getFrameFromParent());
    EXPECT_EQ(replica->getFrameIndex(), 3);
    copy->release();
}

} // namespace
} // namespace vorlen
