/*
 * Checks how a frame animation turns progress into the sprite frame on display, and what the
 * sprite shows once the animation stops. The fixture cuts one 8 x 2 texture into four 2 x 2
 * frames, and shown() maps whatever the sprite displays back to an index into them. Most tests
 * call startWithTarget, update and stop by hand, so they choose the exact progress values. One
 * test lets the director step the action, to cover timing and the removal of the finished action.
 */
#include "engine/actions/Animate.h"
#include "engine/render/Image.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture.h"
#include "engine/system/Clock.h"
#include "tests/engine/MediaTestSupport.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace media_test;

// 1/64 s: exact in binary.
constexpr float kDt = 1.0f / 64.0f;

// Owns one reference to the texture and to each frame for the length of a test, so the raw
// pointers stay valid even when a test steps the director.
class SpriteAnimationTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        // The clock is a shared singleton, so it is set back both here and in TearDown to keep
        // simulated time from passing between tests.
        Clock::shared().reset();
        // Four bytes per pixel, all 255. The content does not matter, since the tests tell frames
        // apart by rectangle: frame i starts at x = 2i, giving 0, 2, 4 and 6.
        std::vector<std::uint8_t> pixels(8 * 2 * 4, 255);
        m_texture = Texture::createWithImage(Image::createWithPixels(pixels.data(), 8, 2));
        for (int i = 0; i < 4; ++i)
            m_frames.push_back(
                SpriteFrame::create(m_texture, Rect(static_cast<float>(i) * 2, 0, 2, 2)));
        // Kept across frames: the director drains the pool at the end of each.
        m_texture->retain();
        for (SpriteFrame* frame : m_frames)
            frame->retain();
    }
    // Gives back the references taken in SetUp before the base fixture is torn down.
    void TearDown() override {
        for (SpriteFrame* frame : m_frames)
            frame->release();
        m_texture->release();
        MediaTest::TearDown();
        Clock::shared().reset();
    }

    // Index of the frame the sprite shows, -1 for none of the animation's.
    int shown(const Sprite* sprite) const {
        for (std::size_t i = 0; i < m_frames.size(); ++i)
            if (sprite->isFrameDisplayed(m_frames[i]))
                return static_cast<int>(i);
        return -1;
    }

    Texture* m_texture = nullptr;
    std::vector<SpriteFrame*> m_frames;
};

// With four frames the index is floor(4t): 0.24 gives 0.96, so frame 0, and 0.25 gives exactly 1.
// At t = 1 the product is 4, one past the end, so the index has to be held at 3.
TEST_F(SpriteAnimationTest, ProgressPicksFloorOfTTimesFrames) {
    Animation* animation = Animation::createWithSpriteFrames(m_frames, 0.1f);
    ASSERT_NE(animation, nullptr);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.4f);
    Animate* animate = Animate::create(animation);
    // Starting on frame 3 makes the first row meaningful: update(0) itself has to put frame 0 on
    // the sprite.
    Sprite* sprite = Sprite::createWithSpriteFrame(m_frames[3]);
    animate->startWithTarget(sprite);
    const struct {
        float t;
        int frame;
    } table[] = {{0.0f, 0},  {0.24f, 0}, {0.25f, 1}, {0.5f, 2}, {0.74f, 2},
                 {0.75f, 3}, {0.99f, 3}, {1.0f, 3},  {0.1f, 0}};
    for (const auto& row : table) {
        animate->update(row.t);
        EXPECT_EQ(shown(sprite), row.frame) << "t = " << row.t;
        EXPECT_EQ(animate->getCurrentFrameIndex(), row.frame) << "t = " << row.t;
    }
}

// The duration covers all loops: 4 frames x 0.25 s x 3 = 3 s.
TEST_F(SpriteAnimationTest, LoopsRepeatTheFramesWithinTheDuration) {
    Animation* animation = Animation::createWithSpriteFrames(m_frames, 0.25f, 3);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->getLoops(), 3u);
    EXPECT_FLOAT_EQ(animation->getDuration(), 3.0f);
    Animate* animate = Animate::create(animation);
    EXPECT_FLOAT_EQ(animate->getDuration(), 3.0f);
    Sprite* sprite = Sprite::createWithSpriteFrame(m_frames[0]);
    animate->startWithTarget(sprite);
    // 12 slots of 1/12 each: slot k shows frame k mod 4.
    for (int slot = 0; slot < 12; ++slot) {
        // Sampling the middle of a slot keeps rounding at the borders out of the result. Slot 5
        // gives t = 5.5 / 12, which is the second loop's frame 1.
        animate->update((static_cast<float>(slot) + 0.5f) / 12.0f);
        EXPECT_EQ(shown(sprite), slot % 4) << "slot " << slot;
    }
    // Slot 12 would wrap to frame 0, so the end has to count as slot 11, which is frame 3.
    animate->update(1.0f);
    EXPECT_EQ(shown(sprite), 3) << "the last frame at the end";

    // A loop count of zero is raised to one.
    animation->setLoops(0);
    EXPECT_EQ(animation->getLoops(), 1u);
}

// The sprite begins on frame 2, which the two-frame animation does not contain, so a 2 after
// stop() can only come from the restore.
TEST_F(SpriteAnimationTest, StopRestoresTheOriginalFrameOnlyWhenAsked) {
    Sprite* sprite = Sprite::createWithSpriteFrame(m_frames[2]);
    for (bool restore : {false, true}) {
        SCOPED_TRACE(restore ? "restore" : "keep");
        // The first pass leaves frame 1 on display, so the starting frame is set again for the
        // second.
        sprite->setSpriteFrame(m_frames[2]);
        Animation* animation = Animation::createWithSpriteFrames({m_frames[0], m_frames[1]}, 0.1f);
        animation->setRestoreOriginalFrame(restore);
        Animate* animate = Animate::create(animation);
        animate->startWithTarget(sprite);
        animate->update(0.75f);
        EXPECT_EQ(shown(sprite), 1);
        animate->stop();
        EXPECT_EQ(shown(sprite), restore ? 2 : 1);
    }
}

// This rectangle matches none of the fixture's frames, so restoring has to bring back the sprite's
// own earlier rectangle and, with it, the content size.
TEST_F(SpriteAnimationTest, RestoreBringsBackTheRectangleOfATextureSprite) {
    Sprite* sprite = Sprite::createWithTexture(m_texture, Rect(1, 0, 3, 1));
    Animation* animation = Animation::createWithSpriteFrames(m_frames, 0.1f);
    animation->setRestoreOriginalFrame(true);
    Animate* animate = Animate::create(animation);
    animate->startWithTarget(sprite);
    // floor(0.5 x 4) is frame 2, whose rectangle starts at x = 4.
    animate->update(0.5f);
    EXPECT_EQ(sprite->getTextureRect(), Rect(4, 0, 2, 2));
    animate->stop();
    EXPECT_EQ(sprite->getTextureRect(), Rect(1, 0, 3, 1));
    EXPECT_EQ(sprite->getContentSize(), Size(3, 1));
}

TEST_F(SpriteAnimationTest, RunsOnTheDirectorsClockAndEndsOnTheLastFrame) {
    Scene* scene = Scene::create();
    Director::shared().runWithScene(scene);
    // One step brings the scene on stage, so the sprite joins a running scene.
    Director::shared().stepFrame(kDt);
    Sprite* sprite = Sprite::createWithSpriteFrame(m_frames[0]);
    scene->addChild(sprite);
    // Four frames of 0.25 s: 16 steps of 1/64 s each.
    Animation* animation = Animation::createWithSpriteFrames(m_frames, 0.25f);
    sprite->runAction(Animate::create(animation));
    std::vector<int> seen;
    // The animation needs 4 x 16 = 64 steps. The other 16 leave room for the first step without
    // elapsed time and show that nothing changes after the end.
    for (int i = 0; i < 80; ++i) {
        Director::shared().stepFrame(kDt);
        // Records changes only, so a skipped, repeated or wrapped frame would alter the list.
        if (seen.empty() || seen.back() != shown(sprite))
            seen.push_back(shown(sprite));
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(shown(sprite), 3);
}

// A target that is not a sprite has no frame to show: the index stays at -1, and both update and
// stop must cope with that.
TEST_F(SpriteAnimationTest, OtherNodesOnlyRunTheTime) {
    Animation* animation = Animation::createWithSpriteFrames(m_frames, 0.1f);
    Animate* animate = Animate::create(animation);
    Node* node = Node::create();
    animate->startWithTarget(node);
    animate->update(0.5f);
    EXPECT_EQ(animate->getCurrentFrameIndex(), -1);
    animate->stop();
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    // Null frames are left out of an animation.
    Animation* sparse = Animation::createWithSpriteFrames({m_frames[0], nullptr, m_frames[1]}, 1);
    EXPECT_EQ(sparse->getFrames().size(), 2u);
}

} // namespace
