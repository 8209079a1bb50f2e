#pragma once

// An instant call that posts a project notification through its resource manager: every
// observer of the message hears it, the player's own observers pass it on to the host.
//
// Properties (after those of VLSInstantCallAction): 501 message.

#include "vorlen/actions/VLSInstantCallAction.h"
#include "vorlen/core/VLSClassName.h"

#include <string>

namespace vorlen {

class VLSNotificationAction : public VLSInstantCallAction {
public:
    static constexpr std::uint32_t kPropertyMessage = 501;

    explicit VLSNotificationAction(VLSCodeDictionary* properties = nullptr);
    ~VLSNotificationAction() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // General.
    unsigned getActionType() const override;
    // The resource manager's notifyMessage(message); nothing without a manager.
    void actionCall() override;

    const std::string& getMessage() const { return m_message; }
    void setMessage(std::string message) { m_message = std::move(message); }

private:
    std::string m_message;
};

} // namespace vorlen
