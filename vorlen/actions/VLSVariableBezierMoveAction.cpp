#include "vorlen/actions/VLSVariableBezierMoveAction.h"

#include "vorlen/actions/VLSCCBezierBy.h"
#include "vorlen/actions/VLSCCBezierTo.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSVariableBezierMoveAction::VLSVariableBezierMoveAction(VLSCodeDictionary* properties)
    : VLSBezierMoveAction(nullptr) {
    if (properties)
        VLSVariableBezierMoveAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSVariableBezierMoveAction)

bool VLSVariableBezierMoveAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSBezierMoveAction::initWithProperties(properties);
    m_xExpressionId = readIndex(properties, kPropertyXExpressionId, m_xExpressionId);
    m_yExpressionId = readIndex(properties, kPropertyYExpressionId, m_yExpressionId);
    return true;
}

void VLSVariableBezierMoveAction::startFunc() {
    // The whole engine action is built first, so that its backward half keeps the file's
    // values.
    getCCAction();
    // The segments exist once the graphic engine action is made; only the last one changes.
    getGraphicCCAction();
    if (!m_segments.empty()) {
        const engine::Vec2 value = getCurrentTargetPosition();
        engine::FiniteTimeAction* last = m_segments.back();
        if (auto* by = dynamic_cast<VLSCCBezierBy*>(last))
            by->setTargetPosition(value);
        else if (auto* to = dynamic_cast<VLSCCBezierTo*>(last))
            to->setTargetPosition(value);
    }
    VLSBezierMoveAction::startFunc();
}

VLSResource* VLSVariableBezierMoveAction::getXExpressionNode() const {
    return getContainerResource(m_xExpressionId);
}

VLSResource* VLSVariableBezierMoveAction::getYExpressionNode() const {
    return getContainerResource(m_yExpressionId);
}

engine::Vec2 VLSVariableBezierMoveAction::getCurrentTargetPosition() {
    return {valueOfExpression(getXExpressionNode(), 0.0f),
            valueOfExpression(getYExpressionNode(), 0.0f)};
}

} // namespace vorlen
