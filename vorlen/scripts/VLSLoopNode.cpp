/*
 * Runs a loop in its lowered form when there is one and its run succeeds, else by walking the
 * children. Both entry points meet in commitOperand, where settle decides after each body whether
 * to stop, and out keeps the last body's result as that of the loop. The lowered form is kept with
 * the tree revision it was made at, so a change of child identifiers leads to a new lowering at
 * the next run.
 */
#include "vorlen/scripts/VLSLoopNode.h"

#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/scripts/VLSCompiledCode.h"
#include "vorlen/scripts/VLSOperand.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSLoopNode)

VLSLoopNode::VLSLoopNode(VLSCodeDictionary* properties) {
    if (properties)
        VLSLoopNode::initWithProperties(properties);
}

VLSLoopNode::~VLSLoopNode() = default;

bool VLSLoopNode::initWithProperties(VLSCodeDictionary* properties) {
    VLSNode::initWithProperties(properties);
    if (!properties)
        return true;
    if (VLSNumber* flag = properties->numberFor(kPropertyBodyFirst))
        m_bodyFirst = flag->getBoolean();
    return true;
}

bool VLSLoopNode::testCondition() {
    VLSOperand condition;
    evaluateChildOperand(0, condition, true);
    return condition.isTrue();
}

// A break labelled 7 stops loop 7 with a normal result. In a loop 3 nested in it the code and
// label stay as they are, so loop 3 stops too and loop 7 settles the break in its turn.
bool VLSLoopNode::settle(VLSOperand& result) const {
    if (result.code == VLSCommitResult::kBreak) {
        if (result.label == getIndex())
            result.setNormal();
        return true;
    }
    if (result.code == VLSCommitResult::kContinue)
        result.setNormal();
    return false;
}

VLSCommitResult VLSLoopNode::commit() {
    VLSOperand result;
    commitOperand(result);
    return result.takeResult();
}

void VLSLoopNode::commitOperand(VLSOperand& out) {
    if (VLSCompiledCode::isEnabled()) {
        if (!m_compileTried || m_compileRevision != treeRevision()) {
            m_compiled = VLSCompiledCode::compile(this);
            m_compileTried = true;
            m_compileRevision = treeRevision();
        }
        if (std::shared_ptr<VLSCompiledCode> code = m_compiled; code && code->run(out))
            return;
    }
    resolveAllChildren();
    const bool hasUpdate = getChildCount() > 2;
    std::uint64_t rounds = 0;
    bool ran = false;
    while (m_bodyFirst || testCondition()) {
        // The count includes the round about to start, so the body runs at most
        // kVLSScriptLoopRoundsMax times.
        if (++rounds > kVLSScriptLoopRoundsMax) {
            logOnce("stopped after the most rounds a loop may make");
            break;
        }
        evaluateChildOperand(1, out);
        ran = true;
        const bool stop = settle(out);
        if (m_bodyFirst) {
            if (stop || !testCondition())
                break;
            // Back at the loop head m_bodyFirst skips the test, so the condition is evaluated once
            // a round.
            continue;
        }
        if (hasUpdate) {
            // The update gets its own operand: its value and completion code are dropped, and out
            // still holds the body's result.
            VLSOperand update;
            evaluateChildOperand(2, update);
        }
        if (stop)
            break;
    }
    if (!ran || (out.form == VLSOperand::Form::Value && !out.value))
        out.setResult(undefinedResult());
}

} // namespace vorlen
