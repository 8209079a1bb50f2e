#include "vorlen/scripts/VLSBlockVariableNode.h"

#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/scripts/VLSFuncValue.h"
#include "vorlen/scripts/VLSOperand.h"
#include "vorlen/scripts/VLSScriptStack.h"
#include "vorlen/scripts/VLSUndefinedValue.h"
#include "vorlen/scripts/VLSVariableBlock.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSBlockVariableNode)

VLSBlockVariableNode::VLSBlockVariableNode(VLSCodeDictionary* properties) {
    if (properties)
        VLSBlockVariableNode::initWithProperties(properties);
}

VLSBlockVariableNode::~VLSBlockVariableNode() {
    if (!m_tearingDown && m_cachedBlock && isCachedScope())
        for (VLSVariableObserver* observer : m_observers)
            m_cachedBlock->removeObserverForName(observer, m_variableName);
}

void VLSBlockVariableNode::prepareDestruct() {
    // Decision: a symbol being torn down takes its own variables with it, but the project's
    // global variables outlive every page; observers registered there through this node (a
    // page's binding to a global variable) are unregistered now, or the next write of the
    // variable would reach an observer that is gone.
    if (m_scope == kScopeGlobal && m_cachedBlock)
        for (VLSVariableObserver* observer : m_observers)
            m_cachedBlock->removeObserverForName(observer, m_variableName);
    m_tearingDown = true;
    m_cachedBlock = nullptr;
    m_observers.clear();
    VLSVariableNode::prepareDestruct();
}

bool VLSBlockVariableNode::initWithProperties(VLSCodeDictionary* properties) {
    VLSVariableNode::initWithProperties(properties);
    if (!properties)
        return true;
    if (VLSNumber* scope = properties->numberFor(kPropertyScope))
        setScope(VLSNumber::indexWithNumber(scope));
    if (VLSString* name = properties->stringFor(kPropertyVariableName))
        setVariableName(name->getString());
    return true;
}

void VLSBlockVariableNode::setScope(std::uint32_t scope) {
    m_scope = scope;
    m_cachedBlock = nullptr;
    m_cachedIndex = 0;
}

void VLSBlockVariableNode::setVariableName(std::string name) {
    m_variableName = std::move(name);
    m_cachedIndex = 0;
}

VLSVariableBlock* VLSBlockVariableNode::getVariableBlock() {
    if (m_scope == kScopeGlobal || m_scope == kScopeSymbol) {
        if (!m_cachedBlock) {
            VLSFuncValue* frame = m_scope == kScopeGlobal ? getGlobalFrame() : getSymbolFrame();
            if (frame) {
                m_cachedBlock = &frame->getLocals();
                m_cachedIndex = 0;
            }
        }
        return m_cachedBlock;
    }
    VLSScriptStack* stack = getScriptStack();
    std::size_t hops = 0;
    for (VLSFuncValue* frame = stack ? stack->top() : nullptr; frame && hops <= stack->size();
         frame = frame->getPreviousFrame(), ++hops)
        if (frame->getFuncId() == m_scope)
            return &frame->getLocals();
    return nullptr;
}

VLSCommitResult VLSBlockVariableNode::commit() {
    VLSObjectValue* value = read();
    if (!value)
        return undefinedResult();
    return {VLSValueRef(value), VLSCommitResult::kNormal, VLSCommitResult::kNoLabel};
}

void VLSBlockVariableNode::commitOperand(VLSOperand& out) {
    VLSObjectValue* value = read();
    if (!value)
        out.setResult(undefinedResult());
    else if (out.formSuffices && value->getType() == VLSObjectValue::Type::Number)
        out.setNumber(static_cast<const VLSNumberValue*>(value)->getForm());
    else
        out.setValue(VLSValueRef(value));
}

VLSObjectValue* VLSBlockVariableNode::read() {
    VLSVariableBlock* block = getVariableBlock();
    if (!block)
        return nullptr;
    VLSObjectValue* value;
    if (isCachedScope()) {
        if (m_cachedIndex != 0 && m_cachedGeneration == block->getGeneration()) {
            value = block->getValueAtIndex(m_cachedIndex);
        } else {
            value = block->getValueForName(m_variableName, &m_cachedIndex);
            m_cachedGeneration = block->getGeneration();
        }
    } else if (block->isNameAtIndex(m_variableName, m_localIndex)) {
        // The frames of one function usually create their locals in the same order.
        value = block->getValueAtIndex(m_localIndex);
    } else {
        value = block->getValueForName(m_variableName, &m_localIndex);
    }
    return value;
}

void VLSBlockVariableNode::writeValue(VLSObjectValue* value, VLSVariableObserver* initiator,
                                      bool notify) {
    VLSVariableBlock* block = getVariableBlock();
    if (!block)
        return;
    if (!isCachedScope()) {
        block->setValueForName(value, m_variableName, initiator, notify);
        return;
    }
    if (m_cachedIndex != 0 && m_cachedGeneration == block->getGeneration()) {
        block->setValueAtIndex(value, m_cachedIndex, initiator, notify);
        return;
    }
    // The generation is read first: observers told of this write may reset the block.
    const std::uint32_t generation = block->getGeneration();
    const std::uint32_t index = block->setValueForName(value, m_variableName, initiator, notify);
    if (block->getGeneration() == generation) {
        m_cachedIndex = index;
        m_cachedGeneration = generation;
    }
}

void VLSBlockVariableNode::writeNumber(VLSNumberValue::Form number, VLSVariableObserver* initiator,
                                       bool notify) {
    VLSVariableBlock* block = getVariableBlock();
    if (block && isCachedScope() && m_cachedIndex != 0 &&
        m_cachedGeneration == block->getGeneration() &&
        block->setNumberInPlace(m_cachedIndex, number, notify))
        return;
    VLSVariableNode::writeNumber(number, initiator, notify);
}

void VLSBlockVariableNode::addObserver(VLSVariableObserver* observer) {
    VLSVariableBlock* block = getVariableBlock();
    if (!block || !observer)
        return;
    m_observers.insert(observer);
    block->addObserverForName(observer, m_variableName);
}

void VLSBlockVariableNode::removeObserver(VLSVariableObserver* observer) {
    m_observers.erase(observer);
    if (VLSVariableBlock* block = getVariableBlock())
        block->removeObserverForName(observer, m_variableName);
}

} // namespace vorlen
