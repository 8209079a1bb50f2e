/*
 * Gives script nodes their common evaluation: children are named by identifier, looked up on
 * demand, cached, and run under a shared depth count. evaluate puts enter and leave around the
 * virtual commit, and the default commitOperand falls back on commit, so a node that overrides
 * commit alone works in operand form too. Failures such as a missing child or too deep a tree give
 * undefined and one log line, and the script goes on.
 */
#include "vorlen/scripts/VLSNode.h"

#include "engine/system/Log.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/resources/VLSResourceContainer.h"
#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/scripts/VLSOperand.h"
#include "vorlen/scripts/VLSUndefinedValue.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSNode)

VLSNode::VLSNode(VLSCodeDictionary* properties) {
    if (properties)
        VLSNode::initWithProperties(properties);
}

VLSNode::~VLSNode() = default;

bool VLSNode::initWithProperties(VLSCodeDictionary* properties) {
    VLSResource::initWithProperties(properties);
    if (!properties)
        return true;
    if (VLSString* ids = properties->stringFor(kPropertyChildren)) {
        std::vector<unsigned> positions;
        ids->getIndexes(positions);
        std::vector<std::uint32_t> childIds;
        childIds.reserve(positions.size());
        // Stored identifiers count from 1 and resource indexes from 0: a stored 5 becomes 4, and a
        // stored 0 wraps to 0xFFFFFFFF.
        for (unsigned p : positions)
            childIds.push_back(p - 1u);
        setChildIds(std::move(childIds));
    }
    return true;
}

// The child cache must keep the length of the identifier list, since resolveChild checks an index
// against the list and then uses it on both. The new revision makes loops and function bodies
// discard lowered forms built on the old shape.
void VLSNode::setChildIds(std::vector<std::uint32_t> ids) {
    m_childIds = std::move(ids);
    ++s_treeRevision;
    m_children.assign(m_childIds.size(), nullptr);
    m_resolved = false;
}

VLSCommitResult VLSNode::undefinedResult() {
    return {VLSUndefinedValue::newValue(), VLSCommitResult::kNormal, VLSCommitResult::kNoLabel};
}

VLSCommitResult VLSNode::commit() {
    return undefinedResult();
}

// A true answer must be matched by one leave. After false the depth was not raised, so the caller
// must return without leave.
bool VLSNode::enter() {
    // Once the depth limit is reached, everything still under way unwinds with undefined:
    // a node that is its own child twice over would otherwise branch exponentially before
    // the limit stopped each path.
    if (s_unwinding)
        return false;
    if (s_depth >= kVLSScriptNodeDepthMax) {
        logOnce("evaluates too deep (a tree deeper than the limit, or one leading back to itself)");
        s_unwinding = true;
        return false;
    }
    ++s_depth;
    return true;
}

VLSCommitResult VLSNode::evaluate() {
    if (!enter())
        return undefinedResult();
    VLSCommitResult result = commit();
    leave();
    return result;
}

void VLSNode::commitOperand(VLSOperand& out) {
    out.setResult(commit());
}

// enter repeats the depth check, so logging and the start of the unwinding stay in one place.
void VLSNode::refuseOperand(VLSOperand& out) {
    if (!enter()) {
        out.setResult(undefinedResult());
        return;
    }
    // Not refused after all (the bound moved between the check and here): run.
    commitOperand(out);
    leave();
}

// One flag covers all problems of a node: after the first line, a different problem is silent too.
// The number printed counts from 1, as stored identifiers do, so index 4 shows as 5.
void VLSNode::logOnce(const char* problem) {
    if (m_logged)
        return;
    m_logged = true;
    engine::log("script: node %u (%s%s%s) %s", getIndex() + 1u, getClassName().c_str(),
                getName().empty() ? "" : " ", getName().c_str(), problem);
}

VLSResourceContainer* VLSNode::getNodeContainer() const {
    // A node within a symbol finds its children in that symbol's container; one without a symbol
    // asks the manager.
    if (VLSSymbol* symbol = getParentSymbol())
        return containerForSymbol(symbol);
    if (isGlobal() || !getParentSymbol())
        return getResourceManager();
    return nullptr;
}

VLSNode* VLSNode::resolveChild(unsigned i) {
    if (i >= m_childIds.size())
        return nullptr;
    // A failed lookup leaves null in the cache, so the next call tries again and can succeed once
    // the container has the node.
    if (!m_children[i]) {
        VLSResourceContainer* container = getNodeContainer();
        VLSResource* resource = container ? container->getResource(m_childIds[i]) : nullptr;
        m_children[i] = dynamic_cast<VLSNode*>(resource);
        if (!m_children[i])
            logOnce("has a child identifier that names no node");
    }
    return m_children[i];
}

// m_resolved says that each child was tried, not that each was found; setChildIds clears it.
void VLSNode::resolveAllChildren() {
    if (m_resolved)
        return;
    for (unsigned i = 0; i < m_childIds.size(); ++i)
        getChildAtIndex(i);
    m_resolved = true;
}

VLSCommitResult VLSNode::evaluateChild(unsigned i) {
    VLSNode* child = getChildAtIndex(i);
    return child ? child->evaluate() : undefinedResult();
}

void VLSNode::evaluateChildOperand(unsigned i, VLSOperand& out, bool formSuffices) {
    // The flag travels in out and is set for each child, because the child reads there whether a
    // bare number form is enough.
    out.formSuffices = formSuffices;
    if (VLSNode* child = getChildAtIndex(i))
        child->evaluateOperand(out);
    else
        out.setResult(undefinedResult());
}

VLSScriptStack* VLSNode::getScriptStack() const {
    VLSResourceManager* manager = getResourceManager();
    return manager ? &manager->getScriptStack() : nullptr;
}

// The manager's own instance serves as the global frame, while getSymbolFrame gives that of the
// parent symbol; both are null without their source.
VLSFuncValue* VLSNode::getGlobalFrame() const {
    VLSResourceManager* manager = getResourceManager();
    return manager ? manager->getInstance() : nullptr;
}

VLSFuncValue* VLSNode::getSymbolFrame() const {
    VLSSymbol* symbol = getParentSymbol();
    return symbol ? symbol->getInstance() : nullptr;
}

} // namespace vorlen
