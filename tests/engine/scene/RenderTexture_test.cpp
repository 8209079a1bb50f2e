/*
 * Draws into offscreen textures and checks the pixels, by exact edges for filled shapes and
 * through near() for blended colours. The renderer keeps a stack of targets: begin makes a
 * texture's target current and end brings back the one before it, so the tests pair the two before
 * they look at the screen. Sizes go in as points and become pixels through the director's content
 * scale. The last tests write a texture to a file, read it back, and check which file names are
 * turned down.
 */
#include "engine/base/Limits.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRenderer.h"
#include "tests/engine/RenderTestSupport.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

using namespace render_test;

// The rectangle is half-open: x0 = 2 and x1 = 6 cover columns 2 to 5. Only alpha is compared, so a
// wrong colour passes. An empty rectangle such as 0, 0, 0, 0 has no inside, which turns the call
// into a check that the whole target is transparent.
bool filledExactly(const RenderTarget& t, int x0, int y0, int x1, int y1) {
    for (int y = 0; y < t.getHeight(); ++y)
        for (int x = 0; x < t.getWidth(); ++x) {
            const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
            if ((t.pixelAtGL(x, y).a != 0) != inside)
                return false;
        }
    return true;
}

TEST_F(RenderTest, ARenderTextureHasItsSizeInPointsTimesTheContentScale) {
    // Must come before create, which works out the pixel size from the scale.
    Director::shared().setContentScaleFactor(2.0f);
    RenderTexture* rt = RenderTexture::create(10.7f, 5.0f);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->getPixelWidth(), 21); // 21.4 truncated
    EXPECT_EQ(rt->getPixelHeight(), 10);
    EXPECT_EQ(rt->getContentSize(), Size(10.7f, 5.0f));
    EXPECT_EQ(rt->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(rt->getTarget()->pixelAt(0, 0), Color4B(0, 0, 0, 0));
    EXPECT_EQ(RenderTexture::create(0, 5), nullptr);
    EXPECT_EQ(RenderTexture::create(-3, 5), nullptr);
    EXPECT_EQ(RenderTexture::create(1e9f, 5), nullptr);
    // NaN compares false with every number, so a plain "not positive" or "too large" test would
    // let it through.
    EXPECT_EQ(RenderTexture::create(std::nanf(""), 5), nullptr);
}

TEST_F(RenderTest, TargetsOfTheLargestSideAreMadeAndOnePixelMoreIsRefused) {
    const int side = kRenderTargetSideMax;
    EXPECT_TRUE(RenderTarget(side, 1).isValid());
    EXPECT_TRUE(RenderTarget(1, side).isValid());
    EXPECT_FALSE(RenderTarget(side + 1, 1).isValid());
    EXPECT_FALSE(RenderTarget(1, side + 1).isValid());
    // Within both sides but one row over the pixel count (the count itself would take 256 MB).
    const auto rows = static_cast<int>(kRenderTargetPixelsMax / side);
    // The division above rounds down, so one more row times the side is sure to exceed the pixel
    // limit.
    EXPECT_FALSE(RenderTarget(side, rows + 1).isValid());
    // create takes points, so these limits match the pixel limits above only while one point is
    // one pixel.
    EXPECT_NE(RenderTexture::create(static_cast<float>(side), 1), nullptr);
    EXPECT_EQ(RenderTexture::create(static_cast<float>(side + 1), 1), nullptr);
    EXPECT_EQ(RenderTexture::create(1, static_cast<float>(side + 1)), nullptr);
}

TEST_F(RenderTest, NodesDrawnIntoARenderTextureUseItsOwnProjectionAndLeaveTheScreenAlone) {
    renderer().setScreenSize(kWidth, kHeight, 1.0f);
    RenderTexture* rt = RenderTexture::create(16, 8);
    ASSERT_NE(rt, nullptr);
    auto* fill = new FillNode({4, 3}, Color4F(1, 1, 1, 1));
    fill->setPosition({2, 1});
    rt->drawNode(fill);
    // Position (2, 1) plus size 4 x 3 ends at (6, 4), with no offset or scale from the screen's
    // projection.
    EXPECT_TRUE(filledExactly(*rt->getTarget(), 2, 1, 6, 4));
    EXPECT_TRUE(filledExactly(screen(), 0, 0, 0, 0));
    EXPECT_EQ(&renderer().getCurrentTarget(), &screen());
    EXPECT_FALSE(rt->isDrawing());
    // clear() empties it again; beginWithClear fills it first.
    rt->clear(Color4F(0, 0, 0, 0));
    EXPECT_TRUE(filledExactly(*rt->getTarget(), 0, 0, 0, 0));
    rt->beginWithClear(Color4F(1, 0, 0, 0.5f));
    EXPECT_TRUE(rt->isDrawing());
    rt->end();
    // The clear colour is stored multiplied by its alpha: 1 x 0.5 x 255 = 127.5 for red as well as
    // alpha. The tolerance of 1 accepts rounding either way.
    EXPECT_TRUE(near(rt->getTarget()->pixelAt(3, 3), {127.5, 0, 0, 127.5}, 1));
    // The test still owns the reference from new; drawing the node did not take it over.
    fill->release();
}

TEST_F(RenderTest, ACaptureMovesTheSceneByMinusTheRectangleOriginDrawsItAndMovesItBack) {
    Scene* scene = Scene::create();
    auto* fill = new FillNode({4, 4}, Color4F(0, 1, 0, 1));
    fill->setPosition({20, 30});
    scene->addChild(fill);
    // The scene keeps its own reference after addChild, so the node stays alive for the visit
    // below.
    fill->release();
    RenderTexture* rt = RenderTexture::create(8, 8);
    ASSERT_NE(rt, nullptr);
    // Captures the 8 x 8 area whose origin is (18, 28): the fill at (20, 30) lands at (2, 2) and
    // ends at (6, 6).
    scene->setPosition({-18, -28});
    rt->begin();
    scene->visit(&renderer(), Affine::identity());
    rt->end();
    // The pixels are already in the texture, so moving the scene back does not change what is
    // checked next.
    scene->setPosition({0, 0});
    EXPECT_TRUE(filledExactly(*rt->getTarget(), 2, 2, 6, 6));
}

TEST_F(RenderTest, BeginAndEndNestAndADestroyedTextureLeavesTheTargetStack) {
    RenderTexture* outer = RenderTexture::create(8, 8);
    RenderTexture* inner = RenderTexture::create(4, 4);
    outer->begin();
    inner->begin();
    EXPECT_EQ(&renderer().getCurrentTarget(), inner->getTarget());
    inner->end();
    EXPECT_EQ(&renderer().getCurrentTarget(), outer->getTarget());
    // An end that popped without looking would take outer's target off the stack here.
    inner->end(); // unmatched: nothing happens
    EXPECT_EQ(&renderer().getCurrentTarget(), outer->getTarget());
    outer->end();
    EXPECT_EQ(renderer().getPushedTargetCount(), 0u);
    // Destroyed while drawing into it: its target does not stay current.
    auto* doomed = new RenderTexture();
    ASSERT_TRUE(doomed->initWithSize(4, 4));
    doomed->begin();
    // Made with new rather than create, so this release drops the last reference and the
    // destructor runs here, with the target still pushed. If it stayed on the stack, the renderer
    // would go on pointing at a dead target.
    doomed->release();
    EXPECT_EQ(renderer().getPushedTargetCount(), 0u);
    EXPECT_EQ(&renderer().getCurrentTarget(), &screen());
}

TEST_F(RenderTest, ARenderTextureDrawsLikeASpriteOfItsPixelsWithItsOpacityAndTint) {
    Scene* scene = Scene::create();
    RenderTexture* rt = RenderTexture::create(10, 10);
    rt->clear(Color4F(1, 1, 1, 1));
    rt->setPosition({kWidth / 2.0f, kHeight / 2.0f}); // centred by its anchor
    rt->setOpacity(128);
    rt->setColor(Color3B(255, 0, 255));
    scene->addChild(rt);
    SceneRenderer(renderer()).renderScene(scene);
    // White tinted to magenta at opacity 128 over opaque black gives about half-bright magenta,
    // with alpha still 255.
    const Rgba want = over(tinted({255, 255, 255, 255}, 255, 0, 255, 128), {0, 0, 0, 255});
    // Ten pixels centred on (32, 24) cover columns 27 to 36 and rows 19 to 28. The first two
    // points are opposite corners of that square, the other two the columns just outside it.
    EXPECT_TRUE(near(screen().pixelAtGL(27, 19), want));
    EXPECT_TRUE(near(screen().pixelAtGL(36, 28), want));
    EXPECT_TRUE(near(screen().pixelAtGL(26, 24), {0, 0, 0, 255}));
    EXPECT_TRUE(near(screen().pixelAtGL(37, 24), {0, 0, 0, 255}));
    // Drawn into itself, it draws nothing (and does not read what it writes).
    rt->begin();
    SceneRenderer(renderer()).visitNode(rt);
    rt->end();
    // Tint and opacity are still set, so a texture drawn over itself would have lost about half
    // its green here.
    EXPECT_EQ(rt->getTarget()->pixelAt(5, 5), Color4B(255, 255, 255, 255));
}

TEST_F(RenderTest, ASavedRenderTextureReadsBackAsTheSamePicture) {
    RenderTexture* rt = RenderTexture::create(12, 9);
    // Partly transparent colours are used for both the background and the fill, because an opaque
    // picture would not show alpha being changed on the way through the file.
    rt->clear(Color4F(0.2f, 0.4f, 0.6f, 0.8f));
    auto* fill = new FillNode({3, 3}, Color4F(0.5f, 0, 0, 0.5f));
    fill->setPosition({1, 1});
    rt->drawNode(fill);
    fill->release();
    Image* image = rt->newImage();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->getWidth(), 12);
    ASSERT_EQ(image->getHeight(), 9);
    EXPECT_TRUE(std::equal(image->getPixels().begin(), image->getPixels().end(),
                           rt->getTarget()->getPixels()));
    // The process id keeps test processes running at the same time from overwriting each other's
    // file.
    const std::string path =
        testing::TempDir() + "render_texture_" + std::to_string(getpid()) + ".png";
    std::string error;
    ASSERT_TRUE(rt->saveToFile(path, &error)) << error;
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    // Removed before the checks that follow, so a failed assertion there leaves no file behind;
    // the bytes are already in memory.
    std::remove(path.c_str());
    Image* back = Image::createWithImageData(bytes.data(), bytes.size(), Image::Format::Png);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getPixels(), image->getPixels());
}

TEST_F(RenderTest, SavingARenderTextureUnderAnotherImageExtensionIsRefused) {
    RenderTexture* rt = RenderTexture::create(4, 4);
    // Covers short and long spellings and one in capitals, so the extension has to be matched
    // without regard to case.
    for (const char* name : {"shot.jpg", "shot.JPEG", "shot.tif", "shot.tiff"}) {
        const std::string path = testing::TempDir() + name;
        std::string error;
        EXPECT_FALSE(rt->saveToFile(path, &error)) << name;
        EXPECT_NE(error.find(path), std::string::npos);
        // A refusal must come before the file is opened for writing, or an empty one would be left
        // here.
        EXPECT_FALSE(std::ifstream(path).good()) << name;
    }
}

} // namespace
