/*
 * Before every start, newly evaluated factors are written into the engine action, and then the
 * base scale starts.
 */
#include "vorlen/actions/VLSVariableScaleAction.h"

#include "vorlen/actions/VLSCCScaleBy.h"
#include "vorlen/actions/VLSCCScaleTo.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSVariableScaleAction::VLSVariableScaleAction(VLSCodeDictionary* properties) {
    if (properties)
        VLSVariableScaleAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSVariableScaleAction)

void VLSVariableScaleAction::startFunc() {
    engine::FiniteTimeAction* action = buildGraphicCCAction();
    const engine::Vec2 value = getCurrentTargetScale();
    setOnByOrTo<VLSCCScaleBy, VLSCCScaleTo>(
        action, [&](auto* scale) { scale->setTargetScale(value.x, value.y); });
    VLSScaleAction::startFunc();
}

// The fallback is given as a percentage because the division follows: with only x at 150 the
// result is (1.5, 1), so y gets a neutral factor.
engine::Vec2 VLSVariableScaleAction::getCurrentTargetScale() {
    // The results are percentages; a missing factor is the factor 1 itself.
    return evaluatePoint(100.0f) / 100.0f;
}

} // namespace vorlen
