#include "vorlen/actions/VLSVariableScaleAction.h"

#include "vorlen/actions/VLSCCScaleBy.h"
#include "vorlen/actions/VLSCCScaleTo.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSVariableScaleAction::VLSVariableScaleAction(VLSCodeDictionary* properties)
    : VLSScaleAction(nullptr) {
    if (properties)
        VLSVariableScaleAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSVariableScaleAction)

bool VLSVariableScaleAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSScaleAction::initWithProperties(properties);
    m_xExpressionId = readIndex(properties, kPropertyXExpressionId, m_xExpressionId);
    m_yExpressionId = readIndex(properties, kPropertyYExpressionId, m_yExpressionId);
    return true;
}

void VLSVariableScaleAction::startFunc() {
    // The whole engine action is built first, so that its backward half keeps the file's
    // values.
    getCCAction();
    engine::FiniteTimeAction* action = getGraphicCCAction();
    const engine::Vec2 value = getCurrentTargetScale();
    if (auto* by = dynamic_cast<VLSCCScaleBy*>(action))
        by->setTargetScale(value.x, value.y);
    else if (auto* to = dynamic_cast<VLSCCScaleTo*>(action))
        to->setTargetScale(value.x, value.y);
    VLSScaleAction::startFunc();
}

VLSResource* VLSVariableScaleAction::getXExpressionNode() const {
    return getContainerResource(m_xExpressionId);
}

VLSResource* VLSVariableScaleAction::getYExpressionNode() const {
    return getContainerResource(m_yExpressionId);
}

engine::Vec2 VLSVariableScaleAction::getCurrentTargetScale() {
    // The results are percentages; a missing factor is the factor 1 itself.
    return {valueOfExpression(getXExpressionNode(), 100.0f) / 100.0f,
            valueOfExpression(getYExpressionNode(), 100.0f) / 100.0f};
}

} // namespace vorlen
