/*
 * Reads and writes one named member of the object that child 0 yields. The plain and the operand
 * read find the member in the same way, but the operand read can hand a number over as a bare form
 * when its user needs no value object. Each read or write evaluates child 0 anew, so side effects
 * of the object expression happen on each access.
 */
#include "vorlen/scripts/VLSMemberVariableNode.h"

#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/scripts/VLSOperand.h"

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
    // Without the property the name stays as it was, empty for a new node.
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
    // The completion code of child 0 is dropped: a read ends normally. The local object outlives
    // the making of this reference, which the member needs if only the object held it.
    return {VLSValueRef(member), VLSCommitResult::kNormal, VLSCommitResult::kNoLabel};
}

void VLSMemberVariableNode::commitOperand(VLSOperand& out) {
    // Saved first because evaluateChildOperand overwrites the flag in out with the one meant for
    // child 0.
    const bool formSuffices = out.formSuffices;
    evaluateChildOperand(0, out);
    // The object is held until the member has a reference of its own (or has been copied).
    VLSValueRef object = out.takeValue();
    VLSObjectValue* member = object->getMemberForKey(m_memberName);
    if (!member)
        out.setResult(undefinedResult());
    else if (formSuffices && member->getType() == VLSObjectValue::Type::Number)
        out.setNumber(static_cast<const VLSNumberValue*>(member)->getForm());
    else
        out.setValue(VLSValueRef(member));
}

void VLSMemberVariableNode::writeValue(VLSObjectValue* value, VLSVariableObserver* /*initiator*/,
                                       bool /*notify*/) {
    VLSCommitResult object = evaluateChild(0);
    object.value->setMemberForKey(value, m_memberName);
}

} // namespace vorlen
