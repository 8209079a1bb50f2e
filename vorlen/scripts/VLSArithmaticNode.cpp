#include "vorlen/scripts/VLSArithmaticNode.h"

#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"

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
    VLSCommitResult left = evaluateChild(0);
    if (left.code != VLSCommitResult::kNormal)
        return left;
    VLSCommitResult right = evaluateChild(1);
    if (right.code != VLSCommitResult::kNormal)
        return right;
    VLSValueRef value = apply(m_operator, *left.value, *right.value);
    if (!value) {
        // Decision: an operator code outside the table yields undefined (the users of a result
        // always expect a value).
        logOnce("has an unknown operator code");
        return undefinedResult();
    }
    return {std::move(value), VLSCommitResult::kNormal, VLSCommitResult::kNoLabel};
}

} // namespace vorlen
