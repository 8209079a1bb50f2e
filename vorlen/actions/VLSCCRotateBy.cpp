#include "vorlen/actions/VLSCCRotateBy.h"

#include "engine/base/Autoreleased.h"

namespace vorlen {

VLSCCRotateBy* VLSCCRotateBy::create(float duration, float angle) {
    return engine::makeAutoreleased<VLSCCRotateBy>(
        [&](VLSCCRotateBy& action) { return action.initWithDuration(duration, angle, angle); });
}

void VLSCCRotateBy::setTargetRotation(float angle) {
    setDelta(angle, angle);
}

} // namespace vorlen
