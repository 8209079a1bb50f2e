#pragma once

// The layer of a page: reads the accelerometer (world gravity, gyroscope variables, shake
// detection), restores the page controller's running touch and starts a waiting prologue when
// the transition that brought its scene on stage has finished, and runs the page-turn image.

#include "engine/base/Ref.h"
#include "engine/input/Accelerometer.h"
#include "vorlen/graphics/VLSCCSymbolLayer.h"

namespace vorlen {

namespace engine {
class FiniteTimeAction;
class Sprite;
class Texture;
} // namespace engine

class VLSImageHolder;
class VLSPage;

class VLSCCPageLayer : public VLSCCSymbolLayer {
public:
    // Shake detection: the minimum time between two compared samples, the speed (sum of the
    // three axis changes per second) above which the page is shaken, and the quiet time after
    // a shake.
    static constexpr float kShakeSampleInterval = 0.2f;
    static constexpr float kShakeSpeedThreshold = 7.0f;
    static constexpr float kShakeCoolDown = 1.5f;
    // Page-turn image: opacity, height relative to the window, start offset relative to the
    // width, end angle in degrees.
    static constexpr unsigned kPageTurnOpacity = 180;
    static constexpr float kPageTurnHeightFactor = 1.3f;
    static constexpr float kPageTurnStartOffset = -0.15f;
    static constexpr float kPageTurnAngle = 30.0f;

    static VLSCCPageLayer* create(const engine::Color4B& color);
    // Use create (or the other factories); public for the engine's factory helper.
    VLSCCPageLayer() = default;
    ~VLSCCPageLayer() override;

    VLSPage* getPage() const;

    // The transition that brought the scene on stage has finished: the page controller gets its
    // running page touch back, and a waiting prologue starts.
    void onEnterTransitionDidFinish() override;
    // One accelerometer sample: axes mapped by the platform's orientation code, world gravity,
    // gyroscope variables, shake detection. Times come from the engine's clock.
    void didAccelerate(const engine::Acceleration& acceleration) override;

    // The page-turn animation on this layer with the project's page-turn image, sized by the
    // layer's content size; the sprite is removed at the end in both directions.
    virtual void runPageTurnBackAction(float duration, bool forward);
    void removePageTurnBackSprite();
    engine::Sprite* getPageTurnSprite() const { return m_pageTurnSprite; }

    bool getPrologueWaitsForTransition() const { return m_prologueWaitsForTransition; }
    void setPrologueWaitsForTransition(bool waits) { m_prologueWaitsForTransition = waits; }

    // The accelerometer axes (x, y) as screen axes for an orientation code (0 to 7; others as
    // 0).
    static engine::Vec2 mapAxes(int orientationCode, float x, float y);

    float getShakeCoolDown() const { return m_shakeCoolDown; }

    // The page-turn animation of a sprite across a width: forward it turns to the angle and
    // moves from the left offset to the right edge, lasting the whole duration; backward the
    // other way. Positions and rotation of the start are set on the sprite.
    static engine::FiniteTimeAction* pageTurnAnimation(engine::Sprite* sprite, float duration,
                                                       bool forward, float width);
    // The page-turn sprite of the image over a height, added to parent and held in slot: anchor
    // (0, 0), the page-turn opacity, scaled uniformly to height x the height factor. Null
    // without a texture that has a height.
    static engine::Sprite* addPageTurnSprite(engine::Node* parent, engine::Texture* texture,
                                             float height, engine::Ref<engine::Sprite>& slot);
    // Takes the page-turn sprite in slot off its parent and empties the slot.
    static void removePageTurnSprite(engine::Ref<engine::Sprite>& slot);

private:
    void detectShake(float gx, float gy, float z);

    float m_lastAccelerationX = 0.0f;
    float m_lastAccelerationY = 0.0f;
    float m_lastAccelerationZ = 0.0f;
    float m_lastShakeTime = 0.0f;
    float m_shakeCoolDown = 0.0f;
    bool m_hasShakeSample = false;
    bool m_prologueWaitsForTransition = false;
    engine::Ref<engine::Sprite> m_pageTurnSprite;
};

} // namespace vorlen
