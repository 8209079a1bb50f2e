/*
 * Builds the engine action through which a graphic action applies its value in one call. The scale
 * is stored when the action is built and can be read by instantAction later, when the engine makes
 * the call.
 */
#include "vorlen/actions/VLSInstantGraphicAction.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/Sequence.h"

namespace vorlen {

VLSInstantGraphicAction::VLSInstantGraphicAction(VLSCodeDictionary* properties)
    : VLSGraphicAction(properties) {}

engine::FiniteTimeAction* VLSInstantGraphicAction::makeMidCCAction(bool /*universal*/,
                                                                   float scale) {
    m_positionScale = scale;
    engine::FiniteTimeAction* call =
        engine::CallFunc::create(this, &VLSInstantGraphicAction::instantAction);
    // Without a zero-length action the call is returned alone, as there is no pair to put in
    // sequence.
    if (engine::FiniteTimeAction* zero = makeZeroLengthCCAction())
        return engine::Sequence::createWithTwoActions(zero, call);
    return call;
}

engine::FiniteTimeAction*
VLSInstantGraphicAction::makeReverse(engine::FiniteTimeAction* /*action*/) {
    // The cast makes the object and the member function name the same class; the virtual call
    // still reaches a subclass's override.
    return engine::CallFunc::create(static_cast<VLSGraphicAction*>(this),
                                    &VLSGraphicAction::restoreNodeState);
}

engine::FiniteTimeAction* VLSInstantGraphicAction::makeZeroLengthCCAction() {
    return nullptr;
}

} // namespace vorlen
