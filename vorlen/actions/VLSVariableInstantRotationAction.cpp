#include "vorlen/actions/VLSVariableInstantRotationAction.h"

#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSVariableInstantRotationAction::VLSVariableInstantRotationAction(VLSCodeDictionary* properties)
    : VLSInstantRotationAction(nullptr) {
    if (properties)
        VLSVariableInstantRotationAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSVariableInstantRotationAction)

bool VLSVariableInstantRotationAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSInstantRotationAction::initWithProperties(properties);
    m_expressionId = readIndex(properties, kPropertyExpressionId, m_expressionId);
    return true;
}

void VLSVariableInstantRotationAction::instantAction() {
    m_value = getCurrentTargetRotation();
    VLSInstantRotationAction::instantAction();
}

VLSResource* VLSVariableInstantRotationAction::getExpressionNode() const {
    return getContainerResource(m_expressionId);
}

float VLSVariableInstantRotationAction::getCurrentTargetRotation() {
    return valueOfExpression(getExpressionNode(), 0.0f);
}

} // namespace vorlen
