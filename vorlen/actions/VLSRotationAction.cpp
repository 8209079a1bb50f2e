/*
 * Builds the engine action that turns the target node, and saves and restores the node's angle
 * around it. The relative flag picks the By or the To form.
 */
#include "vorlen/actions/VLSRotationAction.h"

#include "engine/scene/Node.h"
#include "vorlen/actions/VLSCCRotateBy.h"
#include "vorlen/actions/VLSCCRotateTo.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSRotationAction::VLSRotationAction(VLSCodeDictionary* properties) {
    if (properties)
        VLSRotationAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSRotationAction)

unsigned VLSRotationAction::getActionType() const {
    return kActionTypeRotation;
}

engine::FiniteTimeAction* VLSRotationAction::makeGraphicCCAction(bool /*universal*/,
                                                                 float /*scale*/) {
    // With the node at 30 degrees and a value of 90, the relative turn ends at 120 and the
    // absolute one at 90.
    if (m_relative)
        return VLSCCRotateBy::create(m_duration, m_value);
    return VLSCCRotateTo::create(m_duration, m_value);
}

void VLSRotationAction::saveNodeState() {
    if (engine::Node* node = getTargetNode())
        m_savedValue = node->getRotation();
}

void VLSRotationAction::restoreNodeState() {
    // Without an earlier save this sets the angle to 0, the field's initial value.
    if (engine::Node* node = getTargetNode())
        node->setRotation(m_savedValue);
}

} // namespace vorlen
