/*
 * Switches touches on or off, either for the whole player or for one graphic. The properties set
 * m_enable, and actionCall applies it to the page controller when isGlobal holds and to the target
 * graphic otherwise.
 */
#include "vorlen/actions/VLSTouchEnableAction.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/graphics/VLSGraphic.h"
#include "vorlen/player/VLSPageController.h"

namespace vorlen {

VLSTouchEnableAction::VLSTouchEnableAction(VLSCodeDictionary* properties)
    : VLSInstantCallAction(nullptr) {
    if (properties)
        VLSTouchEnableAction::initWithProperties(properties);
}

VLSTouchEnableAction::~VLSTouchEnableAction() = default;

VLS_DEFINE_CLASS_NAME(VLSTouchEnableAction)

bool VLSTouchEnableAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSInstantCallAction::initWithProperties(properties);
    if (!properties)
        return true;
    // Without the code the value held stays, which is true after construction.
    if (auto* n = properties->numberFor(kPropertyEnable))
        m_enable = n->getBoolean();
    return true;
}

unsigned VLSTouchEnableAction::getActionType() const {
    return kActionTypeGeneral;
}

void VLSTouchEnableAction::actionCall() {
    // The controller's flag means disabled while this action's means enabled, so the value is
    // inverted on this path and passed on unchanged to a graphic.
    if (isGlobal()) {
        // Decision: no page controller means no player is showing pages, so there are no
        // touches to switch; the action does not create one.
        if (VLSPageController* controller = VLSPageController::existingPageController())
            controller->setTouchesDisabled(!m_enable);
        // A global action ends here even when no controller was found; it does not fall back to
        // its target graphic.
        return;
    }
    if (VLSGraphic* target = getTargetGraphic())
        target->setRunningTouchEnabled(m_enable);
}

} // namespace vorlen
