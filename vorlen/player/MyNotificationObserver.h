#pragma once

// The player's notification observer: every notification it hears goes to the host's static
// method notify(String) of com/vorlensoft/vorlenlib/JniCommunicator.

#include "vorlen/core/VLSClassName.h"
#include "vorlen/resources/VLSNotificationObserver.h"

namespace vorlen {

class MyNotificationObserver : public VLSNotificationObserver {
public:
    MyNotificationObserver();
    ~MyNotificationObserver() override;

    VLS_DECLARE_CLASS_NAME()

    void notify(const char* message) override;
};

} // namespace vorlen
