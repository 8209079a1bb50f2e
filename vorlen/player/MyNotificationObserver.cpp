#include "vorlen/player/MyNotificationObserver.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/player/JniCommunicator.h"

namespace vorlen {

MyNotificationObserver::MyNotificationObserver() = default;
MyNotificationObserver::~MyNotificationObserver() = default;

VLS_DEFINE_CLASS_NAME(MyNotificationObserver)

void MyNotificationObserver::notify(const char* message) {
    // Null becomes an empty text, because building a std::string from a null pointer is undefined.
    JniCommunicator::getInstatnce()->notify(message ? message : "");
}

} // namespace vorlen
