#pragma once

// A binary operator: both children are evaluated, left first, then the left value's operator is
// applied to the right value. A child that completes otherwise than normally (a call cannot, but
// a nested assignment of a return can) ends the node with that result. Property 301: the
// operator code (default 0, +); codes outside the table yield undefined, logged once. A
// division or remainder by zero keeps its defined value (+/-Infinity, NaN) and is logged once.
//
// Codes: 0 +, 1 -, 2 *, 3 /, 4 %, 6 ^, 7 |, 8 &, 9 >, 10 <, 12 <<, 13 >>, 14 >>>, 15 ||,
// 16 &&, 17 !=, 18 !==, 19 ==, 20 ===, 21 <=, 22 >=.

#include "vorlen/scripts/VLSNode.h"
#include "vorlen/scripts/VLSNumberValue.h"

namespace vorlen {

class VLSBlockVariableNode;
class VLSValueNode;

class VLSArithmaticNode : public VLSNode {
public:
    static constexpr std::uint32_t kPropertyOperator = 301;

    explicit VLSArithmaticNode(VLSCodeDictionary* properties = nullptr);
    VLS_DECLARE_CLASS_NAME()

    bool initWithProperties(VLSCodeDictionary* properties) override;
    VLSCommitResult commit() override;
    // Two plain numbers under +, -, *, /, %, <, >, <= or >= give the number form or the truth
    // without a value; everything else goes through the left value's operator.
    void commitOperand(VLSOperand& out) override;

    // The operator of a code applied to two values; null for a code outside the table.
    static VLSValueRef apply(std::int32_t code, const VLSObjectValue& a, const VLSObjectValue& b);

    // For / and %: logs once when two finite operands divide by zero (lowered forms call it
    // where the node would compute).
    void checkDivisor(VLSNumberValue::Form a, VLSNumberValue::Form b);

    std::int32_t getOperator() const { return m_operator; }
    void setOperator(std::int32_t code) { m_operator = code; }

private:
    // A child read without running it as a node: a constant or a variable of the project or the
    // symbol (nodes without children of their own).
    struct Leaf {
        VLSNode* child = nullptr;
        VLSValueNode* constant = nullptr;
        VLSBlockVariableNode* variable = nullptr;
    };
    // The plain number child i gives, when it is such a leaf holding one right now.
    bool leafNumber(unsigned i, VLSNumberValue::Form& out);

    std::int32_t m_operator = 0;
    Leaf m_leaves[2];
};

} // namespace vorlen
