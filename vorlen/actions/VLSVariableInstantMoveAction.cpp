#include "vorlen/actions/VLSVariableInstantMoveAction.h"

#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSVariableInstantMoveAction::VLSVariableInstantMoveAction(VLSCodeDictionary* properties)
    : VLSInstantMoveAction(nullptr) {
    if (properties)
        VLSVariableInstantMoveAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSVariableInstantMoveAction)

bool VLSVariableInstantMoveAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSInstantMoveAction::initWithProperties(properties);
    m_xExpressionId = readIndex(properties, kPropertyXExpressionId, m_xExpressionId);
    m_yExpressionId = readIndex(properties, kPropertyYExpressionId, m_yExpressionId);
    return true;
}

void VLSVariableInstantMoveAction::instantAction() {
    m_value = getCurrentTargetMove();
    VLSInstantMoveAction::instantAction();
}

VLSResource* VLSVariableInstantMoveAction::getXExpressionNode() const {
    return getContainerResource(m_xExpressionId);
}

VLSResource* VLSVariableInstantMoveAction::getYExpressionNode() const {
    return getContainerResource(m_yExpressionId);
}

engine::Vec2 VLSVariableInstantMoveAction::getCurrentTargetMove() {
    return {valueOfExpression(getXExpressionNode(), 0.0f),
            valueOfExpression(getYExpressionNode(), 0.0f)};
}

} // namespace vorlen
