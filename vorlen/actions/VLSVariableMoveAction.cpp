#include "vorlen/actions/VLSVariableMoveAction.h"

#include "vorlen/actions/VLSCCMoveBy.h"
#include "vorlen/actions/VLSCCMoveTo.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSVariableMoveAction::VLSVariableMoveAction(VLSCodeDictionary* properties)
    : VLSMoveAction(nullptr) {
    if (properties)
        VLSVariableMoveAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSVariableMoveAction)

bool VLSVariableMoveAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSMoveAction::initWithProperties(properties);
    m_xExpressionId = readIndex(properties, kPropertyXExpressionId, m_xExpressionId);
    m_yExpressionId = readIndex(properties, kPropertyYExpressionId, m_yExpressionId);
    return true;
}

void VLSVariableMoveAction::startFunc() {
    // The whole engine action is built first, so that its backward half keeps the file's
    // values.
    getCCAction();
    engine::FiniteTimeAction* action = getGraphicCCAction();
    const engine::Vec2 value = getCurrentTargetMove();
    if (auto* by = dynamic_cast<VLSCCMoveBy*>(action))
        by->setTargetPosition(value);
    else if (auto* to = dynamic_cast<VLSCCMoveTo*>(action))
        to->setTargetPosition(value);
    VLSMoveAction::startFunc();
}

VLSResource* VLSVariableMoveAction::getXExpressionNode() const {
    return getContainerResource(m_xExpressionId);
}

VLSResource* VLSVariableMoveAction::getYExpressionNode() const {
    return getContainerResource(m_yExpressionId);
}

engine::Vec2 VLSVariableMoveAction::getCurrentTargetMove() {
    return {valueOfExpression(getXExpressionNode(), 0.0f),
            valueOfExpression(getYExpressionNode(), 0.0f)};
}

} // namespace vorlen
