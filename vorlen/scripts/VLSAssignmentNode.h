#pragma once

// target = value: evaluates child 1 (the value) and, when it completes normally, writes it
// through child 0 (a variable node), notifying the variable's observers; the value is the
// result. A result that is not normal passes on and nothing is stored; a target that is not a
// variable node stores nothing (logged once).

#include "vorlen/scripts/VLSNode.h"

namespace vorlen {

class VLSAssignmentNode : public VLSNode {
public:
    explicit VLSAssignmentNode(VLSCodeDictionary* properties = nullptr) : VLSNode(properties) {}
    VLS_DECLARE_CLASS_NAME()

    VLSCommitResult commit() override;
};

} // namespace vorlen
