/*
 * Removes a named member through the top frame of the script stack, the operand form wrapping the
 * plain one.
 */
#include "vorlen/scripts/VLSDeleteNode.h"

#include "vorlen/scripts/VLSFuncValue.h"
#include "vorlen/scripts/VLSOperand.h"
#include "vorlen/scripts/VLSScriptStack.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSDeleteNode)

VLSCommitResult VLSDeleteNode::commit() {
    VLSScriptStack* stack = getScriptStack();
    // Without a stack or a top frame nothing is removed.
    if (VLSFuncValue* frame = stack ? stack->top() : nullptr)
        frame->removeMemberForKey(getMemberName());
    return undefinedResult();
}

void VLSDeleteNode::commitOperand(VLSOperand& out) {
    out.setResult(commit());
}

} // namespace vorlen
