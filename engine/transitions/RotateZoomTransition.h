#pragma once

// Rotating and zooming: in the first half the outgoing scene shrinks from 1 to 0 while turning
// kTurnDegrees clockwise; in the second half the incoming scene grows from 0 to 1 while turning
// the same amount on to its rest angle. Only one scene shows at a time.

#include "engine/transitions/ProgressTransition.h"

namespace vorlen::engine {

class RotateZoomTransition : public ProgressTransition {
public:
    static constexpr float kTurnDegrees = 720.0f;

    static RotateZoomTransition* create(float duration, Scene* inScene);
    SceneLook getInLook() const override;
    SceneLook getOutLook() const override;
};

} // namespace vorlen::engine
