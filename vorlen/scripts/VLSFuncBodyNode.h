#pragma once

// The body of a script function: its children are the statements. Run with a frame
// (commit(frame)), it pushes the frame on the script stack, runs the statements in order until
// one completes otherwise than normally (a return), pops the frame and gives that last result.
// Evaluated without a frame it is an empty statement (undefined).

#include "vorlen/scripts/VLSNode.h"

namespace vorlen {

class VLSFuncValue;

class VLSFuncBodyNode : public VLSNode {
public:
    explicit VLSFuncBodyNode(VLSCodeDictionary* properties = nullptr) : VLSNode(properties) {}
    VLS_DECLARE_CLASS_NAME()

    using VLSNode::commit;
    virtual VLSCommitResult commit(VLSFuncValue* frame);
    // The same in operand form: what a call uses.
    virtual void commitOperand(VLSFuncValue* frame, VLSOperand& out);
    using VLSNode::commitOperand;
};

} // namespace vorlen
