#pragma once

// A pausable skew of a node by a delta (degrees).

#include "engine/actions/SkewActions.h"
#include "vorlen/actions/VLSPausable.h"

namespace vorlen {

class VLSCCSkewBy : public VLSPausable<engine::SkewBy> {
public:
    // An autoreleased skew by the angles.
    static VLSCCSkewBy* create(float duration, float deltaX, float deltaY);

    // New delta, from the next start (and at once for the rest of a run).
    virtual void setTargetSkew(float deltaX, float deltaY);
};

} // namespace vorlen
