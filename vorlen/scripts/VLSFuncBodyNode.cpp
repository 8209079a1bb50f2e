#include "vorlen/scripts/VLSFuncBodyNode.h"

#include "vorlen/scripts/VLSFuncValue.h"
#include "vorlen/scripts/VLSOperand.h"
#include "vorlen/scripts/VLSScriptStack.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSFuncBodyNode)

VLSCommitResult VLSFuncBodyNode::commit(VLSFuncValue* frame) {
    VLSOperand result;
    commitOperand(frame, result);
    return result.takeResult();
}

void VLSFuncBodyNode::commitOperand(VLSFuncValue* frame, VLSOperand& out) {
    VLSScriptFrameScope scope(getScriptStack(), frame);
    resolveAllChildren();
    if (getChildCount() == 0)
        out.setResult(undefinedResult());
    for (unsigned i = 0; i < getChildCount(); ++i) {
        evaluateChildOperand(i, out);
        if (!out.isNormal())
            break;
    }
}

} // namespace vorlen
