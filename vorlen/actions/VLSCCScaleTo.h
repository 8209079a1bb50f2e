#pragma once

// A pausable scaling of a node to end factors.

#include "engine/actions/ScaleActions.h"
#include "vorlen/actions/VLSPausable.h"

namespace vorlen {

class VLSCCScaleTo : public VLSPausable<engine::ScaleTo> {
public:
    // An autoreleased scaling to the factors.
    static VLSCCScaleTo* create(float duration, float scaleX, float scaleY);

    // New end scale, from the next start.
    virtual void setTargetScale(float scaleX, float scaleY);
};

} // namespace vorlen
