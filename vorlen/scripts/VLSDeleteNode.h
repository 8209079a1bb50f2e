#pragma once

// delete name: the current frame (the top of the script stack) removes the member with the
// name of property 401 (a frame that does not own members forwards to its previous frame).
// Child 0 is not evaluated. Yields undefined.

#include "vorlen/scripts/VLSMemberVariableNode.h"

namespace vorlen {

class VLSDeleteNode : public VLSMemberVariableNode {
public:
    explicit VLSDeleteNode(VLSCodeDictionary* properties = nullptr)
        : VLSMemberVariableNode(properties) {}
    VLS_DECLARE_CLASS_NAME()

    VLSCommitResult commit() override;
    void commitOperand(VLSOperand& out) override;
};

} // namespace vorlen
