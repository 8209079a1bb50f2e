/*
 * Adds a notify hook to the resource base; properties go straight to VLSResource, and the base
 * notify ignores its message, so a subclass reacts to a post only by overriding it.
 */
#include "vorlen/resources/VLSNotificationObserver.h"

namespace vorlen {

VLSNotificationObserver::VLSNotificationObserver(VLSCodeDictionary* properties)
    : VLSResource(properties) {}

VLSNotificationObserver::~VLSNotificationObserver() = default;

const std::string& VLSNotificationObserver::className() {
    static const std::string* name = new std::string("VLSNotificationObserver");
    return *name;
}

const std::string& VLSNotificationObserver::getClassName() const {
    return className();
}

void VLSNotificationObserver::notify(const char* message) {
    (void)message;
}

} // namespace vorlen
