#include "vorlen/actions/VLSVariableSkewAction.h"

#include "vorlen/actions/VLSCCSkewBy.h"
#include "vorlen/actions/VLSCCSkewTo.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSVariableSkewAction::VLSVariableSkewAction(VLSCodeDictionary* properties)
    : VLSSkewAction(nullptr) {
    if (properties)
        VLSVariableSkewAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSVariableSkewAction)

bool VLSVariableSkewAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSSkewAction::initWithProperties(properties);
    m_xExpressionId = readIndex(properties, kPropertyXExpressionId, m_xExpressionId);
    m_yExpressionId = readIndex(properties, kPropertyYExpressionId, m_yExpressionId);
    return true;
}

void VLSVariableSkewAction::startFunc() {
    // The whole engine action is built first, so that its backward half keeps the file's
    // values.
    getCCAction();
    engine::FiniteTimeAction* action = getGraphicCCAction();
    const engine::Vec2 value = getCurrentTargetSkew();
    if (auto* by = dynamic_cast<VLSCCSkewBy*>(action))
        by->setTargetSkew(value.x, value.y);
    else if (auto* to = dynamic_cast<VLSCCSkewTo*>(action))
        to->setTargetSkew(value.x, value.y);
    VLSSkewAction::startFunc();
}

VLSResource* VLSVariableSkewAction::getXExpressionNode() const {
    return getContainerResource(m_xExpressionId);
}

VLSResource* VLSVariableSkewAction::getYExpressionNode() const {
    return getContainerResource(m_yExpressionId);
}

engine::Vec2 VLSVariableSkewAction::getCurrentTargetSkew() {
    return {valueOfExpression(getXExpressionNode(), 1.0f),
            valueOfExpression(getYExpressionNode(), 1.0f)};
}

} // namespace vorlen
