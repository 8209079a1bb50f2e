#pragma once

// A pausable move along a cubic curve relative to the node's start position.

#include "engine/actions/BezierActions.h"
#include "vorlen/actions/VLSPausable.h"

namespace vorlen {

class VLSCCBezierBy : public VLSPausable<engine::BezierBy> {
public:
    // An autoreleased move along the curve relative to the start position.
    static VLSCCBezierBy* create(float duration, const engine::BezierConfig& curve);

    // New relative end point; both control points are kept.
    virtual void setTargetPosition(const engine::Vec2& end);
};

} // namespace vorlen
