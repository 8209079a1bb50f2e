/*
 * Runs the page-turn animation of a page scene on the shared director, stepping it frame by frame,
 * and checks where the sprite starts, where it ends and when it is gone. The fixture writes a
 * small picture to a scratch folder and wraps it in an image holder, which the test passes to the
 * scene. The scene has to be running first, because the animation only advances with the
 * director's frames.
 */
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "tests/graphics/SymbolTestSupport.h"
#include "tests/support/ScratchFolder.h"
#include "vorlen/graphics/VLSCCPageLayer.h"
#include "vorlen/graphics/VLSCCPageScene.h"
#include "vorlen/graphics/VLSPage.h"
#include "vorlen/resources/VLSImageHolder.h"

#include <gtest/gtest.h>
#include <vector>

namespace vorlen {
namespace {

using test::num;
using test::str;
using test::symbolDict;

class PageSceneTest : public test::SymbolTest {
protected:
    void SetUp() override {
        test::SymbolTest::SetUp();
        // A 10 x 20 image for the page-turn sprite.
        const std::vector<std::uint8_t> pixels(10 * 20 * 4, 200);
        ASSERT_TRUE(
            engine::Image::writePngFile(m_folder.file("turn.png"), pixels.data(), 10, 20, 0));
        m_image = new VLSImageHolder(nullptr);
        m_image->setRuntimeFullPath(m_folder.file("turn.png").c_str());
    }
    void TearDown() override {
        // The texture cache is shared by the process, so it is emptied here to keep this test's
        // picture out of the next one.
        m_image->release();
        engine::TextureCache::shared().removeAllTextures();
        test::SymbolTest::TearDown();
    }

    test::ScratchFolder m_folder;
    VLSImageHolder* m_image = nullptr;
};

TEST_F(PageSceneTest, PageTurnSpriteIsSizedByTheWindowAndGoesAtTheEndForwardButStaysBackward) {
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "forward" : "backward");
        // Each direction builds its own page and scene, since the director is purged at the end of
        // the pass.
        auto* page = make<VLSPage>(symbolDict(1011, {{407, num(4)}, {402, str("")}}, {}));
        ASSERT_NE(page, nullptr);
        VLSCCPageScene* scene = VLSCCPageScene::pageWithSymbol(page);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->getSymbol(), page);
        EXPECT_EQ(page->getNode()->getParent(), scene);
        engine::Director::shared().runWithScene(scene);
        frame(0.0f);

        scene->runPageTurnBackAction(1.0f, forward, m_image);
        engine::Sprite* sprite = scene->getPageTurnSprite();
        ASSERT_NE(sprite, nullptr);
        const engine::Size window = engine::Director::shared().getWinSize();
        // Only the heights count: a window 320 high gives 320 * 1.3 / 20 = 20.8, so the 20-high
        // picture is drawn 416 high.
        EXPECT_FLOAT_EQ(sprite->getScale(), window.height * 1.3f / 20.0f);
        EXPECT_EQ(sprite->getOpacity(), 180);
        EXPECT_EQ(sprite->getAnchorPoint(), engine::Vec2(0.0f, 0.0f));
        EXPECT_EQ(sprite->getParent(), scene);
        // In a window 480 wide, forward starts at -72 and backward at 480, just past the right
        // edge, to finish at -72.
        EXPECT_FLOAT_EQ(sprite->getPositionX(), forward ? -0.15f * window.width : window.width);

        frame(0.0f);
        // Eleven steps of 0.1 s make 1.1 s, which is past the 1 s duration even with rounding in
        // the sum.
        frames(11, 0.1f);
        if (forward) {
            EXPECT_EQ(scene->getPageTurnSprite(), nullptr);
        } else {
            ASSERT_EQ(scene->getPageTurnSprite(), sprite);
            EXPECT_NEAR(sprite->getPositionX(), -0.15f * window.width, 0.5f);
            EXPECT_NEAR(sprite->getRotation(), 0.0f, 0.05f);
        }
        // Leaving the stage takes the sprite away in any case.
        scene->retain();
        // The scene is asked for its sprite after the director has let go of it, so the extra
        // reference taken above has to last until the check is done.
        engine::Director::shared().replaceScene(VLSCCPageScene::create());
        frame(0.1f);
        EXPECT_EQ(scene->getPageTurnSprite(), nullptr);
        scene->release();
        engine::Director::purgeShared();
    }
}

TEST_F(PageSceneTest, PageTurnWithoutAnImageDoesNothingAndASceneShowsOneSymbol) {
    auto* page = make<VLSPage>(symbolDict(1011, {{407, num(4)}, {402, str("")}}, {}));
    putOnStage(page);
    auto* scene = static_cast<VLSCCPageScene*>(engine::Director::shared().getRunningScene());
    scene->runPageTurnBackAction(1.0f, true, nullptr);
    EXPECT_EQ(scene->getPageTurnSprite(), nullptr);
    // The project has no page-turn image: the page layer's animation does nothing either.
    page->runPageTurnBackAction(1.0f, false);
    EXPECT_EQ(page->getPageLayer()->getPageTurnSprite(), nullptr);
    // Without a symbol there is no scene at all, rather than an empty one.
    EXPECT_EQ(VLSCCPageScene::pageWithSymbol(nullptr), nullptr);
    EXPECT_FALSE(scene->initWithSymbol(page)) << "a scene shows one symbol";
}

} // namespace
} // namespace vorlen
