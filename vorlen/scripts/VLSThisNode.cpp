/*
 * Yields the frame on top of the script stack as a value, or undefined when there is no stack or
 * no frame.
 */
#include "vorlen/scripts/VLSThisNode.h"

#include "vorlen/scripts/VLSFuncValue.h"
#include "vorlen/scripts/VLSScriptStack.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSThisNode)

VLSCommitResult VLSThisNode::commit() {
    VLSScriptStack* stack = getScriptStack();
    VLSFuncValue* top = stack ? stack->top() : nullptr;
    if (!top)
        return undefinedResult();
    return {VLSValueRef(top), VLSCommitResult::kNormal, VLSCommitResult::kNoLabel};
}

} // namespace vorlen
