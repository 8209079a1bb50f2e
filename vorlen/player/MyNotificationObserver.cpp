/*
 * Relays each notification message it is given to the Java host through the shared
 * JniCommunicator.
 */
#include "vorlen/player/MyNotificationObserver.h"

#include "vorlen/player/JniCommunicator.h"

namespace vorlen {

MyNotificationObserver::MyNotificationObserver() = default;
MyNotificationObserver::~MyNotificationObserver() = default;

const std::string& MyNotificationObserver::className() {
    static const std::string name = "MyNotificationObserver";
    return name;
}

const std::string& MyNotificationObserver::getClassName() const {
    return className();
}

void MyNotificationObserver::notify(const char* message) {
    // Null becomes an empty text, because building a std::string from a null pointer is undefined.
    JniCommunicator::getInstatnce()->notify(message ? message : "");
}

} // namespace vorlen
