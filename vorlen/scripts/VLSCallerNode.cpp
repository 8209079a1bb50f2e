#include "vorlen/scripts/VLSCallerNode.h"

#include "vorlen/core/VLSLimits.h"
#include "vorlen/resources/VLSResourceContainer.h"
#include "vorlen/scripts/VLSArrayValue.h"
#include "vorlen/scripts/VLSCompiledCode.h"
#include "vorlen/scripts/VLSCompiledFunction.h"
#include "vorlen/scripts/VLSFuncBodyNode.h"
#include "vorlen/scripts/VLSFuncValue.h"
#include "vorlen/scripts/VLSOperand.h"

#include <string>

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSCallerNode)

namespace {

std::size_t g_callDepth = 0;

} // namespace

std::size_t VLSCallerNode::callDepth() {
    return g_callDepth;
}

VLSCommitResult VLSCallerNode::commit() {
    VLSOperand result;
    commitOperand(result);
    return result.takeResult();
}

void VLSCallerNode::commitOperand(VLSOperand& out) {
    resolveAllChildren();
    VLSValueRef frameValue;
    {
        VLSCommitResult callee = evaluateChild(0);
        frameValue = callee.value->copy(false);
    }
    auto* frame = frameValue->getType() == VLSObjectValue::Type::Func
                      ? static_cast<VLSFuncValue*>(frameValue.get())
                      : nullptr;
    VLSFuncBodyNode* body = nullptr;
    if (frame && frame->getFuncId() != VLSFuncValue::kNoFunction) {
        VLSResourceContainer* container = getNodeContainer();
        VLSResource* resource = container ? container->getResource(frame->getFuncId()) : nullptr;
        if (resource != m_lastBodyResource) {
            m_lastBodyResource = resource;
            m_lastBody = dynamic_cast<VLSFuncBodyNode*>(resource);
        }
        body = m_lastBody;
    }
    // The arguments go straight into the argument array.
    VLSValueRef arguments = VLSArrayValue::newValue();
    for (unsigned i = 1; i < getChildCount(); ++i) {
        VLSCommitResult argument = evaluateChild(i);
        arguments->setMemberForKey(argument.value.get(), VLSArrayValue::keyForIndex(i - 1));
    }
    if (!body) {
        if (!frame)
            logOnce("calls something that is not a function");
        out.setResult(undefinedResult());
        return;
    }
    if (g_callDepth >= kVLSScriptCallDepthMax) {
        // Decision: the line was written once per process and named no node, so a project
        // played after another (a reload, a change of project) never heard of its own endless
        // recursion; it is written once per calling node, naming it.
        static const std::string problem = "calls functions nested deeper than " +
                                           std::to_string(kVLSScriptCallDepthMax) +
                                           "; the call yields undefined";
        logOnce(problem.c_str());
        out.setResult(undefinedResult());
        return;
    }
    // A number function runs lowered when it can (nobody can tell its frame is not made).
    if (VLSCompiledCode::isEnabled() && !frame->getOwnsMembers())
        if (VLSCompiledFunction* lowered = body->compiledFunction(frame->getFuncId()))
            if (lowered->call(*arguments, g_callDepth, out)) {
                out.setNormal();
                return;
            }
    frame->getLocals().setValueForName(arguments.get(), "0", nullptr, true);
    ++g_callDepth;
    body->commitOperand(frame, out);
    --g_callDepth;
    if (frame->getOwnsMembers())
        out.setValue(std::move(frameValue));
    else if (out.form == VLSOperand::Form::Value && !out.value)
        out.setResult(undefinedResult());
    out.setNormal();
}

} // namespace vorlen
