/*
 * Feeds the instant rotation an angle evaluated from one script expression at run time. The
 * expression is kept as an index and looked up in the container on every run, so no node pointer
 * is held between runs.
 */
#include "vorlen/actions/VLSVariableInstantRotationAction.h"

namespace vorlen {

VLSVariableInstantRotationAction::VLSVariableInstantRotationAction(VLSCodeDictionary* properties)
    : VLSInstantRotationAction(nullptr) {
    if (properties)
        VLSVariableInstantRotationAction::initWithProperties(properties);
}

const std::string& VLSVariableInstantRotationAction::className() {
    // Allocated once and never freed, so the returned reference stays valid even while other
    // statics are destroyed at exit.
    static const std::string* name = new std::string("VLSVariableInstantRotationAction");
    return *name;
}

const std::string& VLSVariableInstantRotationAction::getClassName() const {
    return className();
}

bool VLSVariableInstantRotationAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSInstantRotationAction::initWithProperties(properties);
    m_expressionId = readIndex(properties, kPropertyExpressionId, m_expressionId);
    return true;
}

void VLSVariableInstantRotationAction::instantAction() {
    m_value = getCurrentTargetRotation();
    VLSInstantRotationAction::instantAction();
}

VLSResource* VLSVariableInstantRotationAction::getExpressionNode() const {
    return getContainerResource(m_expressionId);
}

float VLSVariableInstantRotationAction::getCurrentTargetRotation() {
    return valueOfExpression(getExpressionNode(), 0.0f);
}

} // namespace vorlen
