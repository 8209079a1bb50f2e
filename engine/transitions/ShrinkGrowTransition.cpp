/*
 * Scales both scenes linearly from the same progress; neither is ever hidden by its look.
 */
#include "engine/transitions/ShrinkGrowTransition.h"

#include "engine/base/Autoreleased.h"

namespace vorlen::engine {

ShrinkGrowTransition* ShrinkGrowTransition::create(float duration, Scene* inScene) {
    return makeAutoreleased<ShrinkGrowTransition>(
        [&](ShrinkGrowTransition& t) { return t.initWithDuration(duration, inScene); });
}

ProgressTransition::SceneLook ShrinkGrowTransition::getInLook() const {
    SceneLook look;
    const float p = getProgress();
    // p = 0.5 gives 0.7 + 0.3 * 0.5 = 0.85. The finished scene takes 1 outright, so float rounding
    // can't leave it slightly off size.
    look.scaleX = look.scaleY = p >= 1.0f ? 1.0f : kInStartScale + (1.0f - kInStartScale) * p;
    return look;
}

ProgressTransition::SceneLook ShrinkGrowTransition::getOutLook() const {
    SceneLook look;
    // p = 0.5 gives 1 - 0.8 * 0.5 = 0.6.
    look.scaleX = look.scaleY = 1.0f - (1.0f - kOutEndScale) * getProgress();
    return look;
}

} // namespace vorlen::engine
