#include "vorlen/actions/VLSCCMoveBy.h"

#include "engine/base/Autoreleased.h"

namespace vorlen {

VLSCCMoveBy* VLSCCMoveBy::create(float duration, const engine::Vec2& delta) {
    return engine::makeAutoreleased<VLSCCMoveBy>(
        [&](VLSCCMoveBy& action) { return action.initWithDuration(duration, delta); });
}

void VLSCCMoveBy::setTargetPosition(const engine::Vec2& delta) {
    setDelta(delta);
}

} // namespace vorlen
