#include "vorlen/actions/VLSVariableInstantSkewAction.h"

#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSVariableInstantSkewAction::VLSVariableInstantSkewAction(VLSCodeDictionary* properties)
    : VLSInstantSkewAction(nullptr) {
    if (properties)
        VLSVariableInstantSkewAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSVariableInstantSkewAction)

bool VLSVariableInstantSkewAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSInstantSkewAction::initWithProperties(properties);
    m_xExpressionId = readIndex(properties, kPropertyXExpressionId, m_xExpressionId);
    m_yExpressionId = readIndex(properties, kPropertyYExpressionId, m_yExpressionId);
    return true;
}

void VLSVariableInstantSkewAction::instantAction() {
    m_value = getCurrentTargetSkew();
    VLSInstantSkewAction::instantAction();
}

VLSResource* VLSVariableInstantSkewAction::getXExpressionNode() const {
    return getContainerResource(m_xExpressionId);
}

VLSResource* VLSVariableInstantSkewAction::getYExpressionNode() const {
    return getContainerResource(m_yExpressionId);
}

engine::Vec2 VLSVariableInstantSkewAction::getCurrentTargetSkew() {
    return {valueOfExpression(getXExpressionNode(), 0.0f),
            valueOfExpression(getYExpressionNode(), 0.0f)};
}

} // namespace vorlen
