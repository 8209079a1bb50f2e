#include "vorlen/actions/VLSVariableRotationAction.h"

#include "vorlen/actions/VLSCCRotateBy.h"
#include "vorlen/actions/VLSCCRotateTo.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSVariableRotationAction::VLSVariableRotationAction(VLSCodeDictionary* properties)
    : VLSRotationAction(nullptr) {
    if (properties)
        VLSVariableRotationAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSVariableRotationAction)

bool VLSVariableRotationAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSRotationAction::initWithProperties(properties);
    m_expressionId = readIndex(properties, kPropertyExpressionId, m_expressionId);
    return true;
}

void VLSVariableRotationAction::startFunc() {
    // The whole engine action is built first, so that its backward half keeps the file's
    // values.
    getCCAction();
    engine::FiniteTimeAction* action = getGraphicCCAction();
    const float angle = getCurrentTargetRotation();
    if (auto* by = dynamic_cast<VLSCCRotateBy*>(action))
        by->setTargetRotation(angle);
    else if (auto* to = dynamic_cast<VLSCCRotateTo*>(action))
        to->setTargetRotation(angle);
    VLSRotationAction::startFunc();
}

VLSResource* VLSVariableRotationAction::getExpressionNode() const {
    return getContainerResource(m_expressionId);
}

float VLSVariableRotationAction::getCurrentTargetRotation() {
    return valueOfExpression(getExpressionNode(), 0.0f);
}

} // namespace vorlen
