#pragma once

// A resource that receives the notifications posted through the resource manager: the base of
// every action and of the objects the player registers for notifications.

#include "vorlen/core/VLSClassName.h"
#include "vorlen/resources/VLSResource.h"

namespace vorlen {

class VLSNotificationObserver : public VLSResource {
public:
    explicit VLSNotificationObserver(VLSCodeDictionary* properties = nullptr);
    ~VLSNotificationObserver() override;

    VLS_DECLARE_CLASS_NAME()

    // Called with the message posted; nothing by default.
    virtual void notify(const char* message);
};

} // namespace vorlen
