#pragma once

// A pausable skew of a node to end angles (degrees).

#include "engine/actions/SkewActions.h"
#include "vorlen/actions/VLSPausable.h"

namespace vorlen {

class VLSCCSkewTo : public VLSPausable<engine::SkewTo> {
public:
    // An autoreleased skew to the angles.
    static VLSCCSkewTo* create(float duration, float skewX, float skewY);

    // New end skew, from the next start.
    virtual void setTargetSkew(float skewX, float skewY);
};

} // namespace vorlen
