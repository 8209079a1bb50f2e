#pragma once

// An instant call that leaves the player or pauses and resumes the current page through the page
// controller: command 0 exit (the player stops one frame later), 1 pause, 2 resume; any other
// command does nothing.
//
// Properties (after those of VLSInstantCallAction): 501 command.

#include "vorlen/actions/VLSInstantCallAction.h"
#include "vorlen/core/VLSClassName.h"

#include <cstdint>
#include <string>

namespace vorlen {

class VLSBookControlAction : public VLSInstantCallAction {
public:
    static constexpr std::uint32_t kPropertyCommand = 501;

    static constexpr std::int32_t kCommandExit = 0;
    static constexpr std::int32_t kCommandPause = 1;
    static constexpr std::int32_t kCommandResume = 2;

    explicit VLSBookControlAction(VLSCodeDictionary* properties = nullptr);
    ~VLSBookControlAction() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // Kind 0.
    unsigned getActionType() const override;
    void actionCall() override;

    std::int32_t getCommand() const { return m_command; }
    void setCommand(std::int32_t command) { m_command = command; }

private:
    std::int32_t m_command = kCommandExit;
};

} // namespace vorlen
