/*
 * Builds the pausable relative skew through the engine's own initialiser with both deltas, and
 * lets an existing action take other deltas.
 */
#include "vorlen/actions/VLSCCSkewBy.h"

#include "engine/base/Autoreleased.h"

namespace vorlen {

VLSCCSkewBy* VLSCCSkewBy::create(float duration, float deltaX, float deltaY) {
    return engine::makeAutoreleased<VLSCCSkewBy>(
        [&](VLSCCSkewBy& action) { return action.initWithDuration(duration, deltaX, deltaY); });
}

void VLSCCSkewBy::setTargetSkew(float deltaX, float deltaY) {
    setDelta(deltaX, deltaY);
}

} // namespace vorlen
