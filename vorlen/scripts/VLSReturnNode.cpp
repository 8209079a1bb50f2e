/*
 * Evaluates the optional child and turns its normal completion into the break code, which stops
 * the enclosing sequences.
 */
#include "vorlen/scripts/VLSReturnNode.h"

#include "vorlen/scripts/VLSOperand.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSReturnNode)

VLSCommitResult VLSReturnNode::commit() {
    VLSOperand result;
    commitOperand(result);
    return result.takeResult();
}

void VLSReturnNode::commitOperand(VLSOperand& out) {
    if (getChildCount() == 0)
        out.setResult(undefinedResult());
    else
        evaluateChildOperand(0, out);
    if (!out.isNormal())
        return;
    // Only code and label change, so a number or truth stays unboxed for the caller.
    out.code = VLSCommitResult::kBreak;
    out.label = VLSCommitResult::kNoLabel;
}

} // namespace vorlen
