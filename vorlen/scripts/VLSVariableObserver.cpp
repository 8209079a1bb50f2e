/*
 * Connects an observer to its variable in two steps. Initialization stores the node's index and
 * signs up as a loading-phase listener with the parent symbol or, without one, the resource
 * manager. When loading ends, the node is looked up in that same owner's container and given this
 * observer; derived classes then react in didChangeVariable.
 */
#include "vorlen/scripts/VLSVariableObserver.h"

#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/resources/VLSResourceContainer.h"
#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/scripts/VLSVariableNode.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSVariableObserver)

VLSVariableObserver::VLSVariableObserver(VLSCodeDictionary* properties) {
    if (properties)
        VLSVariableObserver::initWithProperties(properties);
}

VLSVariableObserver::~VLSVariableObserver() = default;

bool VLSVariableObserver::initWithProperties(VLSCodeDictionary* properties) {
    VLSResource::initWithProperties(properties);
    registerForLoadingPhase();
    if (!properties)
        return true;
    if (VLSNumber* id = properties->numberFor(kPropertyVariableNodeId))
        setVariableNodeId(VLSNumber::indexWithNumber(id));
    return true;
}

void VLSVariableObserver::registerForLoadingPhase() {
    // Initialization may run more than once; a second registration could add the observer to its
    // variable twice, and a block variable would then tell it twice per write. With neither owner
    // present the flag stays false, so a later call can still register.
    if (m_registered)
        return;
    if (VLSSymbol* symbol = getParentSymbol()) {
        symbol->addLoadingPhaseListener(this);
        m_registered = true;
    } else if (getResourceManager()) {
        getResourceManager()->addLoadingPhaseListener(this);
        m_registered = true;
    }
}

void VLSVariableObserver::didFinishLoadingPhase() {
    if (VLSVariableNode* node = getVariableNode())
        node->addObserver(this);
}

void VLSVariableObserver::didChangeVariable(VLSObjectValue* /*value*/) {}

VLSResource* VLSVariableObserver::containerResource(std::uint32_t index) const {
    if (index == kNoIndex)
        return nullptr;
    VLSResourceContainer* container = nullptr;
    if (VLSSymbol* symbol = getParentSymbol())
        container = containerForSymbol(symbol);
    else
        container = getResourceManager();
    return container ? container->getResource(index) : nullptr;
}

VLSVariableNode* VLSVariableObserver::getVariableNode() {
    // Only a successful lookup is cached: a null result is tried again at the next call, and
    // setVariableNodeId drops the cached node.
    if (!m_variableNode)
        m_variableNode = dynamic_cast<VLSVariableNode*>(containerResource(m_variableNodeId));
    return m_variableNode;
}

} // namespace vorlen
