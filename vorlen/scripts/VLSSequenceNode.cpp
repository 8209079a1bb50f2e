#include "vorlen/scripts/VLSSequenceNode.h"

#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSSequenceNode)

VLSSequenceNode::VLSSequenceNode(VLSCodeDictionary* properties) {
    if (properties)
        VLSSequenceNode::initWithProperties(properties);
}

bool VLSSequenceNode::initWithProperties(VLSCodeDictionary* properties) {
    VLSNode::initWithProperties(properties);
    if (!properties)
        return true;
    if (VLSNumber* flag = properties->numberFor(kPropertyTrailingEffect))
        m_trailingEffect = flag->getBoolean();
    return true;
}

VLSCommitResult VLSSequenceNode::commit() {
    resolveAllChildren();
    const unsigned n = getChildCount();
    const unsigned firstPart = m_trailingEffect && n > 0 ? n - 1 : n;
    VLSCommitResult result = undefinedResult();
    for (unsigned i = 0; i < firstPart; ++i) {
        result.releaseValue();
        result = evaluateChild(i);
        if (result.code != VLSCommitResult::kNormal)
            break;
    }
    if (m_trailingEffect && n > 0)
        evaluateChild(n - 1);
    return result;
}

} // namespace vorlen
