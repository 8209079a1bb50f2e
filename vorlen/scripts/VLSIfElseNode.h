#pragma once

// if (condition) then-branch [else else-branch]: child 0's truth decides (its completion code
// is ignored); the result is that of child 1, or of child 2 when there is one, else undefined.

#include "vorlen/scripts/VLSNode.h"

namespace vorlen {

class VLSIfElseNode : public VLSNode {
public:
    explicit VLSIfElseNode(VLSCodeDictionary* properties = nullptr) : VLSNode(properties) {}
    VLS_DECLARE_CLASS_NAME()

    VLSCommitResult commit() override;
    void commitOperand(VLSOperand& out) override;
};

} // namespace vorlen
