#pragma once

// this: the top frame of the script stack (the frame of the call under way, or the symbol or
// global frame pushed for the evaluation); undefined when the stack is empty.

#include "vorlen/scripts/VLSNode.h"

namespace vorlen {

class VLSThisNode : public VLSNode {
public:
    explicit VLSThisNode(VLSCodeDictionary* properties = nullptr) : VLSNode(properties) {}
    VLS_DECLARE_CLASS_NAME()

    VLSCommitResult commit() override;
};

} // namespace vorlen
