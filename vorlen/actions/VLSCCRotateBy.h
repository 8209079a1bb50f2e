#pragma once

// A pausable turn of a node by an angle (degrees, positive clockwise).

#include "engine/actions/RotateActions.h"
#include "vorlen/actions/VLSPausable.h"

namespace vorlen {

class VLSCCRotateBy : public VLSPausable<engine::RotateBy> {
public:
    // An autoreleased turn by the angle on both rotation x and rotation y.
    static VLSCCRotateBy* create(float duration, float angle);

    // New x and y delta.
    virtual void setTargetRotation(float angle);
};

} // namespace vorlen
