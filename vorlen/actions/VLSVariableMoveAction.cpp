/*
 * Before every start, a freshly evaluated point is written into the engine action, whether it is
 * the By or the To class.
 */
#include "vorlen/actions/VLSVariableMoveAction.h"

#include "vorlen/actions/VLSCCMoveBy.h"
#include "vorlen/actions/VLSCCMoveTo.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSVariableMoveAction::VLSVariableMoveAction(VLSCodeDictionary* properties) {
    if (properties)
        VLSVariableMoveAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSVariableMoveAction)

void VLSVariableMoveAction::startFunc() {
    engine::FiniteTimeAction* action = buildGraphicCCAction();
    const engine::Vec2 value = getCurrentTargetMove();
    // The generic lambda is compiled once per class, so both need a setTargetPosition() that
    // accepts the point.
    setOnByOrTo<VLSCCMoveBy, VLSCCMoveTo>(action,
                                          [&](auto* move) { move->setTargetPosition(value); });
    VLSMoveAction::startFunc();
}

engine::Vec2 VLSVariableMoveAction::getCurrentTargetMove() {
    return evaluatePoint(0.0f);
}

} // namespace vorlen
