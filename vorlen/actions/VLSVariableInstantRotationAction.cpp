/*
 * Each run stores a newly evaluated angle in the inherited m_value before the base rotation uses
 * it.
 */
#include "vorlen/actions/VLSVariableInstantRotationAction.h"

#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSVariableInstantRotationAction::VLSVariableInstantRotationAction(VLSCodeDictionary* properties) {
    // Without properties nothing is read here; the qualified call names this class's version
    // explicitly.
    if (properties)
        VLSVariableInstantRotationAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSVariableInstantRotationAction)

void VLSVariableInstantRotationAction::instantAction() {
    m_value = getCurrentTargetRotation();
    VLSInstantRotationAction::instantAction();
}

float VLSVariableInstantRotationAction::getCurrentTargetRotation() {
    return evaluate(0, 0.0f);
}

} // namespace vorlen
