/*
 * Hides a hard cut behind a colour: the colour's alpha peaks at half progress, exactly where the
 * two looks swap which scene is visible.
 */
#include "engine/transitions/FadeColorTransition.h"

#include "engine/base/Autoreleased.h"

namespace vorlen::engine {

FadeColorTransition* FadeColorTransition::create(float duration, Scene* inScene,
                                                 const Color3B& color) {
    return makeAutoreleased<FadeColorTransition>([&](FadeColorTransition& t) {
        t.m_color = color;
        return t.initWithDuration(duration, inScene);
    });
}

float FadeColorTransition::getColorAlpha() const {
    const float p = getProgress();
    // Both branches meet at 1 when p = 0.5; p = 0.25 and p = 0.75 each give 0.5.
    return p < 0.5f ? 2.0f * p : 2.0f * (1.0f - p);
}

ProgressTransition::SceneLook FadeColorTransition::getInLook() const {
    SceneLook look;
    // The >= here pairs with the < in getOutLook, so exactly one scene is visible at any progress,
    // 0.5 included.
    look.visible = getProgress() >= 0.5f;
    return look;
}

ProgressTransition::SceneLook FadeColorTransition::getOutLook() const {
    SceneLook look;
    look.visible = getProgress() < 0.5f;
    return look;
}

} // namespace vorlen::engine
