#include "vorlen/scripts/VLSFuncBodyNode.h"

#include "vorlen/scripts/VLSFuncValue.h"
#include "vorlen/scripts/VLSScriptStack.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSFuncBodyNode)

VLSCommitResult VLSFuncBodyNode::commit(VLSFuncValue* frame) {
    VLSScriptFrameScope scope(getScriptStack(), frame);
    resolveAllChildren();
    VLSCommitResult result = undefinedResult();
    for (unsigned i = 0; i < getChildCount(); ++i) {
        result.releaseValue();
        result = evaluateChild(i);
        if (result.code != VLSCommitResult::kNormal)
            break;
    }
    return result;
}

} // namespace vorlen
