#include "vorlen/actions/VLSCCMoveTo.h"

#include "engine/base/Autoreleased.h"

namespace vorlen {

VLSCCMoveTo* VLSCCMoveTo::create(float duration, const engine::Vec2& position) {
    return engine::makeAutoreleased<VLSCCMoveTo>(
        [&](VLSCCMoveTo& action) { return action.initWithDuration(duration, position); });
}

void VLSCCMoveTo::setTargetPosition(const engine::Vec2& position) {
    setEndPosition(position);
}

} // namespace vorlen
