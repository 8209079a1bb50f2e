#include "vorlen/scripts/VLSMemberVariableNode.h"

#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSString.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSMemberVariableNode)

VLSMemberVariableNode::VLSMemberVariableNode(VLSCodeDictionary* properties) {
    if (properties)
        VLSMemberVariableNode::initWithProperties(properties);
}

bool VLSMemberVariableNode::initWithProperties(VLSCodeDictionary* properties) {
    VLSVariableNode::initWithProperties(properties);
    if (!properties)
        return true;
    if (VLSString* name = properties->stringFor(kPropertyMemberName))
        m_memberName = name->getString();
    return true;
}

VLSCommitResult VLSMemberVariableNode::commit() {
    VLSCommitResult object = evaluateChild(0);
    VLSObjectValue* member = object.value->getMemberForKey(m_memberName);
    // Decision: an absent member reads as undefined (a value every user can work with).
    if (!member)
        return undefinedResult();
    return {VLSValueRef(member), VLSCommitResult::kNormal, VLSCommitResult::kNoLabel};
}

void VLSMemberVariableNode::writeValue(VLSObjectValue* value, VLSVariableObserver* /*initiator*/,
                                       bool /*notify*/) {
    VLSCommitResult object = evaluateChild(0);
    object.value->setMemberForKey(value, m_memberName);
}

} // namespace vorlen
