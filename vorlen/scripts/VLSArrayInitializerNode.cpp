#include "vorlen/scripts/VLSArrayInitializerNode.h"

#include "vorlen/scripts/VLSArrayValue.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSArrayInitializerNode)

VLSCommitResult VLSArrayInitializerNode::commit() {
    resolveAllChildren();
    VLSValueRef array = VLSArrayValue::newValue();
    for (unsigned i = 0; i < getChildCount(); ++i) {
        VLSCommitResult element = evaluateChild(i);
        array->setMemberForKey(element.value.get(), VLSArrayValue::keyForIndex(i));
    }
    return {std::move(array), VLSCommitResult::kNormal, VLSCommitResult::kNoLabel};
}

} // namespace vorlen
