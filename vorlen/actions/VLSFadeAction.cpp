/*
 * Supplies the fade of a target group and the saving and restoring of the running opacity around
 * it. saveNodeState has to run before restoreNodeState, which otherwise puts back the default of
 * 255.
 */
#include "vorlen/actions/VLSFadeAction.h"

#include "vorlen/actions/VLSCCFadeChildrenTo.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/graphics/VLSGraphicGroup.h"

namespace vorlen {

VLSFadeAction::VLSFadeAction(VLSCodeDictionary* properties) : VLSTransformValue(255u) {
    if (properties)
        VLSFadeAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSFadeAction)

unsigned VLSFadeAction::getActionType() const {
    return kActionTypeFade;
}

engine::FiniteTimeAction* VLSFadeAction::makeGraphicCCAction(bool /*universal*/, float /*scale*/) {
    VLSGraphicGroup* group = getTargetGroup();
    if (!group)
        return nullptr;
    // The cast wraps rather than clamps: 300 becomes 44 and 256 becomes 0.
    return VLSCCFadeChildrenTo::create(m_duration, static_cast<std::uint8_t>(m_value), group);
}

void VLSFadeAction::saveNodeState() {
    if (VLSGraphic* target = getTargetGraphic())
        m_savedValue = target->getRunningOpacity();
}

void VLSFadeAction::restoreNodeState() {
    // Saving and restoring work on any target graphic, while the fade itself needs a group.
    if (VLSGraphic* target = getTargetGraphic()) {
        target->setRunningOpacity(m_savedValue);
        target->updateAccOpacity();
    }
}

} // namespace vorlen
