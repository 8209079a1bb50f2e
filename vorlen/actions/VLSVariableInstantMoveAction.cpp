/*
 * Each run evaluates a point, stores it in the inherited m_value and hands over to the base move.
 */
#include "vorlen/actions/VLSVariableInstantMoveAction.h"

#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSVariableInstantMoveAction::VLSVariableInstantMoveAction(VLSCodeDictionary* properties) {
    if (properties)
        VLSVariableInstantMoveAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSVariableInstantMoveAction)

void VLSVariableInstantMoveAction::instantAction() {
    m_value = getCurrentTargetMove();
    VLSInstantMoveAction::instantAction();
}

engine::Vec2 VLSVariableInstantMoveAction::getCurrentTargetMove() {
    // The fallback stands in per coordinate: with only x, giving 30, the result is (30, 0).
    return evaluatePoint(0.0f);
}

} // namespace vorlen
