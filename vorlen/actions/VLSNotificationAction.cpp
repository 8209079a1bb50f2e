/*
 * Carries a message string from the property dictionary to the resource manager, whose
 * notifyMessage receives it when the instant call runs. The text is read once at load, after the
 * base class has read its own codes.
 */
#include "vorlen/actions/VLSNotificationAction.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/resources/VLSResourceManager.h"

namespace vorlen {

VLSNotificationAction::VLSNotificationAction(VLSCodeDictionary* properties)
    : VLSInstantCallAction(nullptr) {
    if (properties)
        VLSNotificationAction::initWithProperties(properties);
}

VLSNotificationAction::~VLSNotificationAction() = default;

VLS_DEFINE_CLASS_NAME(VLSNotificationAction)

bool VLSNotificationAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSInstantCallAction::initWithProperties(properties);
    if (!properties)
        return true;
    // When the lookup gives null, m_message keeps its earlier value, which is empty in a new
    // action.
    if (auto* text = properties->stringFor(kPropertyMessage))
        m_message = text->getString();
    return true;
}

unsigned VLSNotificationAction::getActionType() const {
    return kActionTypeGeneral;
}

void VLSNotificationAction::actionCall() {
    // Looked up at call time, so an action can be built and loaded before it has a manager.
    if (VLSResourceManager* manager = getResourceManager())
        manager->notifyMessage(m_message);
}

} // namespace vorlen
