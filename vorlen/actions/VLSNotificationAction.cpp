#include "vorlen/actions/VLSNotificationAction.h"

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

const std::string& VLSNotificationAction::className() {
    static const std::string* name = new std::string("VLSNotificationAction");
    return *name;
}

const std::string& VLSNotificationAction::getClassName() const {
    return className();
}

bool VLSNotificationAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSInstantCallAction::initWithProperties(properties);
    if (!properties)
        return true;
    if (auto* text = properties->stringFor(kPropertyMessage))
        m_message = text->getString();
    return true;
}

unsigned VLSNotificationAction::getActionType() const {
    return kActionTypeGeneral;
}

void VLSNotificationAction::actionCall() {
    if (VLSResourceManager* manager = getResourceManager())
        manager->notifyMessage(m_message);
}

} // namespace vorlen
