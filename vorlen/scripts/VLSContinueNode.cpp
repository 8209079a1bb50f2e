/*
 * Completes normally with nothing of its own: an undefined value, the continue code and no label.
 */
#include "vorlen/scripts/VLSContinueNode.h"

#include "vorlen/scripts/VLSUndefinedValue.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSContinueNode)

VLSCommitResult VLSContinueNode::commit() {
    return {VLSUndefinedValue::newValue(), VLSCommitResult::kContinue, VLSCommitResult::kNoLabel};
}

} // namespace vorlen
