#include "vorlen/actions/VLSCCBezierTo.h"

#include "engine/base/Autoreleased.h"

namespace vorlen {

VLSCCBezierTo* VLSCCBezierTo::create(float duration, const engine::BezierConfig& curve) {
    return engine::makeAutoreleased<VLSCCBezierTo>(
        [&](VLSCCBezierTo& action) { return action.initWithDuration(duration, curve); });
}

bool VLSCCBezierTo::initWithDuration(float duration, const engine::BezierConfig& curve) {
    // The engine keeps the absolute curve and rebuilds the working curve from it at every start.
    return engine::BezierTo::initWithDuration(duration, curve);
}

void VLSCCBezierTo::setTargetPosition(const engine::Vec2& end) {
    setAbsoluteEndPosition(end);
}

} // namespace vorlen
