#pragma once

// A unary operator on its one child. Property 301: the operator code (default 0). Codes: 0
// unary +, 1 unary -, 5 ~, 11 !, 24 ++ and 25 -- (the operand's + or - with the number 1,
// written back through the operand when it is a variable node, notifying its observers, and
// also the result). Codes outside the table yield undefined, logged once.

#include "vorlen/scripts/VLSNode.h"

namespace vorlen {

class VLSUnaryOperationNode : public VLSNode {
public:
    static constexpr std::uint32_t kPropertyOperator = 301;

    explicit VLSUnaryOperationNode(VLSCodeDictionary* properties = nullptr);
    VLS_DECLARE_CLASS_NAME()

    bool initWithProperties(VLSCodeDictionary* properties) override;
    VLSCommitResult commit() override;

    std::int32_t getOperator() const { return m_operator; }
    void setOperator(std::int32_t code) { m_operator = code; }

    // The number 1 that ++ and -- add and take away, kept for the life of the process.
    static VLSObjectValue* one();

private:
    std::int32_t m_operator = 0;
};

} // namespace vorlen
