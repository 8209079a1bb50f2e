#pragma once

// The observer through which an import action hears the host's answer: its success message
// runs the action's success, any other message it hears its failure. Not a resource of any
// table; owned by its action.

#include "vorlen/core/VLSClassName.h"
#include "vorlen/resources/VLSNotificationObserver.h"

namespace vorlen {

class VLSImportMediaAction;

class VLSImportMediaNotificationObserver : public VLSNotificationObserver {
public:
    explicit VLSImportMediaNotificationObserver(VLSImportMediaAction* action);
    ~VLSImportMediaNotificationObserver() override;

    VLS_DECLARE_CLASS_NAME()
    void notify(const char* message) override;

    VLSImportMediaAction* getAction() const { return m_action; }

private:
    VLSImportMediaAction* m_action;
};

} // namespace vorlen
