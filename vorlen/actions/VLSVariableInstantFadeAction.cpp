#include "vorlen/actions/VLSVariableInstantFadeAction.h"

#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSVariableInstantFadeAction::VLSVariableInstantFadeAction(VLSCodeDictionary* properties)
    : VLSInstantFadeAction(nullptr) {
    if (properties)
        VLSVariableInstantFadeAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSVariableInstantFadeAction)

bool VLSVariableInstantFadeAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSInstantFadeAction::initWithProperties(properties);
    m_expressionId = readIndex(properties, kPropertyExpressionId, m_expressionId);
    return true;
}

void VLSVariableInstantFadeAction::instantAction() {
    m_value = getCurrentTargetFade();
    VLSInstantFadeAction::instantAction();
}

VLSResource* VLSVariableInstantFadeAction::getExpressionNode() const {
    return getContainerResource(m_expressionId);
}

std::uint32_t VLSVariableInstantFadeAction::getCurrentTargetFade() {
    return opacityOfPercentage(valueOfExpression(getExpressionNode(), 0.0f));
}

} // namespace vorlen
