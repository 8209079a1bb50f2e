#include "vorlen/actions/VLSVariableInstantScaleAction.h"

#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSVariableInstantScaleAction::VLSVariableInstantScaleAction(VLSCodeDictionary* properties)
    : VLSInstantScaleAction(nullptr) {
    if (properties)
        VLSVariableInstantScaleAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSVariableInstantScaleAction)

bool VLSVariableInstantScaleAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSInstantScaleAction::initWithProperties(properties);
    m_xExpressionId = readIndex(properties, kPropertyXExpressionId, m_xExpressionId);
    m_yExpressionId = readIndex(properties, kPropertyYExpressionId, m_yExpressionId);
    return true;
}

void VLSVariableInstantScaleAction::instantAction() {
    m_value = getCurrentTargetScale();
    VLSInstantScaleAction::instantAction();
}

VLSResource* VLSVariableInstantScaleAction::getXExpressionNode() const {
    return getContainerResource(m_xExpressionId);
}

VLSResource* VLSVariableInstantScaleAction::getYExpressionNode() const {
    return getContainerResource(m_yExpressionId);
}

engine::Vec2 VLSVariableInstantScaleAction::getCurrentTargetScale() {
    // Percentages; a missing factor is 0 (the factor itself, not 0 %).
    return {valueOfExpression(getXExpressionNode(), 0.0f) / 100.0f,
            valueOfExpression(getYExpressionNode(), 0.0f) / 100.0f};
}

} // namespace vorlen
