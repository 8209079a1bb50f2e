/*
 * Writes a stored pair of scale factors to the target node in one call, and supplies a neutral
 * scale action of no length.
 */
#include "vorlen/actions/VLSInstantScaleAction.h"

#include "engine/actions/ScaleActions.h"
#include "engine/scene/Node.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSInstantScaleAction::VLSInstantScaleAction(VLSCodeDictionary* properties) {
    if (properties)
        VLSInstantScaleAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSInstantScaleAction)

unsigned VLSInstantScaleAction::getActionType() const {
    return kActionTypeScale;
}

void VLSInstantScaleAction::instantAction() {
    engine::Node* node = getTargetNode();
    if (!node)
        return;
    // Relative scales add to the current factors.
    node->setScaleX(m_relative ? node->getScaleX() + m_value.x : m_value.x);
    // The axes are handled apart, so unequal factors stay unequal: a relative (0.5, 0.5) on (1, 2)
    // gives (1.5, 2.5).
    node->setScaleY(m_relative ? node->getScaleY() + m_value.y : m_value.y);
}

engine::FiniteTimeAction* VLSInstantScaleAction::makeZeroLengthCCAction() {
    return engine::ScaleBy::create(0.0f, 1.0f, 1.0f);
}

} // namespace vorlen
