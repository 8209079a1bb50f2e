/*
 * Builds the engine action that skews the target node, and saves and restores its two skew angles.
 * The build's scale argument is ignored, since angles do not grow with the layout.
 */
#include "vorlen/actions/VLSSkewAction.h"

#include "engine/scene/Node.h"
#include "vorlen/actions/VLSCCSkewBy.h"
#include "vorlen/actions/VLSCCSkewTo.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSSkewAction::VLSSkewAction(VLSCodeDictionary* properties) {
    if (properties)
        VLSSkewAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSSkewAction)

unsigned VLSSkewAction::getActionType() const {
    return kActionTypeSkew;
}

engine::FiniteTimeAction* VLSSkewAction::makeGraphicCCAction(bool /*universal*/, float /*scale*/) {
    // With a node skew of 10 degrees and a value of 15, the relative form ends at 25 and the
    // absolute one at 15.
    if (m_relative)
        return VLSCCSkewBy::create(m_duration, m_value.x, m_value.y);
    return VLSCCSkewTo::create(m_duration, m_value.x, m_value.y);
}

void VLSSkewAction::saveNodeState() {
    // Without a node the earlier saved pair stays.
    if (engine::Node* node = getTargetNode())
        m_savedValue = {node->getSkewX(), node->getSkewY()};
}

void VLSSkewAction::restoreNodeState() {
    if (engine::Node* node = getTargetNode()) {
        node->setSkewX(m_savedValue.x);
        node->setSkewY(m_savedValue.y);
    }
}

} // namespace vorlen
