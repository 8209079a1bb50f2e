/*
 * Builds the engine action that scales the target node, and saves and restores its two scale
 * factors. The build's scale argument is ignored, since factors are ratios, not lengths.
 */
#include "vorlen/actions/VLSScaleAction.h"

#include "engine/scene/Node.h"
#include "vorlen/actions/VLSCCScaleBy.h"
#include "vorlen/actions/VLSCCScaleTo.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSScaleAction::VLSScaleAction(VLSCodeDictionary* properties) {
    if (properties)
        VLSScaleAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSScaleAction)

unsigned VLSScaleAction::getActionType() const {
    return kActionTypeScale;
}

engine::FiniteTimeAction* VLSScaleAction::makeGraphicCCAction(bool /*universal*/, float /*scale*/) {
    // With a node scale of 2 and a value of 1.5, the relative form ends at 3 and the absolute one
    // at 1.5.
    if (m_relative)
        return VLSCCScaleBy::create(m_duration, m_value.x, m_value.y);
    return VLSCCScaleTo::create(m_duration, m_value.x, m_value.y);
}

void VLSScaleAction::saveNodeState() {
    // Without a node the earlier saved pair stays.
    if (engine::Node* node = getTargetNode())
        m_savedValue = {node->getScaleX(), node->getScaleY()};
}

void VLSScaleAction::restoreNodeState() {
    if (engine::Node* node = getTargetNode()) {
        node->setScaleX(m_savedValue.x);
        node->setScaleY(m_savedValue.y);
    }
}

} // namespace vorlen
