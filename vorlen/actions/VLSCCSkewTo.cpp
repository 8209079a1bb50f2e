/*
 * Builds the pausable skew to fixed end angles through the engine's own initialiser, and lets an
 * existing action take other angles.
 */
#include "vorlen/actions/VLSCCSkewTo.h"

#include "engine/base/Autoreleased.h"

namespace vorlen {

VLSCCSkewTo* VLSCCSkewTo::create(float duration, float skewX, float skewY) {
    return engine::makeAutoreleased<VLSCCSkewTo>(
        [&](VLSCCSkewTo& action) { return action.initWithDuration(duration, skewX, skewY); });
}

void VLSCCSkewTo::setTargetSkew(float skewX, float skewY) {
    setEndSkew(skewX, skewY);
}

} // namespace vorlen
