#pragma once

// A pausable move along an absolute cubic curve. The curve given at creation is kept as the
// absolute curve; each start restores the working curve from it and makes it relative to the
// node's position at that start, so the same action can run again from elsewhere.

#include "engine/actions/BezierActions.h"
#include "vorlen/actions/VLSPausable.h"

namespace vorlen {

class VLSCCBezierTo : public VLSPausable<engine::BezierTo> {
public:
    // An autoreleased move along the absolute curve.
    static VLSCCBezierTo* create(float duration, const engine::BezierConfig& curve);
    bool initWithDuration(float duration, const engine::BezierConfig& curve) override;

    // New absolute end point; both control points are kept.
    virtual void setTargetPosition(const engine::Vec2& end);
};

} // namespace vorlen
