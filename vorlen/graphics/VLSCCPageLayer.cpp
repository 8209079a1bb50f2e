/*
 * Connects a page to the device's motion and to the stage. An accelerometer sample enters through
 * didAccelerate, which maps its axes to the screen and feeds gravity, the gyroscope variables and,
 * when the page has shake actions, detectShake, whose last sample, time and cool-down persist
 * between calls. The page-turn image is handled by static helpers that work on a slot passed in,
 * so the page scene can share them: one adds the sprite, one sets its start and builds the action,
 * one removes it.
 */
#include "vorlen/graphics/VLSCCPageLayer.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Autoreleased.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"
#include "engine/system/Clock.h"
#include "vorlen/graphics/VLSPage.h"
#include "vorlen/graphics/VLSPhysicsController.h"
#include "vorlen/player/VLSPageController.h"
#include "vorlen/player/VLSPlatform.h"
#include "vorlen/resources/VLSImageHolder.h"
#include "vorlen/resources/VLSResourceArray.h"
#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/scripts/VLSNumberValue.h"
#include "vorlen/scripts/VLSVariableNode.h"

#include <cmath>

namespace vorlen {

VLSCCPageLayer* VLSCCPageLayer::create(const engine::Color4B& color) {
    const engine::Size window = engine::Director::shared().getWinSize();
    return engine::makeAutoreleased<VLSCCPageLayer>(
        [&](VLSCCPageLayer& layer) { return layer.initWithColor(color, window); });
}

VLSCCPageLayer::~VLSCCPageLayer() = default;

VLSPage* VLSCCPageLayer::getPage() const {
    return dynamic_cast<VLSPage*>(getSymbol());
}

void VLSCCPageLayer::onEnterTransitionDidFinish() {
    VLSCCSymbolLayer::onEnterTransitionDidFinish();
    if (VLSPageController* controller = VLSPageController::existingPageController())
        controller->restoreRunningPageTouch();
    if (!m_prologueWaitsForTransition)
        return;
    // Cleared before the prologue starts, so a later enter transition does not run it a second
    // time.
    m_prologueWaitsForTransition = false;
    if (VLSPage* page = getPage()) {
        if (engine::Action* prologue = page->getDelayedPrologueAction())
            runAction(prologue);
    }
}

// Codes 4 to 7 swap the axes, codes 1 to 3 only flip signs. With code 5 a sample of (0.5, -1)
// becomes (1, 0.5).
engine::Vec2 VLSCCPageLayer::mapAxes(int orientationCode, float x, float y) {
    switch (orientationCode) {
    case 1:
        return {-x, y};
    case 2:
        return {x, -y};
    case 3:
        return {-x, -y};
    case 4:
        return {y, x};
    case 5:
        return {-y, x};
    case 6:
        return {y, -x};
    case 7:
        return {-y, -x};
    default:
        return {x, y};
    }
}

void VLSCCPageLayer::didAccelerate(const engine::Acceleration& acceleration) {
    VLSPage* page = getPage();
    if (!page)
        return;
    const int code = VLSPlatform::sharedPlatform()->getOrientationCode();
    const engine::Vec2 g =
        mapAxes(code, static_cast<float>(acceleration.x), static_cast<float>(acceleration.y));
    const float z = static_cast<float>(acceleration.z);
    const float scale = page->getGravityScale();
    // Only gravity takes the page's scale; the variables and the shake detection below get the
    // unscaled axes.
    page->getPhysics()->setGravity(g.x * scale, g.y * scale);
    // The gyroscope variables of the project take gx, gy and z.
    if (VLSResourceManager* manager = page->getResourceManager()) {
        const std::pair<VLSResource*, float> gyroscope[] = {
            {manager->getGyroscopeXVariableNode(), g.x},
            {manager->getGyroscopeYVariableNode(), g.y},
            {manager->getGyroscopeZVariableNode(), z},
        };
        for (const auto& [resource, value] : gyroscope)
            if (auto* node = dynamic_cast<VLSVariableNode*>(resource))
                node->writeValue(VLSNumberValue::newWithDouble(value).get(), nullptr, true);
    }
    if (VLSResourceArray* shake = page->getShakeActions(false); shake && shake->count() > 0)
        detectShake(g.x, g.y, z);
}

void VLSCCPageLayer::detectShake(float gx, float gy, float z) {
    // Decision: the time comes from the engine's clock (simulated in headless runs), not the
    // machine's processor clock, so runs are reproducible. Because that clock starts at 0, the
    // first sample is remembered by a flag rather than by a last time of 0.
    const float t = static_cast<float>(engine::Clock::shared().processorTime());
    float elapsed = t - m_lastShakeTime;
    if (elapsed < -1.0f) {
        // The clock went back: start again from this sample.
        m_lastShakeTime = t;
        m_lastAccelerationX = gx;
        m_lastAccelerationY = gy;
        m_lastAccelerationZ = z;
        // With zero elapsed time nothing is compared, and a running cool-down starts its full
        // length again from this sample. A step back of up to one second is not reset: its
        // negative value simply fails the time checks below until the clock catches up.
        elapsed = 0.0f;
    }
    if (m_shakeCoolDown > 0.0f) {
        // The first sample after the quiet time only ends it and restarts the interval. After a
        // shake at 10.0 the next one can therefore be detected only after 11.7 (1.5 quiet, then
        // 0.2 between samples).
        if (elapsed > m_shakeCoolDown) {
            m_shakeCoolDown = 0.0f;
            m_lastShakeTime = t;
        }
        return;
    }
    if (!m_hasShakeSample) {
        m_hasShakeSample = true;
        m_lastShakeTime = t;
        m_lastAccelerationX = gx;
        m_lastAccelerationY = gy;
        m_lastAccelerationZ = z;
        return;
    }
    // The cool-down is zero here, so the sample interval alone decides. Samples that come sooner
    // leave the stored one in place, and the change keeps building up against it.
    if (elapsed > m_shakeCoolDown + kShakeSampleInterval) {
        m_lastShakeTime = t;
        // Changes of 1.0, 0.5 and 0.5 over 0.25 seconds give 2.0 / 0.25 = 8, above the threshold
        // of 7; over 0.4 seconds the same changes give 5 and count as no shake.
        const float speed =
            (std::fabs(gx - m_lastAccelerationX) + std::fabs(gy - m_lastAccelerationY) +
             std::fabs(z - m_lastAccelerationZ)) /
            elapsed;
        m_lastAccelerationX = gx;
        m_lastAccelerationY = gy;
        m_lastAccelerationZ = z;
        if (speed > kShakeSpeedThreshold) {
            // Set before the actions run, so a sample delivered while they run already falls into
            // the quiet time.
            m_shakeCoolDown = kShakeCoolDown;
            if (VLSPage* page = getPage())
                page->triggerActions(page->getShakeActions(false));
        } else {
            m_shakeCoolDown = 0.0f;
        }
    }
}

void VLSCCPageLayer::runPageTurnBackAction(float duration, bool forward) {
    VLSPage* page = getPage();
    VLSResourceManager* manager = page ? page->getResourceManager() : nullptr;
    auto* image =
        manager ? dynamic_cast<VLSImageHolder*>(manager->getPageTurnBackImage()) : nullptr;
    engine::Texture* texture = image ? image->getTexture() : nullptr;
    if (!texture || texture->getContentSize().height <= 0.0f)
        return;
    // An earlier turn has to go first: the slot is about to be overwritten, and the old sprite's
    // closing callback would then remove the new sprite instead of its own.
    removePageTurnBackSprite();
    const engine::Size size = getContentSize();
    engine::Sprite* sprite = addPageTurnSprite(this, texture, size.height, m_pageTurnSprite);
    if (!sprite)
        return;
    engine::FiniteTimeAction* turn = pageTurnAnimation(sprite, duration, forward, size.width);
    // The layer removes its sprite at the end in both directions.
    sprite->runAction(engine::Sequence::createWithTwoActions(
        turn, engine::CallFunc::create([this] { removePageTurnBackSprite(); })));
}

engine::FiniteTimeAction* VLSCCPageLayer::pageTurnAnimation(engine::Sprite* sprite, float d,
                                                            bool forward, float width) {
    const engine::Vec2 left(kPageTurnStartOffset * width, 0.0f);
    const engine::Vec2 right(width, 0.0f);
    if (forward) {
        // With d = 1 and a width of 1000 the sprite starts at x -150, turns to 30 degrees from 0.1
        // to 0.4 and moves to 1000 from 0.3 to 1.0.
        sprite->setPosition(left);
        sprite->setRotation(0.0f);
        return engine::Spawn::create(std::vector<engine::FiniteTimeAction*>{
            engine::Sequence::createWithTwoActions(
                engine::DelayTime::create(0.1f * d),
                engine::RotateTo::create(0.3f * d, kPageTurnAngle)),
            engine::Sequence::createWithTwoActions(engine::DelayTime::create(0.3f * d),
                                                   engine::MoveTo::create(0.7f * d, right)),
            engine::DelayTime::create(d)});
    }
    // Backward, the move runs from 0.15 to 0.65 of d and the turn from 0.5 to 0.7. A spawn lasts
    // as long as its longest part, so whatever is sequenced after it starts at 0.7 of d, not at d.
    sprite->setPosition(right);
    sprite->setRotation(kPageTurnAngle);
    return engine::Spawn::create(std::vector<engine::FiniteTimeAction*>{
        engine::Sequence::createWithTwoActions(engine::DelayTime::create(0.5f * d),
                                               engine::RotateTo::create(0.2f * d, 0.0f)),
        engine::Sequence::createWithTwoActions(engine::DelayTime::create(0.15f * d),
                                               engine::MoveTo::create(0.5f * d, left))});
}

engine::Sprite* VLSCCPageLayer::addPageTurnSprite(engine::Node* parent, engine::Texture* texture,
                                                  float height, engine::Ref<engine::Sprite>& slot) {
    if (!texture || texture->getContentSize().height <= 0.0f)
        return nullptr;
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
    if (!sprite)
        return nullptr;
    sprite->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    sprite->setOpacity(static_cast<std::uint8_t>(kPageTurnOpacity));
    // A height of 800 and a texture 520 high give 800 * 1.3 / 520 = 2. The texture height is the
    // divisor, which is why a texture without one is turned away above.
    sprite->setScale(height * kPageTurnHeightFactor / texture->getContentSize().height);
    parent->addChild(sprite);
    slot.reset(sprite);
    return sprite;
}

void VLSCCPageLayer::removePageTurnSprite(engine::Ref<engine::Sprite>& slot) {
    if (!slot)
        return;
    // Detaching empties the slot before the sprite leaves its parent, so a second call finds
    // nothing to do. It also hands over the slot's reference, which the autorelease below gives
    // back.
    engine::Sprite* sprite = slot.detach();
    sprite->removeFromParent(true);
    // By hand: the removal may run inside the sprite's own action, so the sprite lives to the
    // end of the frame.
    sprite->autorelease();
}

void VLSCCPageLayer::removePageTurnBackSprite() {
    removePageTurnSprite(m_pageTurnSprite);
}

} // namespace vorlen
