/*
 * Recomputes one variable from an expression when another one changes. Initialization stores two
 * indices; each change looks up both nodes again, evaluates the expression and writes a non-null
 * result to the target.
 */
#include "vorlen/scripts/VLSVariableDependencyObserver.h"

#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/scripts/VLSExpression.h"
#include "vorlen/scripts/VLSVariableNode.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSVariableDependencyObserver)

VLSVariableDependencyObserver::VLSVariableDependencyObserver(VLSCodeDictionary* properties) {
    if (properties)
        VLSVariableDependencyObserver::initWithProperties(properties);
}

bool VLSVariableDependencyObserver::initWithProperties(VLSCodeDictionary* properties) {
    VLSVariableObserver::initWithProperties(properties);
    if (!properties)
        return true;
    if (VLSNumber* id = properties->numberFor(kPropertyTargetVariableNodeId))
        m_targetVariableNodeId = VLSNumber::indexWithNumber(id);
    if (VLSNumber* id = properties->numberFor(kPropertyExpressionNodeId))
        m_expressionNodeId = VLSNumber::indexWithNumber(id);
    return true;
}

void VLSVariableDependencyObserver::didChangeVariable(VLSObjectValue* /*value*/) {
    auto* target = dynamic_cast<VLSVariableNode*>(containerResource(m_targetVariableNodeId));
    if (!target)
        return;
    VLSValueRef result =
        VLSExpression::evaluate(containerResource(m_expressionNodeId), getParentSymbol());
    // With no initiator named, a block variable skips nobody, so this observer is told again if it
    // also watches the target; the block's nesting limit ends such a loop.
    if (result)
        target->writeValue(result.get(), nullptr, true);
}

} // namespace vorlen
