#pragma once

// The old page shrinking while the new one grows: over the whole duration the outgoing scene
// scales from 1 down to kOutEndScale and the incoming scene, drawn on top, from kInStartScale up
// to 1, both about the window centre.

#include "engine/transitions/ProgressTransition.h"

namespace vorlen::engine {

class ShrinkGrowTransition : public ProgressTransition {
public:
    static constexpr float kOutEndScale = 0.2f;
    static constexpr float kInStartScale = 0.7f;

    static ShrinkGrowTransition* create(float duration, Scene* inScene);
    SceneLook getInLook() const override;
    SceneLook getOutLook() const override;
};

} // namespace vorlen::engine
