#pragma once

// A function call: child 0 the callee (a function value), then the arguments. The call's frame
// is a copy of the callee's value (its body identifier, owns-members flag and members shared);
// the body is the node with that identifier in the calling node's container. The arguments,
// evaluated in order, become the array local "0" of the frame, and the body runs in the frame;
// the call's value is the body's result value and the call completes normally whatever the body
// ended with. A frame that owns its members (a constructor call) is itself the value. A callee
// that is not a function, or names no body, yields undefined after the arguments are evaluated.
//
// Calls nest at most kVLSScriptCallDepthMax deep: a deeper call yields undefined without running
// its body, with one log line.

#include "vorlen/scripts/VLSNode.h"

namespace vorlen {

class VLSFuncBodyNode;

class VLSCallerNode : public VLSNode {
public:
    explicit VLSCallerNode(VLSCodeDictionary* properties = nullptr) : VLSNode(properties) {}
    VLS_DECLARE_CLASS_NAME()

    VLSCommitResult commit() override;
    void commitOperand(VLSOperand& out) override;

    // Calls nested right now (for tests and diagnostics).
    static std::size_t callDepth();

private:
    // The body of the last callee, kept with the resource it was found as.
    VLSResource* m_lastBodyResource = nullptr;
    VLSFuncBodyNode* m_lastBody = nullptr;
};

} // namespace vorlen
