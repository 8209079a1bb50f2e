/*
 * Moves the target's node by or to a point in one step, using the scale stored by the last
 * makeMidCCAction.
 */
#include "vorlen/actions/VLSInstantMoveAction.h"

#include "engine/actions/MoveActions.h"
#include "engine/scene/Node.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSInstantMoveAction::VLSInstantMoveAction(VLSCodeDictionary* properties) {
    if (properties)
        VLSInstantMoveAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSInstantMoveAction)

unsigned VLSInstantMoveAction::getActionType() const {
    return kActionTypeMove;
}

void VLSInstantMoveAction::instantAction() {
    engine::Node* node = getTargetNode();
    if (!node)
        return;
    // With value (10, 0), scale 2 and the node at (5, 5), a relative move ends at (25, 5) and an
    // absolute one at (20, 0).
    const engine::Vec2 point = m_value * m_positionScale;
    node->setPosition(m_relative ? node->getPosition() + point : point);
}

engine::FiniteTimeAction* VLSInstantMoveAction::makeZeroLengthCCAction() {
    return engine::MoveBy::create(0.0f, engine::Vec2(0.0f, 0.0f));
}

} // namespace vorlen
