/*
 * Applies a stored angle to the target node in one call, and supplies a rotate action of no length
 * and no turn.
 */
#include "vorlen/actions/VLSInstantRotationAction.h"

#include "engine/actions/RotateActions.h"
#include "engine/scene/Node.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSInstantRotationAction::VLSInstantRotationAction(VLSCodeDictionary* properties) {
    if (properties)
        VLSInstantRotationAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSInstantRotationAction)

unsigned VLSInstantRotationAction::getActionType() const {
    return kActionTypeRotation;
}

void VLSInstantRotationAction::instantAction() {
    engine::Node* node = getTargetNode();
    if (!node)
        return;
    // A relative call adds on every run: two calls with 15 on a node at 10 leave it at 40.
    node->setRotation(m_relative ? node->getRotation() + m_value : m_value);
}

engine::FiniteTimeAction* VLSInstantRotationAction::makeZeroLengthCCAction() {
    return engine::RotateBy::create(0.0f, 0.0f);
}

} // namespace vorlen
