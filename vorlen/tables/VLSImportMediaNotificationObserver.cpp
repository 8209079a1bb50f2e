/*
 * Turns a host message into a call on the import action, comparing the text with the action's
 * current success message. The action is a plain pointer and must outlive the observer's
 * registration; a null message is ignored.
 */
#include "vorlen/tables/VLSImportMediaNotificationObserver.h"

#include "vorlen/tables/VLSImportMediaAction.h"

namespace vorlen {

VLSImportMediaNotificationObserver::VLSImportMediaNotificationObserver(VLSImportMediaAction* action)
    : VLSNotificationObserver(nullptr), m_action(action) {}

VLSImportMediaNotificationObserver::~VLSImportMediaNotificationObserver() = default;

VLS_DEFINE_CLASS_NAME(VLSImportMediaNotificationObserver)

void VLSImportMediaNotificationObserver::notify(const char* message) {
    if (!m_action || !message)
        return;
    if (m_action->getSuccessMessage() == message)
        m_action->successAction();
    else
        m_action->failAction();
}

} // namespace vorlen
