/*
 * Checks a node that groups sprites around one sheet texture, first by its rules for children and
 * then by the pixels it leaves. The textures are built in memory, so only the failing path lookup
 * touches the disk. In the drawing test each sprite has its own solid colour, which makes the
 * colour of a shared pixel tell which sprite was drawn last.
 */
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture.h"
#include "tests/engine/MediaTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace media_test;

Texture* solidTexture(int width, int height, Color4B colour) {
    std::vector<std::uint8_t> pixels;
    // The bytes are stored without premultiplying. The callers here pass alpha 255, for which both
    // forms are the same.
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, colour.a});
    return Texture::createWithImage(Image::createWithPixels(pixels.data(), width, height));
}

class SpriteBatchNodeTest : public MediaTest {};

TEST_F(SpriteBatchNodeTest, HoldsTheSheetTextureAndOnlySprites) {
    Texture* sheet = solidTexture(4, 2, Color4B(255, 0, 0, 255));
    SpriteBatchNode* batch = SpriteBatchNode::create(sheet, 2);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getTexture(), sheet);
    EXPECT_EQ(batch->getCapacity(), 2u);

    EXPECT_FALSE(batch->addChild(Node::create()));
    EXPECT_FALSE(logged("only sprites can be children").empty());
    EXPECT_EQ(batch->getChildrenCount(), 0u);

    // The rectangles start at x = 0, 2 and 0 again, so two children share a region, and the third
    // child goes past the capacity of 2.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(batch->addChild(Sprite::createWithSpriteFrame(
            SpriteFrame::create(sheet, Rect(static_cast<float>(i % 2) * 2, 0, 2, 2)))));
    EXPECT_EQ(batch->getChildrenCount(), 3u);
    EXPECT_EQ(batch->getCapacity(), 3u) << "capacity grows past the expected count";

    EXPECT_EQ(SpriteBatchNode::create(static_cast<Texture*>(nullptr)), nullptr);
    EXPECT_EQ(SpriteBatchNode::create(path("none.png")), nullptr);
}

TEST_F(SpriteBatchNodeTest, DrawsItsSpritesInZOrderEvenWithAnotherCopyOfThePicture) {
    Texture* sheet = solidTexture(1, 1, Color4B(255, 0, 0, 255));
    // The same picture loaded a second time: a different texture object.
    Texture* copy = solidTexture(1, 1, Color4B(0, 0, 255, 255));
    SpriteBatchNode* batch = SpriteBatchNode::create(sheet, 2);
    Sprite* red = Sprite::createWithTexture(sheet);
    Sprite* blue = Sprite::createWithTexture(copy);
    for (Sprite* s : {red, blue})
        s->setAnchorPoint(Vec2());
    red->setPosition(Vec2(0, 0));
    blue->setPosition(Vec2(1, 0));
    // Blue is added first but with the higher z-order, so insertion order and z-order disagree and
    // the overlap check below can tell them apart.
    ASSERT_TRUE(batch->addChild(blue, 1));
    ASSERT_TRUE(batch->addChild(red, 0));

    RenderTarget target(3, 1);
    renderInto(batch, target);
    EXPECT_EQ(target.pixelAt(0, 0), Color4B(255, 0, 0, 255));
    EXPECT_EQ(target.pixelAt(1, 0), Color4B(0, 0, 255, 255));
    EXPECT_EQ(target.pixelAt(2, 0), Color4B(0, 0, 0, 0)) << "the batch draws nothing itself";

    // Overlapping: the higher z-order is drawn last.
    red->setPosition(Vec2(1, 0));
    renderInto(batch, target);
    EXPECT_EQ(target.pixelAt(1, 0), Color4B(0, 0, 255, 255));
    red->setZOrder(2);
    renderInto(batch, target);
    EXPECT_EQ(target.pixelAt(1, 0), Color4B(255, 0, 0, 255));

    batch->setVisible(false);
    // The target still held red from the last render, so a transparent pixel also relies on
    // renderInto clearing it.
    renderInto(batch, target);
    EXPECT_EQ(target.pixelAt(1, 0), Color4B(0, 0, 0, 0));
}

} // namespace
