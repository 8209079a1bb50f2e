#include "vorlen/scripts/VLSAssignmentNode.h"

#include "vorlen/scripts/VLSOperand.h"
#include "vorlen/scripts/VLSVariableNode.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSAssignmentNode)

VLSVariableNode* VLSAssignmentNode::target() {
    VLSNode* child = getChildAtIndex(0);
    if (child != m_targetChild) {
        m_targetChild = child;
        m_target = dynamic_cast<VLSVariableNode*>(child);
    }
    return m_target;
}

VLSCommitResult VLSAssignmentNode::commit() {
    VLSOperand result;
    commitOperand(result);
    return result.takeResult();
}

void VLSAssignmentNode::commitOperand(VLSOperand& out) {
    evaluateChildOperand(1, out);
    if (!out.isNormal())
        return;
    VLSVariableNode* variable = target();
    if (!variable) {
        logOnce("assigns to something that is not a variable");
        return;
    }
    switch (out.form) {
    case VLSOperand::Form::Number:
        variable->writeNumber(out.number, nullptr, true);
        break;
    case VLSOperand::Form::Truth:
        out.setValue(out.takeValue());
        variable->writeValue(out.value.get(), nullptr, true);
        break;
    default:
        variable->writeValue(out.value.get(), nullptr, true);
        break;
    }
}

} // namespace vorlen
