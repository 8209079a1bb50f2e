/*
 * Evaluates an object literal by walking its child pairs in order, key before value, and storing
 * each value under the key's text in a fresh object; a repeated name keeps the later value.
 */
#include "vorlen/scripts/VLSObjectInitializerNode.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSObjectInitializerNode)

VLSCommitResult VLSObjectInitializerNode::commit() {
    resolveAllChildren();
    VLSValueRef object = VLSObjectValue::newValue();
    std::string name;
    for (unsigned i = 0; i + 1 < getChildCount(); i += 2) {
        VLSCommitResult key = evaluateChild(i);
        VLSCommitResult value = evaluateChild(i + 1);
        key.value->print(&name);
        object->setMemberForKey(value.value.get(), name);
    }
    return {std::move(object), VLSCommitResult::kNormal, VLSCommitResult::kNoLabel};
}

} // namespace vorlen
