/*
 * Carries the identifier of the loop or switch to leave from the property dictionary into the
 * label of a break completion; without that property the label stays kNoIndex.
 */
#include "vorlen/scripts/VLSBreakNode.h"

#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/scripts/VLSUndefinedValue.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSBreakNode)

VLSBreakNode::VLSBreakNode(VLSCodeDictionary* properties) {
    // A derived class's override is not reached from this constructor.
    if (properties)
        VLSBreakNode::initWithProperties(properties);
}

bool VLSBreakNode::initWithProperties(VLSCodeDictionary* properties) {
    VLSNode::initWithProperties(properties);
    if (!properties)
        return true;
    if (VLSNumber* target = properties->numberFor(kPropertyTarget))
        m_targetId = VLSNumber::indexWithNumber(target);
    return true;
}

VLSCommitResult VLSBreakNode::commit() {
    return {VLSUndefinedValue::newValue(), VLSCommitResult::kBreak, m_targetId};
}

} // namespace vorlen
