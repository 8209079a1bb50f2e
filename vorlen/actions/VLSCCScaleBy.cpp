/*
 * Builds the pausable relative scaling through the engine's own initialiser with both factors, and
 * lets an existing action be given other factors.
 */
#include "vorlen/actions/VLSCCScaleBy.h"

#include "engine/base/Autoreleased.h"

namespace vorlen {

VLSCCScaleBy* VLSCCScaleBy::create(float duration, float factorX, float factorY) {
    return engine::makeAutoreleased<VLSCCScaleBy>(
        [&](VLSCCScaleBy& action) { return action.initWithDuration(duration, factorX, factorY); });
}

void VLSCCScaleBy::setTargetScale(float factorX, float factorY) {
    setFactors(factorX, factorY);
}

} // namespace vorlen
