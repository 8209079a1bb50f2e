/*
 * Builds the engine move for a point value, by or to that point, and can save and restore the
 * node's position around it.
 */
#include "vorlen/actions/VLSMoveAction.h"

#include "engine/scene/Node.h"
#include "vorlen/actions/VLSCCMoveBy.h"
#include "vorlen/actions/VLSCCMoveTo.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSMoveAction::VLSMoveAction(VLSCodeDictionary* properties) {
    if (properties)
        VLSMoveAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSMoveAction)

unsigned VLSMoveAction::getActionType() const {
    return kActionTypeMove;
}

engine::FiniteTimeAction* VLSMoveAction::makeGraphicCCAction(bool /*universal*/, float scale) {
    // Scale 0.5 turns (100, 40) into (50, 20), for relative and absolute moves alike.
    const engine::Vec2 point = m_value * scale;
    if (m_relative)
        return VLSCCMoveBy::create(m_duration, point);
    return VLSCCMoveTo::create(m_duration, point);
}

void VLSMoveAction::saveNodeState() {
    if (engine::Node* node = getTargetNode())
        m_savedValue = node->getPosition();
}

// Puts back the position last saved, so saveNodeState has to run first.
void VLSMoveAction::restoreNodeState() {
    if (engine::Node* node = getTargetNode())
        node->setPosition(m_savedValue);
}

} // namespace vorlen
