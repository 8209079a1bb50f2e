#pragma once

// The built-in random function: random(type[, min, max]). Its arguments arrive as the frame's
// local "0" (the argument array): member "0" the type (0 when absent), members "1" and "2" the
// range, used only when both are given. The result is a new number drawn as a random number
// value draws (a whole number from min to max for type 0, one of 101 steps for type 2, 0 or 1 for
// type 1).

#include "vorlen/scripts/VLSFuncBodyNode.h"

namespace vorlen {

class VLSRandomFunc : public VLSFuncBodyNode {
public:
    explicit VLSRandomFunc(VLSCodeDictionary* properties = nullptr) : VLSFuncBodyNode(properties) {}
    VLS_DECLARE_CLASS_NAME()

    using VLSFuncBodyNode::commit;
    VLSCommitResult commit(VLSFuncValue* frame) override;
    void commitOperand(VLSFuncValue* frame, VLSOperand& out) override;
    using VLSNode::commitOperand;
};

} // namespace vorlen
