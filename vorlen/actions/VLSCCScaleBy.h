#pragma once

// A pausable scaling of a node by factors of its scale at the start.

#include "engine/actions/ScaleActions.h"
#include "vorlen/actions/VLSPausable.h"

namespace vorlen {

class VLSCCScaleBy : public VLSPausable<engine::ScaleBy> {
public:
    // An autoreleased scaling by the factors.
    static VLSCCScaleBy* create(float duration, float factorX, float factorY);

    // New factors, applied at the next start.
    virtual void setTargetScale(float factorX, float factorY);
};

} // namespace vorlen
