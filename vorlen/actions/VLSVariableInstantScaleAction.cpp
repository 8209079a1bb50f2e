/*
 * Each run turns two percentages into factors, stores them in the inherited m_value and runs the
 * base scale.
 */
#include "vorlen/actions/VLSVariableInstantScaleAction.h"

#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSVariableInstantScaleAction::VLSVariableInstantScaleAction(VLSCodeDictionary* properties) {
    if (properties)
        VLSVariableInstantScaleAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSVariableInstantScaleAction)

void VLSVariableInstantScaleAction::instantAction() {
    m_value = getCurrentTargetScale();
    VLSInstantScaleAction::instantAction();
}

// Results 150 and 50 give (1.5, 0.5); with only x at 150 the value is (1.5, 0).
engine::Vec2 VLSVariableInstantScaleAction::getCurrentTargetScale() {
    // Percentages; a missing factor is 0 (the factor itself, not 0 %).
    return evaluatePoint(0.0f) / 100.0f;
}

} // namespace vorlen
