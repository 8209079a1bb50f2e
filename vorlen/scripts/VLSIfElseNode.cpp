/*
 * Evaluates the condition, then at most one branch, directly into the caller's operand; commit
 * wraps that operand form.
 */
#include "vorlen/scripts/VLSIfElseNode.h"

#include "vorlen/scripts/VLSOperand.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSIfElseNode)

VLSCommitResult VLSIfElseNode::commit() {
    VLSOperand result;
    commitOperand(result);
    return result.takeResult();
}

void VLSIfElseNode::commitOperand(VLSOperand& out) {
    bool truth;
    {
        // The condition has its own operand, released before a branch runs, so its completion code
        // never reaches out.
        VLSOperand condition;
        evaluateChildOperand(0, condition, true);
        truth = condition.isTrue();
    }
    if (truth)
        evaluateChildOperand(1, out);
    else if (getChildCount() >= 3)
        evaluateChildOperand(2, out);
    else
        out.setResult(undefinedResult());
}

} // namespace vorlen
