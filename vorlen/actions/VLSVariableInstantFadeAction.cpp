/*
 * Each run replaces the inherited m_value with a freshly evaluated opacity, then lets the base
 * fade act on it.
 */
#include "vorlen/actions/VLSVariableInstantFadeAction.h"

#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSVariableInstantFadeAction::VLSVariableInstantFadeAction(VLSCodeDictionary* properties) {
    if (properties)
        VLSVariableInstantFadeAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSVariableInstantFadeAction)

void VLSVariableInstantFadeAction::instantAction() {
    m_value = getCurrentTargetFade();
    // Comes after the assignment, so the base works with this run's result.
    VLSInstantFadeAction::instantAction();
}

std::uint32_t VLSVariableInstantFadeAction::getCurrentTargetFade() {
    return opacityOfPercentage(evaluate(0, 0.0f));
}

} // namespace vorlen
