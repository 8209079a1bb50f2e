/*
 * Decides whether a call may pass and, if so, acts on another action. actionCall runs
 * testRunCondition, which draws a number, asks a group, advances a counter or evaluates an
 * expression; sendLinkMessage then finds the target and applyMessage carries out the message. The
 * target, group and expression node are stored as ids and looked up in the container on first use,
 * with the pointers cached. The setters of these ids clear the matching cache, so ids should be
 * changed through them.
 */
#include "vorlen/actions/VLSLinkerAction.h"

#include "engine/system/Random48.h"
#include "vorlen/actions/VLSExclusiveLinkersGroup.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/resources/VLSResourceContainer.h"
#include "vorlen/scripts/VLSExpression.h"

#include <cmath>

namespace vorlen {

namespace {} // namespace

VLSLinkerAction::VLSLinkerAction(VLSCodeDictionary* properties) : VLSInstantCallAction(nullptr) {
    if (properties)
        VLSLinkerAction::initWithProperties(properties);
}

VLSLinkerAction::~VLSLinkerAction() = default;

VLS_DEFINE_CLASS_NAME(VLSLinkerAction)

bool VLSLinkerAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSInstantCallAction::initWithProperties(properties);
    if (!properties)
        return true;
    // Going through the setter drops a target cached under an earlier id.
    if (VLSNumber* n = properties->numberFor(kPropertyTargetActionId))
        setTargetActionId(VLSNumber::indexWithNumber(n));
    if (VLSNumber* n = properties->numberFor(kPropertyMessage))
        m_message = n->getInteger();
    if (VLSNumber* n = properties->numberFor(kPropertyCondition))
        m_condition = n->getInteger();
    // The condition has to be read before this point, since it selects which of the remaining
    // codes are looked at.
    switch (m_condition) {
    case kConditionProbability:
        if (VLSNumber* n = properties->numberFor(kPropertyProbability))
            m_probability = n->getFloat();
        // Set even when the code is absent, so a repeated init replaces the earlier group id and
        // clears its cached group. The expression node id below is treated the same way.
        setExclusiveGroupId(
            VLSNumber::indexWithNumber(properties->numberFor(kPropertyExclusiveGroupId)));
        break;
    case kConditionCounterMultiple:
    case kConditionCounterNotMultiple:
        if (VLSNumber* n = properties->numberFor(kPropertyModulus))
            m_modulus = n->getInteger();
        if (VLSNumber* n = properties->numberFor(kPropertyFirstCounter))
            m_counter = n->getInteger();
        break;
    case kConditionExpression:
        setExpressionNodeId(
            VLSNumber::indexWithNumber(properties->numberFor(kPropertyExpressionNodeId)));
        break;
    default:
        break;
    }
    if (VLSNumber* n = properties->numberFor(kPropertyNotWhileRunning))
        m_notWhileRunning = n->getBoolean();
    return true;
}

unsigned VLSLinkerAction::getActionType() const {
    return kActionTypeLinker;
}

// The test has side effects: under conditions 2 and 3 each call uses up one count, even when no
// message is sent.
void VLSLinkerAction::actionCall() {
    if (testRunCondition())
        sendLinkMessage(getParentSymbol());
}

VLSResource* VLSLinkerAction::containerResource(std::uint32_t id) const {
    if (id == kNoIndex)
        return nullptr;
    VLSResourceContainer* container = getActionContainer();
    return container ? container->getResource(id) : nullptr;
}

VLSAction* VLSLinkerAction::getTargetAction() {
    // A resource of another type casts to null, which counts as not found and leads to a new
    // look-up on the next call. The cached pointer is not owned.
    if (!m_targetCache)
        m_targetCache = dynamic_cast<VLSAction*>(containerResource(m_targetActionId));
    return m_targetCache;
}

VLSResource* VLSLinkerAction::getExprNode() {
    if (!m_expressionNodeCache)
        m_expressionNodeCache = containerResource(m_expressionNodeId);
    return m_expressionNodeCache;
}

VLSExclusiveLinkersGroup* VLSLinkerAction::getExclusiveGroup() {
    if (!m_exclusiveGroupCache)
        m_exclusiveGroupCache =
            dynamic_cast<VLSExclusiveLinkersGroup*>(containerResource(m_exclusiveGroupId));
    return m_exclusiveGroupCache;
}

bool VLSLinkerAction::testRunCondition() {
    switch (m_condition) {
    case kConditionProbability: {
        // When a group is found it alone decides, and this linker's own probability is not drawn
        // against here.
        if (VLSExclusiveLinkersGroup* group = getExclusiveGroup())
            return group->testToRunLinker(this);
        // lrand48 is never negative, so the draw lies in 0..99. Probability 0 never passes and 1
        // always does; 0.004 rounds to 0 percent and never passes either.
        const long r = engine::Random48::shared().lrand48() % kVLSLinkerPercentRange;
        // Decision: the draw is compared with the probability as a whole percentage, rounded to
        // the nearest, so that 0.3 runs on 0..29 exactly; in float, 0.3 x 100 is slightly above
        // 30 and would let 30 run too.
        return r < std::lround(m_probability * static_cast<float>(kVLSLinkerPercentRange));
    }
    case kConditionCounterMultiple:
    case kConditionCounterNotMultiple: {
        // The test uses the value from before the increment, so the first test sees the first
        // counter value itself.
        const std::int32_t counter = m_counter;
        // Counted in unsigned arithmetic so that a counter that reaches the largest value wraps
        // instead of overflowing.
        m_counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + 1u);
        // Decision: a modulus of 0 has no remainder to test; such a linker never runs (it still
        // counts), instead of dividing by zero.
        if (m_modulus == 0)
            return false;
        // The remainder of the largest negative counter by -1 overflows; it is 0.
        const std::int32_t rest = m_modulus == -1 ? 0 : counter % m_modulus;
        // From counter 0 with modulus 3, the tests see 0, 1, 2, 3: condition 2 passes on the first
        // and fourth, condition 3 on the second and third.
        return m_condition == kConditionCounterMultiple ? rest == 0 : rest != 0;
    }
    case kConditionExpression: {
        VLSResource* node = getExprNode();
        if (!node)
            return false;
        // The push and the pop must stay paired, so the outcome is held in locals and returned
        // only after the pop. The missing-node return comes before the push for the same reason.
        VLSSymbol* symbol = getParentSymbol();
        if (symbol)
            symbol->pushSymbolInstance();
        bool result = false;
        const bool evaluated = evaluateCondition(node, result);
        if (symbol)
            symbol->popSymbolInstance();
        return evaluated && result;
    }
    default:
        return true;
    }
}

bool VLSLinkerAction::evaluateCondition(VLSResource* node, bool& result) {
    // The container symbol's instance is already on the stack.
    return VLSExpression::evaluateTruth(node, nullptr, result);
}

void VLSLinkerAction::sendLinkMessage(VLSSymbol* symbol) {
    VLSAction* target = getTargetAction();
    // Set before the message is applied, so the target can already tell which linker is acting on
    // it while it handles the message.
    if (target)
        target->setSendingLinker(this);
    applyMessage(target, symbol);
}

void VLSLinkerAction::applyMessage(VLSAction* target, VLSSymbol* symbol) {
    // Handled ahead of the target check because it works on the symbol and must run for a linker
    // that has no target.
    if (m_message == kMessageInterruptAll) {
        if (symbol)
            symbol->interruptAllActions(nullptr);
        return;
    }
    if (!target)
        return;
    switch (m_message) {
    case kMessageTrigger:
        // Without the not-while-running flag, a target that is already running is triggered again.
        if (target->isEnabled() && !(m_notWhileRunning && target->isRunning()))
            target->trigger();
        break;
    case kMessageInterrupt:
        target->interrupt();
        break;
    case kMessageEnable:
        target->setEnabled(true);
        break;
    case kMessageDisable:
        target->setEnabled(false);
        break;
    case kMessagePause:
        target->pause();
        break;
    case kMessageResume:
        target->resume();
        break;
    // kMessageNone ends up here along with unknown values.
    default:
        break;
    }
}

} // namespace vorlen
