#include "vorlen/scripts/VLSNode.h"

#include "engine/system/Log.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/resources/VLSResourceContainer.h"
#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/scripts/VLSUndefinedValue.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSNode)

namespace {

// Nodes evaluating inside one another, across all trees.
unsigned g_depth = 0;
// Set when the depth limit was reached, until the outermost evaluation returns.
bool g_unwinding = false;

} // namespace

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
        for (unsigned p : positions)
            childIds.push_back(p - 1u);
        setChildIds(std::move(childIds));
    }
    return true;
}

void VLSNode::setChildIds(std::vector<std::uint32_t> ids) {
    m_childIds = std::move(ids);
    m_children.assign(m_childIds.size(), nullptr);
    m_resolved = false;
}

VLSCommitResult VLSNode::undefinedResult() {
    return {VLSUndefinedValue::newValue(), VLSCommitResult::kNormal, VLSCommitResult::kNoLabel};
}

VLSCommitResult VLSNode::commit() {
    return undefinedResult();
}

VLSCommitResult VLSNode::evaluate() {
    // Once the depth limit is reached, everything still under way unwinds with undefined:
    // a node that is its own child twice over would otherwise branch exponentially before
    // the limit stopped each path.
    if (g_unwinding)
        return undefinedResult();
    if (g_depth >= kVLSScriptNodeDepthMax) {
        logOnce("evaluates too deep (a tree deeper than the limit, or one leading back to itself)");
        g_unwinding = true;
        return undefinedResult();
    }
    ++g_depth;
    VLSCommitResult result = commit();
    if (--g_depth == 0)
        g_unwinding = false;
    return result;
}

void VLSNode::logOnce(const char* problem) {
    if (m_logged)
        return;
    m_logged = true;
    engine::log("script: node %u (%s%s%s) %s", getIndex() + 1u, getClassName().c_str(),
                getName().empty() ? "" : " ", getName().c_str(), problem);
}

VLSResourceContainer* VLSNode::getNodeContainer() const {
    if (VLSSymbol* symbol = getParentSymbol())
        return containerForSymbol(symbol);
    if (isGlobal() || !getParentSymbol())
        return getResourceManager();
    return nullptr;
}

VLSNode* VLSNode::getChildAtIndex(unsigned i) {
    if (i >= m_childIds.size())
        return nullptr;
    if (!m_children[i]) {
        VLSResourceContainer* container = getNodeContainer();
        VLSResource* resource = container ? container->getResource(m_childIds[i]) : nullptr;
        m_children[i] = dynamic_cast<VLSNode*>(resource);
        if (!m_children[i])
            logOnce("has a child identifier that names no node");
    }
    return m_children[i];
}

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

VLSScriptStack* VLSNode::getScriptStack() const {
    VLSResourceManager* manager = getResourceManager();
    return manager ? &manager->getScriptStack() : nullptr;
}

VLSFuncValue* VLSNode::getGlobalFrame() const {
    VLSResourceManager* manager = getResourceManager();
    return manager ? manager->getInstance() : nullptr;
}

VLSFuncValue* VLSNode::getSymbolFrame() const {
    VLSSymbol* symbol = getParentSymbol();
    return symbol ? symbol->getInstance() : nullptr;
}

} // namespace vorlen
