#include "vorlen/actions/VLSInstantCallAction.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/graphics/VLSSymbol.h"

namespace vorlen {

VLSInstantCallAction::VLSInstantCallAction(VLSCodeDictionary* properties) : VLSAction(nullptr) {
    if (properties)
        VLSInstantCallAction::initWithProperties(properties);
}

VLSInstantCallAction::~VLSInstantCallAction() {
    // A symbol that is being destroyed is releasing its table, this action included, and drops
    // its frequent calls itself.
    if (m_frequentSymbol && !m_frequentSymbol->isDestroying())
        m_frequentSymbol->removeFrequentCallAction(this);
}

bool VLSInstantCallAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSAction::initWithProperties(properties);
    if (!properties)
        return true;
    if (auto* n = properties->numberFor(kPropertyCallDelay))
        m_callDelay = n->getFloat();
    if (auto* n = properties->numberFor(kPropertyFrequent)) {
        m_frequent = n->getBoolean();
        VLSSymbol* symbol = getParentSymbol();
        if (m_frequent && symbol && !m_frequentSymbol) {
            symbol->addFrequentCallAction(this);
            m_frequentSymbol = symbol;
        }
    }
    return true;
}

void VLSInstantCallAction::startFunc() {
    if (m_callDelay < kVLSInstantCallMinimalDelay) {
        actionCall();
        stopFunc();
        return;
    }
    VLSAction::startFunc();
}

engine::FiniteTimeAction* VLSInstantCallAction::makeCCAction() {
    // Decision: a plain engine sequence, so pausing the action or its group does not hold the
    // wait before the call (the wait of an instant call is not pausable).
    engine::FiniteTimeAction* mid = makeMidCCAction(false, 1.0f);
    engine::FiniteTimeAction* post = makePostCCAction();
    m_midCCAction = mid;
    if (mid && post)
        return engine::Sequence::createWithTwoActions(mid, post);
    return mid ? mid : post;
}

engine::FiniteTimeAction* VLSInstantCallAction::makeMidCCAction(bool /*universal*/,
                                                                float /*scale*/) {
    return engine::Sequence::createWithTwoActions(
        engine::DelayTime::create(m_callDelay),
        engine::CallFunc::create(this, &VLSInstantCallAction::actionCall));
}

void VLSInstantCallAction::actionCall() {}

} // namespace vorlen
