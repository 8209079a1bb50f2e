/*
 * Checks sprites mostly by what they draw: textures are made in memory with a distinct pattern,
 * rendered into small targets, and compared pixel by pixel with a function that says what should
 * appear. Around that core the tests cover sizes in points against pixels, flipped, turned and
 * trimmed pictures, colour and blending, and which frame counts as shown. Functions passed to the
 * helpers count y down from the top of the picture, while node positions count y up, so many
 * expected values involve turning y over. Tests that need another scale set it on the shared
 * director before making their sprites.
 */
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/SceneRenderer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "tests/engine/MediaTestSupport.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace media_test;

// A texture made in memory whose pixel (x, y) is the opaque colour fn gives.
Texture* makeTexture(int width, int height, const PixelFn& fn) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Colour samples are handed over already scaled by alpha, which leaves them unchanged
            // at alpha 255.
            const Color4B c = fn(x, y);
            pixels.insert(pixels.end(), {premultiplySample(c.r, c.a), premultiplySample(c.g, c.a),
                                         premultiplySample(c.b, c.a), c.a});
        }
    return Texture::createWithImage(Image::createWithPixels(pixels.data(), width, height));
}

// Puts the sprite's lower-left content corner at the target's lower-left corner.
void placeAtOrigin(Sprite* sprite) {
    // The default anchor is the middle, as a test below confirms. Placed at (0, 0) with that
    // anchor, a 3 x 2 sprite would lose half its width and height outside the target.
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(Vec2(0, 0));
}

// Renders the sprite into a target of its content size and checks every pixel against fn.
void expectRendered(Sprite* sprite, int width, int height, const PixelFn& fn) {
    RenderTarget target(width, height);
    renderInto(sprite, target);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Color4B want = fn(x, y);
            const Color4B got = target.pixelAt(x, y);
            // The channels are cast to int because a stream would print 8-bit values as
            // characters.
            EXPECT_EQ(got, want) << "pixel " << x << "," << y << " got (" << int(got.r) << ","
                                 << int(got.g) << "," << int(got.b) << "," << int(got.a) << ")";
        }
}

class SpriteTest : public MediaTest {};

TEST_F(SpriteTest, EmptySpriteHasNoSizeAndDrawsNothing) {
    // A null texture without a rectangle gives an empty sprite, not a null pointer; with a
    // rectangle the factory refuses, as FactoriesRefuseWhatIsMissing checks.
    for (Sprite* sprite : {Sprite::create(), Sprite::createWithTexture(nullptr)}) {
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getTexture(), nullptr);
        EXPECT_EQ(sprite->getContentSize(), Size());
        Sprite::Quad quad;
        EXPECT_FALSE(sprite->getQuad(&quad));
        EXPECT_EQ(sprite->getDisplayedFrame(), nullptr);
        RenderTarget target(2, 2);
        renderInto(sprite, target);
        EXPECT_EQ(target.pixelAt(0, 0), Color4B(0, 0, 0, 0));
    }
}

TEST_F(SpriteTest, EmptySpriteGivenATextureShowsAllOfIt) {
    Sprite* sprite = Sprite::create();
    // No rectangle was ever chosen, so the first texture brings its full size along as rectangle
    // and content size.
    sprite->setTexture(makeTexture(3, 2, coded));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 3, 2));
    EXPECT_EQ(sprite->getContentSize(), Size(3, 2));
}

TEST_F(SpriteTest, WholeTextureSpriteDrawsTheTexelsOneToOne) {
    Sprite* sprite = Sprite::createWithTexture(makeTexture(3, 2, coded));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(3, 2));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    placeAtOrigin(sprite);
    expectRendered(sprite, 3, 2, coded);
}

TEST_F(SpriteTest, ContentSizeIsTheImageSizeInPoints) {
    Director::shared().setContentScaleFactor(2.0f);
    Sprite* sprite = Sprite::createWithTexture(makeTexture(200, 200, coded));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(100, 100));
    Sprite::Quad quad;
    ASSERT_TRUE(sprite->getQuad(&quad));
    // The region stays in pixels, and regionToNode does both the scaling and the turn from y down
    // to y up: x = 200 / 2 = 100 and y = 100 - 200 / 2 = 0.
    EXPECT_EQ(quad.region, (PixelRect{0, 0, 200, 200}));
    // The region's far corner lands on the content box's lower-right corner.
    EXPECT_EQ(quad.regionToNode.apply(Vec2(200, 200)), Vec2(100, 0));
}

TEST_F(SpriteTest, TextureRectShowsOnlyThatPart) {
    Sprite* sprite = Sprite::createWithTexture(makeTexture(4, 3, coded), Rect(1, 1, 2, 2));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(2, 2));
    placeAtOrigin(sprite);
    // The rectangle counts from the texture's upper-left corner, so target pixel (0, 0) shows
    // texel (1, 1).
    expectRendered(sprite, 2, 2, [](int x, int y) { return coded(x + 1, y + 1); });
}

TEST_F(SpriteTest, FlipsMirrorThePicture) {
    struct Case {
        bool x, y;
    } cases[] = {{true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flip x " << c.x << " y " << c.y);
        Sprite* sprite = Sprite::createWithTexture(makeTexture(3, 2, coded));
        sprite->setFlippedX(c.x);
        sprite->setFlippedY(c.y);
        placeAtOrigin(sprite);
        // On a width of 3 a flip shows column 2 - x, so column 0 gets texel 2 and the middle
        // stays. On a height of 2 the rows swap through 1 - y.
        expectRendered(sprite, 3, 2,
                       [&](int x, int y) { return coded(c.x ? 2 - x : x, c.y ? 1 - y : y); });
    }
}

// An upright 3 x 2 picture U stored turned clockwise: the stored 2 x 3 picture S has
// S(u, v) = U(v, 1 - u).
Color4B storedTurned(int u, int v) {
    // S(0, 0) is U(0, 1): the lower-left pixel of the upright picture ends up at the upper left,
    // as a clockwise turn requires.
    return coded(v, 1 - u);
}

TEST_F(SpriteTest, RotatedRectComesOutUpright) {
    Texture* texture = makeTexture(2, 3, storedTurned);
    // The rectangle gives the upright size, 3 x 2, while the texture is 2 x 3. The quad's region
    // below has the sides swapped to match the stored pixels.
    Sprite* sprite = Sprite::createWithTexture(texture, Rect(0, 0, 3, 2), true);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isTextureRectRotated());
    EXPECT_EQ(sprite->getContentSize(), Size(3, 2));
    Sprite::Quad quad;
    ASSERT_TRUE(sprite->getQuad(&quad));
    EXPECT_EQ(quad.region, (PixelRect{0, 0, 2, 3}));
    placeAtOrigin(sprite);
    expectRendered(sprite, 3, 2, coded);

    // The flip must mirror the upright picture. Applied along the stored x axis instead, it would
    // exchange the rows seen on screen.
    sprite->setFlippedX(true);
    expectRendered(sprite, 3, 2, [](int x, int y) { return coded(2 - x, y); });
}

TEST_F(SpriteTest, TrimmedFrameSitsAtItsOffsetInsideTheSourceSize) {
    // A 2 x 2 trimmed picture from a 6 x 4 source, moved right by 1 and up by 1 from centred.
    Texture* texture = makeTexture(2, 2, coded);
    SpriteFrame* frame =
        SpriteFrame::create(texture, Rect(0, 0, 2, 2), false, Vec2(1, 1), Size(6, 4));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(6, 4));
    // Centred: ((6 - 2) / 2, (4 - 2) / 2) = (2, 1); plus the offset.
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2(3, 2));
    placeAtOrigin(sprite);
    // Box x 3..5, y 2..4 (y up): target rows 0..1 from the top, columns 3..4.
    expectRendered(sprite, 6, 4, [](int x, int y) {
        // Inside the box the texel is found by taking off the left edge, so column 3 shows texel
        // column 0. The rest is trimmed border and stays transparent.
        if (x >= 3 && x < 5 && y < 2)
            return coded(x - 3, y);
        return Color4B(0, 0, 0, 0);
    });

    // Flipped, the box mirrors about the middle of the source size: columns 1..2.
    sprite->setFlippedX(true);
    expectRendered(sprite, 6, 4, [](int x, int y) {
        // The box edges 3 and 5 go to 6 - 5 = 1 and 6 - 3 = 3, and the picture inside is mirrored
        // too: column 1 shows texel column 1 and column 2 shows texel column 0. Moving the box
        // without mirroring its content would fail here.
        if (x >= 1 && x < 3 && y < 2)
            return coded(2 - x, y);
        return Color4B(0, 0, 0, 0);
    });
}

TEST_F(SpriteTest, TintAndOpacityScaleTheTexels) {
    const Color4B texel(200, 100, 50, 255);
    Sprite* sprite = Sprite::createWithTexture(makeTexture(1, 1, [&](int, int) { return texel; }));
    sprite->setColor(Color3B(255, 128, 0));
    sprite->setOpacity(128);
    placeAtOrigin(sprite);
    RenderTarget target(1, 1);
    renderInto(sprite, target);
    const Color4B got = target.pixelAt(0, 0);
    // fragment = texel × tint × opacity (each in 0..1), drawn over transparent black.
    const double o = 128.0 / 255.0;
    // The expected values come to about 100.4, 25.2, 0 and 128. Opacity scales the colour as well
    // as the alpha, and the tolerance of 1 leaves room for rounding to 8 bits.
    EXPECT_NEAR(got.r, 200 * 1.0 * o, 1.0);
    EXPECT_NEAR(got.g, 100 * (128.0 / 255.0) * o, 1.0);
    EXPECT_NEAR(got.b, 0, 1.0);
    EXPECT_NEAR(got.a, 255 * o, 1.0);
}

TEST_F(SpriteTest, OpacityDoesNotCascadeFromTheParent) {
    Node* parent = Node::create();
    // The parent is fully transparent, yet the child must draw its texel unchanged, since opacity
    // applies only to the node it is set on.
    parent->setOpacity(0);
    Sprite* sprite = Sprite::createWithTexture(makeTexture(1, 1, coded));
    placeAtOrigin(sprite);
    parent->addChild(sprite);
    RenderTarget target(1, 1);
    renderInto(parent, target);
    EXPECT_EQ(target.pixelAt(0, 0), coded(0, 0));
}

TEST_F(SpriteTest, AdditiveBlendAddsToWhatIsBelow) {
    Sprite* sprite = Sprite::createWithTexture(
        makeTexture(1, 1, [](int, int) { return Color4B(100, 50, 0, 255); }));
    sprite->setBlendState(BlendState::additive());
    placeAtOrigin(sprite);
    // The renderer is driven by hand here because the sprite has to be added onto a grey
    // background that is already in the target. The target must be pushed before the visit and is
    // popped before its pixels are read.
    Renderer renderer;
    RenderTarget target(1, 1);
    target.clear(Color4F(0.2f, 0.2f, 0.2f, 1.0f));
    ASSERT_TRUE(renderer.pushTarget(&target));
    SceneRenderer(renderer).visitNode(sprite);
    renderer.popTarget();
    const Color4B got = target.pixelAt(0, 0);
    // The background is 0.2 × 255 = 51 per channel, so the sums are 51 + 100 = 151, 51 + 50 = 101
    // and 51 + 0 = 51.
    EXPECT_NEAR(got.r, 151, 1);
    EXPECT_NEAR(got.g, 101, 1);
    EXPECT_NEAR(got.b, 51, 1);
}

TEST_F(SpriteTest, FrameDisplayAnswersAndRestoresWhatIsShown) {
    Texture* texture = makeTexture(4, 2, coded);
    SpriteFrame* left = SpriteFrame::create(texture, Rect(0, 0, 2, 2));
    SpriteFrame* right = SpriteFrame::create(texture, Rect(2, 0, 2, 2));
    // A separate object with the same texture and rectangle as right, to show that frames are
    // compared by content and not by address.
    SpriteFrame* sameAsRight = SpriteFrame::create(texture, Rect(2, 0, 2, 2));
    Sprite* sprite = Sprite::createWithSpriteFrame(left);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isFrameDisplayed(left));
    EXPECT_FALSE(sprite->isFrameDisplayed(right));
    // While a frame set on the sprite is what it shows, that very object is returned. A sprite
    // made from a texture gets a description instead, as the next test shows.
    EXPECT_EQ(sprite->getDisplayedFrame(), left);

    sprite->setDisplayedFrame(right);
    EXPECT_EQ(sprite->getSpriteFrame(), right);
    EXPECT_TRUE(sprite->isFrameDisplayed(sameAsRight)) << "an equal frame counts as shown";
    EXPECT_EQ(sprite->getTextureRect(), Rect(2, 0, 2, 2));

    // Something else set since: the frame is no longer what is shown.
    sprite->setTextureRect(Rect(0, 0, 1, 1));
    // The sprite still remembers right as its frame, as the last check of this test confirms, so
    // this answer has to come from comparing what is shown now.
    EXPECT_FALSE(sprite->isFrameDisplayed(right));

    // Objects that are not frames are ignored.
    sprite->setDisplayedFrame(Node::create());
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 1, 1));
    // A null frame is ignored like the wrong type above: it neither clears the picture nor forgets
    // the frame set before.
    sprite->setSpriteFrame(nullptr);
    EXPECT_EQ(sprite->getSpriteFrame(), right);
}

TEST_F(SpriteTest, DisplayedFrameOfATextureSpriteRestoresItsRectangle) {
    Director::shared().setContentScaleFactor(2.0f);
    Texture* texture = makeTexture(8, 4, coded);
    // The rectangle is in points, so the texture's 8 x 4 pixels offer 4 x 2 points. The described
    // frame is in pixels: (1, 0, 2, 2) × 2 = (2, 0, 4, 4).
    Sprite* sprite = Sprite::createWithTexture(texture, Rect(1, 0, 2, 2), true);
    auto* description = dynamic_cast<SpriteFrame*>(sprite->getDisplayedFrame());
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->getRectInPixels(), Rect(2, 0, 4, 4));
    // The test takes its own reference so the description stays valid while the sprite shows
    // something else; the release at the end pairs with it.
    description->retain();

    // Replaces the rectangle, the rotation and the size, so that putting the description back has
    // to restore all three.
    sprite->setSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 8, 4)));
    EXPECT_EQ(sprite->getContentSize(), Size(4, 2));
    sprite->setDisplayedFrame(description);
    EXPECT_EQ(sprite->getTextureRect(), Rect(1, 0, 2, 2));
    EXPECT_TRUE(sprite->isTextureRectRotated());
    EXPECT_EQ(sprite->getContentSize(), Size(2, 2));
    description->release();
}

TEST_F(SpriteTest, FactoriesRefuseWhatIsMissing) {
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr, Rect(0, 0, 1, 1)), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nowhere.png"), nullptr);
    EXPECT_FALSE(logged("\"nowhere.png\" is not in the frame cache").empty());
    // No file of this name is written, and the failure must show both in the null result and in a
    // log message that names the path.
    EXPECT_EQ(Sprite::create(path("missing.png")), nullptr);
    EXPECT_FALSE(logged(path("missing.png") + ": file not found").empty());

    Sprite* fromFile = Sprite::create(writePicture("pic.png", 3, 2, coded));
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getContentSize(), Size(3, 2));

    SpriteFrame* frame = SpriteFrame::create(fromFile->getTexture(), Rect(1, 0, 2, 2));
    // The name is only a key in the cache and needs no file behind it. The sprite made from it
    // must hold the same frame object, not a copy.
    SpriteFrameCache::shared().addSpriteFrame(frame, "named");
    Sprite* named = Sprite::createWithSpriteFrameName("named");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->getSpriteFrame(), frame);
}

TEST_F(SpriteTest, SpriteFrameValuesInPointsDivideByTheScaleFactor) {
    Director::shared().setContentScaleFactor(2.0f);
    // The factory takes pixels, and the getters without InPixels divide by the factor of 2: (2, 4,
    // 6, 2) reads as (1, 2, 3, 1), and the 8 x 6 source as 4 x 3.
    SpriteFrame* frame = SpriteFrame::create(makeTexture(8, 8, coded), Rect(2, 4, 6, 2), true,
                                             Vec2(1, -2), Size(8, 6));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getRect(), Rect(1, 2, 3, 1));
    EXPECT_EQ(frame->getOffset(), Vec2(0.5f, -1));
    EXPECT_EQ(frame->getOriginalSize(), Size(4, 3));
    EXPECT_EQ(frame->getRectInPixels(), Rect(2, 4, 6, 2));
    EXPECT_EQ(SpriteFrame::create(nullptr, Rect(0, 0, 1, 1)), nullptr);
    // A negative width is refused outright, with null as the answer, like a missing texture.
    EXPECT_EQ(SpriteFrame::create(frame->getTexture(), Rect(0, 0, -1, 1)), nullptr);
}

} // namespace
