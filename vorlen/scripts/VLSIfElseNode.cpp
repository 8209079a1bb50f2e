#include "vorlen/scripts/VLSIfElseNode.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSIfElseNode)

VLSCommitResult VLSIfElseNode::commit() {
    bool truth;
    {
        VLSCommitResult condition = evaluateChild(0);
        truth = condition.value->isTrue();
    }
    if (truth)
        return evaluateChild(1);
    if (getChildCount() >= 3)
        return evaluateChild(2);
    return undefinedResult();
}

} // namespace vorlen
