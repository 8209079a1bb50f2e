#pragma once

// return [value]: completes with code 1 and no label, carrying the value of its optional child
// (undefined without one). A child that completes otherwise than normally passes on unchanged.
// Outside a function the code 1 simply ends the evaluation the user asked for.

#include "vorlen/scripts/VLSNode.h"

namespace vorlen {

class VLSReturnNode : public VLSNode {
public:
    explicit VLSReturnNode(VLSCodeDictionary* properties = nullptr) : VLSNode(properties) {}
    VLS_DECLARE_CLASS_NAME()

    VLSCommitResult commit() override;
    void commitOperand(VLSOperand& out) override;
};

} // namespace vorlen
