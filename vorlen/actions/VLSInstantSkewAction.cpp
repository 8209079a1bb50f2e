/*
 * Writes a stored pair of skew angles to the target node in one call, and supplies a skew action
 * of no length and no change.
 */
#include "vorlen/actions/VLSInstantSkewAction.h"

#include "engine/actions/SkewActions.h"
#include "engine/scene/Node.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSInstantSkewAction::VLSInstantSkewAction(VLSCodeDictionary* properties) {
    if (properties)
        VLSInstantSkewAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSInstantSkewAction)

unsigned VLSInstantSkewAction::getActionType() const {
    return kActionTypeSkew;
}

void VLSInstantSkewAction::instantAction() {
    engine::Node* node = getTargetNode();
    if (!node)
        return;
    // A relative (10, -5) on a node skewed by (20, 20) gives (30, 15).
    node->setSkewX(m_relative ? node->getSkewX() + m_value.x : m_value.x);
    node->setSkewY(m_relative ? node->getSkewY() + m_value.y : m_value.y);
}

engine::FiniteTimeAction* VLSInstantSkewAction::makeZeroLengthCCAction() {
    return engine::SkewBy::create(0.0f, 0.0f, 0.0f);
}

} // namespace vorlen
