/*
 * Applies one of five control operations to the action's container symbol. The operation number is
 * read from the properties or stays 0, and actionCall turns it into a call of one of the virtual
 * operations. Those fetch the parent symbol themselves, so they can also be called directly and
 * need no check beforehand.
 */
#include "vorlen/actions/VLSSymbolControlAction.h"

#include "vorlen/actions/VLSLinkerAction.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/graphics/VLSSymbol.h"

namespace vorlen {

VLSSymbolControlAction::VLSSymbolControlAction(VLSCodeDictionary* properties)
    : VLSInstantCallAction(nullptr) {
    // The codes are read here because a virtual call made while the base is being constructed
    // would not yet reach this class's override. By now m_operation has its default, which the
    // value read can replace.
    if (properties)
        VLSSymbolControlAction::initWithProperties(properties);
}

VLSSymbolControlAction::~VLSSymbolControlAction() = default;

VLSSymbolControlAction* VLSSymbolControlAction::createForSymbol(VLSSymbol* symbol,
                                                                std::uint32_t id) {
    // Built without properties, the action keeps operation 0, so the index set below alone decides
    // what it does. A null symbol still gives an action, but one whose operations have nothing to
    // act on.
    auto* action = new VLSSymbolControlAction(nullptr);
    action->setParentSymbol(symbol);
    if (symbol)
        action->setResourceManager(symbol->getResourceManager());
    action->setIndex(id);
    return action;
}

VLS_DEFINE_CLASS_NAME(VLSSymbolControlAction)

bool VLSSymbolControlAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSInstantCallAction::initWithProperties(properties);
    if (!properties)
        return true;
    // The number is stored without a range check; an unlisted value such as 9 ends in the default
    // case of actionCall. A missing code keeps the value already held.
    if (auto* n = properties->numberFor(kPropertyOperation))
        m_operation = n->getInteger();
    return true;
}

void VLSSymbolControlAction::actionCall() {
    switch (m_operation) {
    case kOperationById:
        if (getIndex() == kResetId)
            resetTarget();
        else if (getIndex() == kStartId)
            triggerPrologues();
        break;
    case kOperationPause:
        pauseAllActions();
        break;
    case kOperationResume:
        resumeAllActions();
        break;
    case kOperationInterrupt:
        interruptAllActions();
        break;
    case kOperationStart:
        triggerPrologues();
        break;
    case kOperationReset:
        resetTarget();
        break;
    default:
        break;
    }
}

void VLSSymbolControlAction::resetTarget() {
    VLSSymbol* symbol = getParentSymbol();
    if (!symbol)
        return;
    // The groups are interrupted before initNode, so that none of them plays on over the values it
    // puts back. The sending group is spared because this call may be running as a part of it.
    symbol->interruptAllActions(getSendingLinkerGroup());
    symbol->initNode();
}

void VLSSymbolControlAction::triggerPrologues() {
    if (VLSSymbol* symbol = getParentSymbol())
        symbol->triggerPrologueActionGroups(0.0f);
}

void VLSSymbolControlAction::interruptAllActions() {
    // Null names no group to spare, so unlike resetTarget this also interrupts the group whose
    // linker sent the call.
    if (VLSSymbol* symbol = getParentSymbol())
        symbol->interruptAllActions(nullptr);
}

void VLSSymbolControlAction::pauseAllActions() {
    if (VLSSymbol* symbol = getParentSymbol())
        symbol->pauseAllActions();
}

void VLSSymbolControlAction::resumeAllActions() {
    if (VLSSymbol* symbol = getParentSymbol())
        symbol->resumeAllActions();
}

VLSActionGroup* VLSSymbolControlAction::getSendingLinkerGroup() const {
    VLSLinkerAction* linker = getSendingLinker();
    return linker ? linker->getActionGroup() : nullptr;
}

} // namespace vorlen
