/*
 * Writes the stored opacity to the target graphic when the inherited engine call reaches
 * instantAction.
 */
#include "vorlen/actions/VLSInstantFadeAction.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/graphics/VLSGraphic.h"

namespace vorlen {

VLSInstantFadeAction::VLSInstantFadeAction(VLSCodeDictionary* properties)
    : VLSTransformValue(255u) {
    if (properties)
        VLSInstantFadeAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSInstantFadeAction)

unsigned VLSInstantFadeAction::getActionType() const {
    return kActionTypeFade;
}

void VLSInstantFadeAction::instantAction() {
    VLSGraphic* target = getTargetGraphic();
    if (!target)
        return;
    target->setRunningOpacity(m_value);
    // The running opacity has to be set before this call, which passes it down.
    target->updateAccOpacity();
}

} // namespace vorlen
