#include "vorlen/scripts/VLSArithmaticNode.h"

#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/scripts/VLSBlockVariableNode.h"
#include "vorlen/scripts/VLSOperand.h"
#include "vorlen/scripts/VLSValueNode.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSArithmaticNode)

VLSArithmaticNode::VLSArithmaticNode(VLSCodeDictionary* properties) {
    if (properties)
        VLSArithmaticNode::initWithProperties(properties);
}

bool VLSArithmaticNode::initWithProperties(VLSCodeDictionary* properties) {
    VLSNode::initWithProperties(properties);
    if (!properties)
        return true;
    if (VLSNumber* code = properties->numberFor(kPropertyOperator))
        m_operator = code->getInteger();
    return true;
}

VLSValueRef VLSArithmaticNode::apply(std::int32_t code, const VLSObjectValue& a,
                                     const VLSObjectValue& b) {
    switch (code) {
    case 0:
        return a.newPlus(b);
    case 1:
        return a.newMinus(b);
    case 2:
        return a.newMult(b);
    case 3:
        return a.newDiv(b);
    case 4:
        return a.newMod(b);
    case 6:
        return a.newCaret(b);
    case 7:
        return a.newPipe(b);
    case 8:
        return a.newAmp(b);
    case 9:
        return a.newGt(b);
    case 10:
        return a.newLt(b);
    case 12:
        return a.newShiftLeft(b);
    case 13:
        return a.newShiftRight(b);
    case 14:
        return a.newShiftRightExt(b);
    case 15:
        return a.newOr(b);
    case 16:
        return a.newAnd(b);
    case 17:
        return a.newNe(b);
    case 18:
        return a.newIsNot(b);
    case 19:
        return a.newEq(b);
    case 20:
        return a.newIs(b);
    case 21:
        return a.newLe(b);
    case 22:
        return a.newGe(b);
    default:
        return nullptr;
    }
}

VLSCommitResult VLSArithmaticNode::commit() {
    VLSOperand result;
    commitOperand(result);
    return result.takeResult();
}

namespace {

// The operators whose rule on two plain numbers reads only their number forms; false for the
// others.
bool applyToForms(std::int32_t code, VLSNumberValue::Form a, VLSNumberValue::Form b,
                  VLSOperand& out) {
    switch (code) {
    case 0:
        out.setNumber(VLSNumberValue::sum(a, b));
        return true;
    case 1:
        out.setNumber(VLSNumberValue::difference(a, b));
        return true;
    case 2:
        out.setNumber(VLSNumberValue::product(a, b));
        return true;
    case 3:
        out.setNumber(VLSNumberValue::quotient(a, b));
        return true;
    case 4:
        out.setNumber(VLSNumberValue::remainder(a, b));
        return true;
    case 9:
        out.setTruth(VLSNumberValue::greater(a, b));
        return true;
    case 10:
        out.setTruth(VLSNumberValue::less(a, b));
        return true;
    case 21:
        // <= is > inverted, >= is < inverted (so NaN <= x holds), as for values.
        out.setTruth(!VLSNumberValue::greater(a, b));
        return true;
    case 22:
        out.setTruth(!VLSNumberValue::less(a, b));
        return true;
    default:
        return false;
    }
}

// The operators applyToForms computes: for them a plain number operand is used only through its
// form.
bool isNumeric(std::int32_t code) {
    return (code >= 0 && code <= 4) || code == 9 || code == 10 || code == 21 || code == 22;
}

bool isDivision(std::int32_t code) {
    return code == 3 || code == 4;
}

} // namespace

void VLSArithmaticNode::checkDivisor(VLSNumberValue::Form a, VLSNumberValue::Form b) {
    if (!isDivision(m_operator) || a.kind != VLSNumberValue::kFinite ||
        b.kind != VLSNumberValue::kFinite)
        return;
    // Two finite numbers whose quotient is not finite, or whose remainder is not a number: the
    // divisor was zero. The value stays what the operator defines (+/-Infinity, NaN); the line
    // tells the author where a script went wrong.
    const bool byZero = m_operator == 3
                            ? VLSNumberValue::quotient(a, b).kind != VLSNumberValue::kFinite
                            : VLSNumberValue::remainder(a, b).kind == VLSNumberValue::kNaN;
    if (byZero)
        logOnce(m_operator == 3 ? "divides by zero (the result is Infinity or -Infinity)"
                                : "takes a remainder of a division by zero (the result is NaN)");
}

bool VLSArithmaticNode::leafNumber(unsigned i, VLSNumberValue::Form& out) {
    Leaf& leaf = m_leaves[i];
    VLSNode* child = getChildAtIndex(i);
    if (child != leaf.child) {
        leaf = Leaf{child, nullptr, nullptr};
        if (auto* constant = dynamic_cast<VLSValueNode*>(child))
            leaf.constant = constant;
        else if (auto* variable = dynamic_cast<VLSBlockVariableNode*>(child))
            leaf.variable = variable->hasCachedScope() ? variable : nullptr;
    }
    // What evaluating the leaf as a node would check first: past the bound it gives undefined.
    if (!mayEnter())
        return false;
    const VLSObjectValue* value = leaf.constant   ? leaf.constant->getValue()
                                  : leaf.variable ? leaf.variable->read()
                                                  : nullptr;
    if (!value || value->getType() != VLSObjectValue::Type::Number)
        return false;
    out = static_cast<const VLSNumberValue*>(value)->getForm();
    return true;
}

void VLSArithmaticNode::commitOperand(VLSOperand& out) {
    const bool numeric = isNumeric(m_operator);
    VLSNumberValue::Form a, b;
    // Two leaves holding plain numbers: computed without running them.
    if (numeric && leafNumber(0, a) && leafNumber(1, b) && applyToForms(m_operator, a, b, out)) {
        checkDivisor(a, b);
        return;
    }
    evaluateChildOperand(0, out, numeric);
    if (!out.isNormal())
        return;
    VLSOperand right;
    evaluateChildOperand(1, right, numeric);
    if (!right.isNormal()) {
        out = std::move(right);
        return;
    }
    if (out.plainNumber(a) && right.plainNumber(b) && applyToForms(m_operator, a, b, out)) {
        checkDivisor(a, b);
        return;
    }
    VLSValueRef left = out.takeValue();
    VLSValueRef rightValue = right.takeValue();
    if (isDivision(m_operator))
        checkDivisor(VLSNumberValue::formOf(*left), VLSNumberValue::formOf(*rightValue));
    VLSValueRef value = apply(m_operator, *left, *rightValue);
    if (!value) {
        // Decision: an operator code outside the table yields undefined (the users of a result
        // always expect a value).
        logOnce("has an unknown operator code");
        out.setResult(undefinedResult());
        return;
    }
    out.setValue(std::move(value));
}

} // namespace vorlen
