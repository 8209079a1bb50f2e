#include "vorlen/scripts/VLSFuncBodyNode.h"

#include "vorlen/scripts/VLSCompiledFunction.h"
#include "vorlen/scripts/VLSFuncValue.h"
#include "vorlen/scripts/VLSOperand.h"
#include "vorlen/scripts/VLSScriptStack.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSFuncBodyNode)

VLSFuncBodyNode::VLSFuncBodyNode(VLSCodeDictionary* properties) : VLSNode(properties) {}

VLSFuncBodyNode::~VLSFuncBodyNode() = default;

VLSCompiledFunction* VLSFuncBodyNode::compiledFunction(std::uint32_t funcId) {
    // A body is found by its own identifier: another one finds no lowered form (and never
    // replaces the one made, which a lowered call under way may be running).
    if (m_compileTried && m_compiledFuncId != funcId)
        return nullptr;
    if (!m_compileTried || m_compileRevision != treeRevision()) {
        m_compiled = VLSCompiledFunction::compile(this, funcId);
        m_compileTried = true;
        m_compileRevision = treeRevision();
        m_compiledFuncId = funcId;
    }
    return m_compiled.get();
}

VLSCommitResult VLSFuncBodyNode::commit(VLSFuncValue* frame) {
    VLSOperand result;
    commitOperand(frame, result);
    return result.takeResult();
}

void VLSFuncBodyNode::commitOperand(VLSFuncValue* frame, VLSOperand& out) {
    VLSScriptFrameScope scope(getScriptStack(), frame);
    resolveAllChildren();
    if (getChildCount() == 0)
        out.setResult(undefinedResult());
    for (unsigned i = 0; i < getChildCount(); ++i) {
        evaluateChildOperand(i, out);
        if (!out.isNormal())
            break;
    }
}

} // namespace vorlen
