/*
 * Redirects the end of a bezier path to a scripted point at each start. startFunc builds the
 * engine action, changes its last segment and only then calls the base start, so the path runs
 * with the new end point.
 */
#include "vorlen/actions/VLSVariableBezierMoveAction.h"

#include "vorlen/actions/VLSCCBezierBy.h"
#include "vorlen/actions/VLSCCBezierTo.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSVariableBezierMoveAction::VLSVariableBezierMoveAction(VLSCodeDictionary* properties) {
    if (properties)
        VLSVariableBezierMoveAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSVariableBezierMoveAction)

void VLSVariableBezierMoveAction::startFunc() {
    // The segments exist once the graphic engine action is made; only the last one changes.
    buildGraphicCCAction();
    // Without segments the expressions are not evaluated. The lambda is generic because the last
    // segment may be of either bezier type, and both receive the same value.
    if (!m_segments.empty()) {
        const engine::Vec2 value = getCurrentTargetPosition();
        setOnByOrTo<VLSCCBezierBy, VLSCCBezierTo>(
            m_segments.back(), [&](auto* segment) { segment->setTargetPosition(value); });
    }
    VLSBezierMoveAction::startFunc();
}

engine::Vec2 VLSVariableBezierMoveAction::getCurrentTargetPosition() {
    return evaluatePoint(0.0f);
}

} // namespace vorlen
