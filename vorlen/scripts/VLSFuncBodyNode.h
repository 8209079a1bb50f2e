#pragma once

// The body of a script function: its children are the statements. Run with a frame
// (commit(frame)), it pushes the frame on the script stack, runs the statements in order until
// one completes otherwise than normally (a return), pops the frame and gives that last result.
// Evaluated without a frame it is an empty statement (undefined).

#include "vorlen/scripts/VLSNode.h"

#include <memory>

namespace vorlen {

class VLSCompiledFunction;
class VLSFuncValue;

class VLSFuncBodyNode : public VLSNode {
public:
    explicit VLSFuncBodyNode(VLSCodeDictionary* properties = nullptr);
    ~VLSFuncBodyNode() override;
    VLS_DECLARE_CLASS_NAME()

    using VLSNode::commit;
    virtual VLSCommitResult commit(VLSFuncValue* frame);
    // The same in operand form: what a call uses.
    virtual void commitOperand(VLSFuncValue* frame, VLSOperand& out);
    using VLSNode::commitOperand;

    // The body lowered as a number function called as funcId (see VLSCompiledFunction), made on
    // the first call and again when a tree's shape changed; null when it is none.
    VLSCompiledFunction* compiledFunction(std::uint32_t funcId);

private:
    std::shared_ptr<VLSCompiledFunction> m_compiled;
    bool m_compileTried = false;
    std::uint32_t m_compileRevision = 0;
    std::uint32_t m_compiledFuncId = 0;
};

} // namespace vorlen
