#pragma once

// A radial wipe counter-clockwise: the outgoing scene, drawn over the incoming one, is cut away
// by a hand turning counter-clockwise about the window centre from twelve o'clock. The part
// still showing is the sector from the hand counter-clockwise on to twelve o'clock.

#include "engine/transitions/ProgressTransition.h"

namespace vorlen::engine {

class RadialWipeTransition : public ProgressTransition {
public:
    static RadialWipeTransition* create(float duration, Scene* inScene);

    // Degrees the hand has turned counter-clockwise from twelve o'clock: 360·p.
    float getSweptDegrees() const { return 360.0f * getProgress(); }
    // Degrees of the outgoing scene still showing: 360·(1 − p).
    float getRemainingDegrees() const { return 360.0f - getSweptDegrees(); }

    bool isInSceneOnTop() const override { return false; }
};

} // namespace vorlen::engine
