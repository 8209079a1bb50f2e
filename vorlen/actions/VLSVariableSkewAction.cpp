/*
 * Before every start, two newly evaluated angles are written into the engine action, and then the
 * base skew starts.
 */
#include "vorlen/actions/VLSVariableSkewAction.h"

#include "vorlen/actions/VLSCCSkewBy.h"
#include "vorlen/actions/VLSCCSkewTo.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSVariableSkewAction::VLSVariableSkewAction(VLSCodeDictionary* properties) {
    if (properties)
        VLSVariableSkewAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSVariableSkewAction)

void VLSVariableSkewAction::startFunc() {
    engine::FiniteTimeAction* action = buildGraphicCCAction();
    const engine::Vec2 value = getCurrentTargetSkew();
    setOnByOrTo<VLSCCSkewBy, VLSCCSkewTo>(
        action, [&](auto* skew) { skew->setTargetSkew(value.x, value.y); });
    VLSSkewAction::startFunc();
}

engine::Vec2 VLSVariableSkewAction::getCurrentTargetSkew() {
    // The fallback differs from the 0 of VLSVariableInstantSkewAction: with only x at 30 this
    // gives (30, 1).
    return evaluatePoint(1.0f);
}

} // namespace vorlen
