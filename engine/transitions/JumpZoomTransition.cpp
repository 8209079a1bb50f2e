/*
 * Builds shrinking, hopping and growing from three clamped ramps of one progress, so each ramp
 * holds its end value while the others run. Both looks put the same hopProgress through the same
 * JumpBy path, which keeps the scenes one window width apart.
 */
#include "engine/transitions/JumpZoomTransition.h"

#include "engine/actions/JumpActions.h"
#include "engine/base/Autoreleased.h"

#include <algorithm>

namespace vorlen::engine {

JumpZoomTransition* JumpZoomTransition::create(float duration, Scene* inScene) {
    return makeAutoreleased<JumpZoomTransition>(
        [&](JumpZoomTransition& t) { return t.initWithDuration(duration, inScene); });
}

float JumpZoomTransition::hopProgress() const {
    // p = 0.25 gives 0, p = 0.5 gives 0.5 and p = 0.75 gives 1; the clamp keeps the hop from
    // moving in the outer quarters.
    return std::clamp((getProgress() - 0.25f) * 2.0f, 0.0f, 1.0f);
}

ProgressTransition::SceneLook JumpZoomTransition::getOutLook() const {
    SceneLook look;
    const Size w = getWindowSize();
    // Full at p = 0.25; p = 0.125 gives shrink = 0.5 and a scale of 0.75.
    const float shrink = std::min(1.0f, getProgress() * 4.0f);
    look.scaleX = look.scaleY = 1.0f - (1.0f - kSmallScale) * shrink;
    look.offset =
        JumpBy::offsetAt({-w.width, 0.0f}, w.height * kJumpHeightShare, kJumps, hopProgress());
    return look;
}

ProgressTransition::SceneLook JumpZoomTransition::getInLook() const {
    SceneLook look;
    const Size w = getWindowSize();
    const float p = getProgress();
    const float grow = std::clamp((p - 0.75f) * 4.0f, 0.0f, 1.0f);
    look.scaleX = look.scaleY = p >= 1.0f ? 1.0f : kSmallScale + (1.0f - kSmallScale) * grow;
    // Starts one window to the right, so the path's full shift to the left brings the scene to
    // rest at 0.
    look.offset =
        Vec2(w.width, 0.0f) +
        JumpBy::offsetAt({-w.width, 0.0f}, w.height * kJumpHeightShare, kJumps, hopProgress());
    return look;
}

} // namespace vorlen::engine
