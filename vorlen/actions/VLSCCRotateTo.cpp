#include "vorlen/actions/VLSCCRotateTo.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Node.h"

namespace vorlen {

VLSCCRotateTo* VLSCCRotateTo::create(float duration, float angle) {
    return engine::makeAutoreleased<VLSCCRotateTo>(
        [&](VLSCCRotateTo& action) { return action.initWithDuration(duration, angle, angle); });
}

void VLSCCRotateTo::startWithTarget(engine::Node* target) {
    VLSPausable<engine::RotateTo>::startWithTarget(target);
    if (!target)
        return;
    // The node's angles as they are and the plain differences: no reduction, no short way.
    m_startAngleX = target->getRotationX();
    m_startAngleY = target->getRotationY();
    m_diffAngleX = m_destinationX - m_startAngleX;
    m_diffAngleY = m_destinationY - m_startAngleY;
}

void VLSCCRotateTo::setTargetRotation(float angle) {
    setDestination(angle, angle);
}

} // namespace vorlen
