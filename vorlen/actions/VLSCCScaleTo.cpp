/*
 * Builds the pausable scaling to fixed end values through the engine's own initialiser, and lets
 * an existing action be given another end scale.
 */
#include "vorlen/actions/VLSCCScaleTo.h"

#include "engine/base/Autoreleased.h"

namespace vorlen {

VLSCCScaleTo* VLSCCScaleTo::create(float duration, float scaleX, float scaleY) {
    return engine::makeAutoreleased<VLSCCScaleTo>(
        [&](VLSCCScaleTo& action) { return action.initWithDuration(duration, scaleX, scaleY); });
}

void VLSCCScaleTo::setTargetScale(float scaleX, float scaleY) {
    setEndScale(scaleX, scaleY);
}

} // namespace vorlen
