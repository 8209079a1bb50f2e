#include "vorlen/scripts/VLSReturnNode.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSReturnNode)

VLSCommitResult VLSReturnNode::commit() {
    if (getChildCount() == 0)
        return {undefinedResult().value, VLSCommitResult::kBreak, VLSCommitResult::kNoLabel};
    VLSCommitResult value = evaluateChild(0);
    if (value.code != VLSCommitResult::kNormal)
        return value;
    return {std::move(value.value), VLSCommitResult::kBreak, VLSCommitResult::kNoLabel};
}

} // namespace vorlen
