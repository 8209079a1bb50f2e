#include "vorlen/actions/VLSCCBezierBy.h"

#include "engine/base/Autoreleased.h"

namespace vorlen {

VLSCCBezierBy* VLSCCBezierBy::create(float duration, const engine::BezierConfig& curve) {
    return engine::makeAutoreleased<VLSCCBezierBy>(
        [&](VLSCCBezierBy& action) { return action.initWithDuration(duration, curve); });
}

// The end is an offset from the start position, not a point.
void VLSCCBezierBy::setTargetPosition(const engine::Vec2& end) {
    setEndPosition(end);
}

} // namespace vorlen
