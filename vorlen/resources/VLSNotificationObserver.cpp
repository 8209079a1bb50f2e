/*
 * Gives resources a notify hook that does nothing here, so a derived class overrides it only to
 * react to messages.
 */
#include "vorlen/resources/VLSNotificationObserver.h"

#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSNotificationObserver::VLSNotificationObserver(VLSCodeDictionary* properties)
    : VLSResource(properties) {}

VLSNotificationObserver::~VLSNotificationObserver() = default;

VLS_DEFINE_CLASS_NAME(VLSNotificationObserver)

void VLSNotificationObserver::notify(const char* message) {
    (void)message;
}

} // namespace vorlen
