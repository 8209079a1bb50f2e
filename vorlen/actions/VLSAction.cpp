#include "vorlen/actions/VLSAction.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveActions.h"
#include "engine/scene/Node.h"
#include "engine/system/Log.h"
#include "vorlen/actions/VLSActionGroup.h"
#include "vorlen/actions/VLSCCSequence.h"
#include "vorlen/actions/VLSInstantCallAction.h"
#include "vorlen/actions/VLSPausableAction.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/graphics/VLSGraphic.h"
#include "vorlen/graphics/VLSResourceGraph.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/player/VLSPlatform.h"
#include "vorlen/resources/VLSResourceManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vorlen {

VLSAction::VLSAction(VLSCodeDictionary* properties) : VLSNotificationObserver(nullptr) {
    if (properties)
        VLSAction::initWithProperties(properties);
}

VLSAction::~VLSAction() {
    // The manager does not retain its observers: leave every list this action joined, so a
    // later post cannot reach a destroyed action.
    if (m_observations) {
        if (VLSResourceManager* manager = getResourceManager()) {
            for (const std::string& message : *m_observations) {
                if (m_observesAcrossPages)
                    manager->removeNotificationObserver(this, message);
                else
                    manager->removeInternalNotificationObserver(this, message);
            }
        }
    }
    releaseCCAction();
}

VLS_DEFINE_CLASS_NAME(VLSAction)

// Decision: actions that trigger, interrupt or answer each other in a cycle (a linker targeting
// itself, a notification answering its own message, a group hit test listing itself) would
// recurse until the stack overflows; the run is cut at a fixed depth instead.
void VLSAction::Nesting::trip(VLSAction* action, const char* what) {
    s_tripped = true;
    VLSSymbol* symbol = action->getParentSymbol();
    const std::uint32_t index = action->getIndex();
    engine::log("%s: resource %ld (%s): %s nested more than %u actions deep (actions that call "
                "each other in a cycle); the calls are dropped",
                symbol ? VLSResourceGraph::fileOf(symbol).c_str() : "project",
                index == kNoIndex ? 0L : static_cast<long>(index) + 1,
                action->getClassName().c_str(), what, kVLSActionNestingMax);
}

void VLSAction::clearCachedData() {
    // A running engine action stays: dropping it would end the run without its stop.
    if (m_ccAction && !m_running)
        releaseCCAction();
}

void VLSAction::preloadData() {
    getCCAction();
}

bool VLSAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSNotificationObserver::initWithProperties(properties);
    if (!properties)
        return true;
    // A value of another type than expected is ignored, as an absent code is.
    if (auto* n = properties->numberFor(kPropertyTargetGraphicId))
        setTargetGraphicId(VLSNumber::indexWithNumber(n));
    if (auto* n = properties->numberFor(kPropertyActionGroupId))
        setActionGroupId(VLSNumber::indexWithNumber(n));
    if (auto* n = properties->numberFor(kPropertyEnabled))
        m_enabled = n->getBoolean();
    if (auto* n = properties->numberFor(kPropertyStartTime))
        m_startTime = n->getFloat();
    if (auto* n = properties->numberFor(kPropertyDuration))
        m_duration = n->getFloat();
    // Decision: times beyond the budget (or not numbers) would keep timelines from ever ending
    // and overflow the sums built from them; they are cut to the budget with a log line.
    for (auto [time, code] :
         {std::pair{&m_startTime, kPropertyStartTime}, std::pair{&m_duration, kPropertyDuration}}) {
        if (std::fabs(*time) <= kVLSActionDurationMax)
            continue;
        const float cut = *time > 0.0f ? kVLSActionDurationMax : 0.0f;
        VLSSymbol* symbol = getParentSymbol();
        engine::log("%s: resource %ld (%s): %g s (code %u) is beyond %g s; it is %g s",
                    symbol ? VLSResourceGraph::fileOf(symbol).c_str() : "project",
                    getIndex() == kNoIndex ? 0L : static_cast<long>(getIndex()) + 1,
                    getClassName().c_str(), static_cast<double>(*time), code,
                    static_cast<double>(kVLSActionDurationMax), static_cast<double>(cut));
        *time = cut;
    }
    if (auto* messages = properties->arrayFor(kPropertyObservedMessages)) {
        // Kept across pages for project-level actions and actions of shared symbols; dropped by
        // the manager at the next page change otherwise.
        VLSSymbol* symbol = getParentSymbol();
        m_observesAcrossPages = isGlobal() || (symbol && symbol->isShared());
        VLSResourceManager* manager = getResourceManager();
        std::vector<std::string>* observed = getObservations(true);
        for (std::size_t i = 0; i < messages->count(); ++i) {
            auto* text = dynamic_cast<VLSString*>(messages->getObjectAtIndex(i));
            if (!text)
                continue;
            const std::string& message = text->getString();
            // Decision: a message listed twice registers once, so one post reaches the action
            // once.
            if (std::find(observed->begin(), observed->end(), message) != observed->end())
                continue;
            observed->push_back(message);
            if (!manager)
                continue;
            if (m_observesAcrossPages)
                manager->addNotificationObserver(this, message);
            else
                manager->addInternalNotificationObserver(this, message);
        }
    }
    return true;
}

void VLSAction::notify(const char* message) {
    if (!message || !m_observations ||
        std::find(m_observations->begin(), m_observations->end(), message) == m_observations->end())
        return;
    const Nesting nesting(this, "a message");
    if (!nesting.ok())
        return;
    // An instant call only makes its call: neither its enabled flag nor its running state
    // matters, and it does not start or stop.
    if (auto* call = dynamic_cast<VLSInstantCallAction*>(this)) {
        call->actionCall();
        return;
    }
    if (m_running)
        interrupt();
    trigger();
}

unsigned VLSAction::getActionType() const {
    return kActionTypePlain;
}

float VLSAction::getEndTime() const {
    return m_startTime + m_duration;
}

engine::FiniteTimeAction* VLSAction::resetCCAction() {
    if (m_running)
        interrupt();
    releaseCCAction();
    return getCCAction();
}

VLSResourceContainer* VLSAction::getActionContainer() const {
    if (VLSSymbol* symbol = getParentSymbol())
        return containerForSymbol(symbol);
    if (isGlobal())
        return getResourceManager();
    return nullptr;
}

VLSGraphic* VLSAction::getTargetGraphic() {
    if (m_targetGraphicId == kNoIndex)
        return getParentSymbol();
    if (!m_targetCache) {
        if (VLSResourceContainer* container = getActionContainer())
            m_targetCache = dynamic_cast<VLSGraphic*>(container->getResource(m_targetGraphicId));
    }
    return m_targetCache;
}

VLSActionGroup* VLSAction::getActionGroup() {
    if (m_actionGroupId == kNoIndex)
        return nullptr;
    if (!m_groupCache) {
        if (VLSResourceContainer* container = getActionContainer())
            m_groupCache = dynamic_cast<VLSActionGroup*>(container->getResource(m_actionGroupId));
    }
    return m_groupCache;
}

void VLSAction::startFunc() {
    // Decision: marked running after the target has taken the action, not before: an action
    // triggered again while it runs is first interrupted in its own slot, which marks it
    // stopped, so marking it first would leave a running action marked stopped.
    if (VLSGraphic* target = getTargetGraphic())
        target->runAction(this);
    m_running = true;
}

void VLSAction::stopFunc() {
    if (VLSGraphic* target = getTargetGraphic())
        target->stopAction(this);
    m_running = false;
    m_sendingLinker = nullptr;
    if (VLSActionGroup* group = getActionGroup())
        group->decreaseRunningActionCount();
}

void VLSAction::trigger() {
    const Nesting nesting(this, "a trigger");
    if (m_enabled && nesting.ok())
        _trigger();
}

void VLSAction::interrupt() {
    const Nesting nesting(this, "an interrupt");
    if (nesting.ok())
        _interrupt();
}

void VLSAction::_trigger() {
    startFunc();
}

void VLSAction::_interrupt() {
    stopFunc();
}

void VLSAction::pause() {
    VLSPausableAction::pauseAction(getCCAction());
}

void VLSAction::resume() {
    VLSPausableAction::resumeAction(getCCAction());
}

engine::FiniteTimeAction* VLSAction::makeCCAction() {
    const float contentScale = VLSPlatform::sharedPlatform()->getContentScaleFactor();
    const float scale = contentScale > 0.0f ? 1.0f / contentScale : 1.0f;
    engine::FiniteTimeAction* mid = makeMidCCAction(false, scale);
    engine::FiniteTimeAction* post = makePostCCAction();
    m_midCCAction = mid;
    if (mid && post)
        return VLSCCSequence::createWithTwoActions(mid, post);
    if (mid)
        return mid;
    if (post)
        return post;
    return engine::MoveBy::create(kVLSActionMinimalDuration, engine::Vec2(0.0f, 0.0f));
}

engine::FiniteTimeAction* VLSAction::makePreCCAction() {
    return engine::CallFunc::create(this, &VLSAction::startFunc);
}

engine::FiniteTimeAction* VLSAction::makeMidCCAction(bool /*universal*/, float /*scale*/) {
    return nullptr;
}

engine::FiniteTimeAction* VLSAction::makePostCCAction() {
    return engine::CallFunc::create(this, &VLSAction::stopFunc);
}

engine::FiniteTimeAction* VLSAction::getCCAction() {
    if (!m_ccAction)
        m_ccAction.reset(makeCCAction());
    return m_ccAction.get();
}

std::vector<std::string>* VLSAction::getObservations(bool create) {
    if (!m_observations && create)
        m_observations = std::make_unique<std::vector<std::string>>();
    return m_observations.get();
}

void VLSAction::releaseCCAction() {
    if (!m_ccAction)
        return;
    // Released on return, after it has left its node.
    const engine::Ref<engine::FiniteTimeAction> action = std::move(m_ccAction);
    m_midCCAction = nullptr;
    // Its calls point at this action: it must not be stepped once the reference is gone.
    if (action->isScheduledOnRunner()) {
        if (engine::Node* node = action->getTarget())
            node->stopAction(action);
    }
}

} // namespace vorlen
