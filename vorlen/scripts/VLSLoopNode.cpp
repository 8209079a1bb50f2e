#include "vorlen/scripts/VLSLoopNode.h"

#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSNumber.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSLoopNode)

VLSLoopNode::VLSLoopNode(VLSCodeDictionary* properties) {
    if (properties)
        VLSLoopNode::initWithProperties(properties);
}

bool VLSLoopNode::initWithProperties(VLSCodeDictionary* properties) {
    VLSNode::initWithProperties(properties);
    if (!properties)
        return true;
    if (VLSNumber* flag = properties->numberFor(kPropertyBodyFirst))
        m_bodyFirst = flag->getBoolean();
    return true;
}

bool VLSLoopNode::testCondition() {
    VLSCommitResult condition = evaluateChild(0);
    return condition.value->isTrue();
}

bool VLSLoopNode::settle(VLSCommitResult& result) const {
    if (result.code == VLSCommitResult::kBreak) {
        if (result.label == getIndex()) {
            result.code = VLSCommitResult::kNormal;
            result.label = VLSCommitResult::kNoLabel;
        }
        return true;
    }
    if (result.code == VLSCommitResult::kContinue) {
        result.code = VLSCommitResult::kNormal;
        result.label = VLSCommitResult::kNoLabel;
    }
    return false;
}

VLSCommitResult VLSLoopNode::commit() {
    resolveAllChildren();
    VLSCommitResult result = undefinedResult();
    const bool hasUpdate = getChildCount() > 2;
    std::uint64_t rounds = 0;
    while (m_bodyFirst || testCondition()) {
        if (++rounds > kVLSScriptLoopRoundsMax) {
            logOnce("stopped after the most rounds a loop may make");
            break;
        }
        result.releaseValue();
        result = evaluateChild(1);
        const bool stop = settle(result);
        if (m_bodyFirst) {
            if (stop || !testCondition())
                break;
            continue;
        }
        if (hasUpdate)
            evaluateChild(2);
        if (stop)
            break;
    }
    if (!result.value)
        result.value = undefinedResult().value;
    return result;
}

} // namespace vorlen
