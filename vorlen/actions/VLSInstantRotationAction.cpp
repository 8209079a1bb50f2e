#include "vorlen/actions/VLSInstantRotationAction.h"

#include "engine/actions/RotateActions.h"
#include "engine/scene/Node.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSInstantRotationAction::VLSInstantRotationAction(VLSCodeDictionary* properties)
    : VLSInstantGraphicAction(nullptr) {
    if (properties)
        VLSInstantRotationAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSInstantRotationAction)

unsigned VLSInstantRotationAction::getActionType() const {
    return kActionTypeRotation;
}

bool VLSInstantRotationAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSInstantGraphicAction::initWithProperties(properties);
    m_value = readFloat(properties, kPropertyValue, m_value);
    return true;
}

void VLSInstantRotationAction::instantAction() {
    engine::Node* node = getTargetNode();
    if (!node)
        return;
    node->setRotation(m_relative ? node->getRotation() + m_value : m_value);
}

engine::FiniteTimeAction* VLSInstantRotationAction::makeZeroLengthCCAction() {
    return engine::RotateBy::create(0.0f, 0.0f);
}

} // namespace vorlen
