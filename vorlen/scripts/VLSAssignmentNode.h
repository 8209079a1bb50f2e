#pragma once

// target = value: evaluates child 1 (the value) and, when it completes normally, writes it
// through child 0 (a variable node), notifying the variable's observers; the value is the
// result. A result that is not normal passes on and nothing is stored; a target that is not a
// variable node stores nothing (logged once).

#include "vorlen/scripts/VLSNode.h"

namespace vorlen {

class VLSVariableNode;

class VLSAssignmentNode : public VLSNode {
public:
    explicit VLSAssignmentNode(VLSCodeDictionary* properties = nullptr) : VLSNode(properties) {}
    VLS_DECLARE_CLASS_NAME()

    VLSCommitResult commit() override;
    // A number form is written as such (the variable may keep its value object and change it in
    // place) and is the result.
    void commitOperand(VLSOperand& out) override;

private:
    // Child 0 as a variable node, null when it is none; worked out again when child 0 changes.
    VLSVariableNode* target();

    VLSNode* m_targetChild = nullptr;
    VLSVariableNode* m_target = nullptr;
};

} // namespace vorlen
