/*
 * Turns the two scenes like the faces of a card, with angles, visibility and zoom all derived from
 * the one progress. The looks leave rotation at 0, so drawing the flip also takes the axis and the
 * two angle getters.
 */
#include "engine/transitions/FlipTransition.h"

#include "engine/base/Autoreleased.h"

#include <algorithm>
#include <cmath>

namespace vorlen::engine {

FlipTransition* FlipTransition::create(float duration, Scene* inScene, Axis axis, bool zoom) {
    return makeAutoreleased<FlipTransition>([&](FlipTransition& t) {
        t.m_axis = axis;
        t.m_zoom = zoom;
        return t.initWithDuration(duration, inScene);
    });
}

float FlipTransition::getOutAngle() const {
    // p = 0.25 gives 45; from the middle on, the min holds the angle at 90.
    return 90.0f * std::min(1.0f, 2.0f * getProgress());
}

float FlipTransition::getInAngle() const {
    // The max holds -90 through the first half; p = 0.75 gives -90 * (1 - 0.5) = -45.
    return -90.0f * (1.0f - std::max(0.0f, 2.0f * getProgress() - 1.0f));
}

float FlipTransition::zoomScale() const {
    if (!m_zoom)
        return 1.0f;
    // 1 at both ends, kZoomScale at the middle.
    const float p = getProgress();
    const float towardsMiddle = p < 0.5f ? 2.0f * p : 2.0f * (1.0f - p);
    // With zoom on, p = 0.25 gives towardsMiddle = 0.5 and a scale of 1 - 0.5 * 0.5 = 0.75.
    return 1.0f - (1.0f - kZoomScale) * towardsMiddle;
}

ProgressTransition::SceneLook FlipTransition::getInLook() const {
    SceneLook look;
    look.visible = getProgress() >= 0.5f;
    look.scaleX = look.scaleY = zoomScale();
    return look;
}

ProgressTransition::SceneLook FlipTransition::getOutLook() const {
    SceneLook look;
    look.visible = getProgress() < 0.5f;
    look.scaleX = look.scaleY = zoomScale();
    return look;
}

} // namespace vorlen::engine
