/*
 * Before every start, a newly evaluated angle is written into the engine action, and only then
 * does the base rotation start.
 */
#include "vorlen/actions/VLSVariableRotationAction.h"

#include "vorlen/actions/VLSCCRotateBy.h"
#include "vorlen/actions/VLSCCRotateTo.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSVariableRotationAction::VLSVariableRotationAction(VLSCodeDictionary* properties) {
    if (properties)
        VLSVariableRotationAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSVariableRotationAction)

void VLSVariableRotationAction::startFunc() {
    engine::FiniteTimeAction* action = buildGraphicCCAction();
    const float angle = getCurrentTargetRotation();
    // One lambda serves both classes; the By form takes the angle as a delta, the To form as a
    // destination.
    setOnByOrTo<VLSCCRotateBy, VLSCCRotateTo>(action,
                                              [&](auto* turn) { turn->setTargetRotation(angle); });
    VLSRotationAction::startFunc();
}

float VLSVariableRotationAction::getCurrentTargetRotation() {
    return evaluate(0, 0.0f);
}

} // namespace vorlen
