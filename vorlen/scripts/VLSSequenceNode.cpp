/*
 * Runs child nodes in order into one shared result operand, stopping at the first that does not
 * complete normally, and optionally runs a last child just for its effect.
 */
#include "vorlen/scripts/VLSSequenceNode.h"

#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/scripts/VLSOperand.h"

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
    VLSOperand result;
    commitOperand(result);
    return result.takeResult();
}

void VLSSequenceNode::commitOperand(VLSOperand& out) {
    resolveAllChildren();
    const unsigned n = getChildCount();
    // With three children and the flag set this is 2: children 0 and 1 decide the result and child
    // 2 is the trailing one.
    const unsigned firstPart = m_trailingEffect && n > 0 ? n - 1 : n;
    // The loop below does not run in this case, which includes a lone trailing child, so the
    // result must be set here.
    if (firstPart == 0)
        out.setResult(undefinedResult());
    for (unsigned i = 0; i < firstPart; ++i) {
        evaluateChildOperand(i, out);
        if (!out.isNormal())
            break;
    }
    if (m_trailingEffect && n > 0) {
        // A separate operand keeps the trailing child's value and completion code away from the
        // result.
        VLSOperand trailing;
        evaluateChildOperand(n - 1, trailing);
    }
}

} // namespace vorlen
