#pragma once

// continue: completes with code 2 (the innermost loop goes on with its next round).

#include "vorlen/scripts/VLSNode.h"

namespace vorlen {

class VLSContinueNode : public VLSNode {
public:
    explicit VLSContinueNode(VLSCodeDictionary* properties = nullptr) : VLSNode(properties) {}
    VLS_DECLARE_CLASS_NAME()

    VLSCommitResult commit() override;
};

} // namespace vorlen
