/*
 * Evaluates its one child, applies the operator picked by a numeric code to the resulting value,
 * and for the codes 24 and 25 also stores the new value in the child when that is a variable node.
 */
#include "vorlen/scripts/VLSUnaryOperationNode.h"

#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/scripts/VLSNumberValue.h"
#include "vorlen/scripts/VLSVariableNode.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSUnaryOperationNode)

VLSUnaryOperationNode::VLSUnaryOperationNode(VLSCodeDictionary* properties) {
    if (properties)
        VLSUnaryOperationNode::initWithProperties(properties);
}

bool VLSUnaryOperationNode::initWithProperties(VLSCodeDictionary* properties) {
    VLSNode::initWithProperties(properties);
    if (!properties)
        return true;
    if (VLSNumber* code = properties->numberFor(kPropertyOperator))
        m_operator = code->getInteger();
    return true;
}

// Built on the first call; detach takes the value out of its reference so that it outlives the
// lambda.
VLSObjectValue* VLSUnaryOperationNode::one() {
    static VLSObjectValue* constant = [] {
        VLSObjectValue* value = VLSNumberValue::newWithDouble(1.0).detach();
        value->makePermanent();
        return value;
    }();
    return constant;
}

VLSCommitResult VLSUnaryOperationNode::commit() {
    VLSCommitResult operand = evaluateChild(0);
    // An operand that did not complete normally is passed on untouched, before an operator is
    // applied or a variable written.
    if (operand.code != VLSCommitResult::kNormal)
        return operand;
    VLSValueRef value;
    switch (m_operator) {
    case 0:
        value = operand.value->newPlus();
        break;
    case 1:
        value = operand.value->newMinus();
        break;
    case 5:
        value = operand.value->newTilde();
        break;
    case 11:
        value = operand.value->newNot();
        break;
    case 24:
    case 25: {
        // The operand's own + decides the outcome: a string gets the text of 1 appended.
        value = m_operator == 24 ? operand.value->newPlus(*one()) : operand.value->newMinus(*one());
        // A null initiator means no observer is skipped.
        if (auto* variable = dynamic_cast<VLSVariableNode*>(getChildAtIndex(0)))
            variable->writeValue(value.get(), nullptr, true);
        break;
    }
    default:
        logOnce("has an unknown operator code");
        return undefinedResult();
    }
    return {std::move(value), VLSCommitResult::kNormal, VLSCommitResult::kNoLabel};
}

} // namespace vorlen
