/*
 * Each run evaluates two angles into the inherited m_value, then the base skew carries on from
 * there.
 */
#include "vorlen/actions/VLSVariableInstantSkewAction.h"

#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSVariableInstantSkewAction::VLSVariableInstantSkewAction(VLSCodeDictionary* properties) {
    if (properties)
        VLSVariableInstantSkewAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSVariableInstantSkewAction)

void VLSVariableInstantSkewAction::instantAction() {
    m_value = getCurrentTargetSkew();
    VLSInstantSkewAction::instantAction();
}

engine::Vec2 VLSVariableInstantSkewAction::getCurrentTargetSkew() {
    // Each angle falls back separately: with only y, giving 15, the result is (0, 15).
    return evaluatePoint(0.0f);
}

} // namespace vorlen
