/*
 * Spins the outgoing scene down to nothing, then the incoming one up from nothing. Visibility
 * switches at half progress, where both scales are 0, so the swap can't be seen.
 */
#include "engine/transitions/RotateZoomTransition.h"

#include "engine/base/Autoreleased.h"

#include <algorithm>

namespace vorlen::engine {

RotateZoomTransition* RotateZoomTransition::create(float duration, Scene* inScene) {
    return makeAutoreleased<RotateZoomTransition>(
        [&](RotateZoomTransition& t) { return t.initWithDuration(duration, inScene); });
}

ProgressTransition::SceneLook RotateZoomTransition::getInLook() const {
    SceneLook look;
    const float p = getProgress();
    // Progress of the second half, held at 0 before it: p = 0.75 gives 0.5, so scale 0.5 and
    // rotation -360.
    const float half = std::max(0.0f, 2.0f * p - 1.0f);
    look.visible = p >= 0.5f;
    look.scaleX = look.scaleY = half;
    look.rotation = -kTurnDegrees * (1.0f - half);
    return look;
}

ProgressTransition::SceneLook RotateZoomTransition::getOutLook() const {
    SceneLook look;
    const float p = getProgress();
    // Progress of the first half, held at 1 after it: p = 0.25 gives 0.5, so scale 0.5 and
    // rotation 360.
    const float half = std::min(1.0f, 2.0f * p);
    look.visible = p < 0.5f;
    look.scaleX = look.scaleY = 1.0f - half;
    look.rotation = kTurnDegrees * half;
    return look;
}

} // namespace vorlen::engine
