#pragma once

// A linker whose target is a project-level action of the resource manager. The target's
// sending linker is left alone, and message 0 makes the target's call directly (an enabled
// target only; no start, no stop, no running check, "not while running" ignored).

#include "vorlen/actions/VLSLinkerAction.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

class VLSGlobalLinkerAction : public VLSLinkerAction {
public:
    explicit VLSGlobalLinkerAction(VLSCodeDictionary* properties = nullptr);
    ~VLSGlobalLinkerAction() override;

    VLS_DECLARE_CLASS_NAME()
    // The resource manager's action with the target id, cached.
    VLSAction* getTargetAction() override;
    // See the class comment.
    void sendLinkMessage(VLSSymbol* symbol) override;
};

} // namespace vorlen
