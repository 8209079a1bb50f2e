#pragma once

// Recomputes a derived variable: each time the observed variable changes, the expression is
// evaluated (in the owner symbol's context) and its value written into the target variable,
// notifying the target's observers. Properties (after 301): 401 the target variable node, 402
// the expression node (identifiers, 1-based). Nothing happens while either cannot be resolved.

#include "vorlen/scripts/VLSVariableObserver.h"

namespace vorlen {

class VLSVariableDependencyObserver : public VLSVariableObserver {
public:
    static constexpr std::uint32_t kPropertyTargetVariableNodeId = 401;
    static constexpr std::uint32_t kPropertyExpressionNodeId = 402;

    explicit VLSVariableDependencyObserver(VLSCodeDictionary* properties = nullptr);
    VLS_DECLARE_CLASS_NAME()

    bool initWithProperties(VLSCodeDictionary* properties) override;
    void didChangeVariable(VLSObjectValue* value) override;

    std::uint32_t getTargetVariableNodeId() const { return m_targetVariableNodeId; }
    std::uint32_t getExpressionNodeId() const { return m_expressionNodeId; }

private:
    std::uint32_t m_targetVariableNodeId = kNoIndex;
    std::uint32_t m_expressionNodeId = kNoIndex;
};

} // namespace vorlen
