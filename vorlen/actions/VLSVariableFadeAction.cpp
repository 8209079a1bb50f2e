#include "vorlen/actions/VLSVariableFadeAction.h"

#include "vorlen/actions/VLSCCFadeChildrenTo.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSVariableFadeAction::VLSVariableFadeAction(VLSCodeDictionary* properties)
    : VLSFadeAction(nullptr) {
    if (properties)
        VLSVariableFadeAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSVariableFadeAction)

bool VLSVariableFadeAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSFadeAction::initWithProperties(properties);
    m_expressionId = readIndex(properties, kPropertyExpressionId, m_expressionId);
    return true;
}

void VLSVariableFadeAction::startFunc() {
    // The whole engine action is built first, so that its backward half keeps the file's
    // values.
    getCCAction();
    if (auto* fade = dynamic_cast<VLSCCFadeChildrenTo*>(getGraphicCCAction()))
        fade->setTargetOpacity(static_cast<std::uint8_t>(getCurrentTargetFade()));
    VLSFadeAction::startFunc();
}

VLSResource* VLSVariableFadeAction::getExpressionNode() const {
    return getContainerResource(m_expressionId);
}

std::uint32_t VLSVariableFadeAction::getCurrentTargetFade() {
    return opacityOfPercentage(valueOfExpression(getExpressionNode(), 0.0f));
}

} // namespace vorlen
