/*
 * Runs an instant move whose value is worked out afresh from two script expressions. Loading
 * stores the expression indexes; each run resolves them to nodes, evaluates them into the
 * inherited m_value and hands over to the base class, so a value set there beforehand is
 * overwritten.
 */
#include "vorlen/actions/VLSVariableInstantMoveAction.h"

namespace vorlen {

VLSVariableInstantMoveAction::VLSVariableInstantMoveAction(VLSCodeDictionary* properties)
    : VLSInstantMoveAction(nullptr) {
    if (properties)
        VLSVariableInstantMoveAction::initWithProperties(properties);
}

const std::string& VLSVariableInstantMoveAction::className() {
    static const std::string* name = new std::string("VLSVariableInstantMoveAction");
    return *name;
}

const std::string& VLSVariableInstantMoveAction::getClassName() const {
    return className();
}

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
    // The braces fix the order: x is evaluated before y. Each coordinate falls back on its own, so
    // an x result of 30 without a y expression gives (30, 0).
    return {valueOfExpression(getXExpressionNode(), 0.0f),
            valueOfExpression(getYExpressionNode(), 0.0f)};
}

} // namespace vorlen
