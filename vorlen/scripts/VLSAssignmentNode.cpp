#include "vorlen/scripts/VLSAssignmentNode.h"

#include "vorlen/scripts/VLSVariableNode.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSAssignmentNode)

VLSCommitResult VLSAssignmentNode::commit() {
    VLSCommitResult value = evaluateChild(1);
    if (value.code != VLSCommitResult::kNormal)
        return value;
    if (auto* target = dynamic_cast<VLSVariableNode*>(getChildAtIndex(0)))
        target->writeValue(value.value.get(), nullptr, true);
    else
        logOnce("assigns to something that is not a variable");
    return {std::move(value.value), VLSCommitResult::kNormal, VLSCommitResult::kNoLabel};
}

} // namespace vorlen
