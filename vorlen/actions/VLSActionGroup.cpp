#include "vorlen/actions/VLSActionGroup.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/Spawn.h"
#include "engine/scene/Node.h"
#include "vorlen/actions/VLSCCDelayTime.h"
#include "vorlen/actions/VLSCCMoveBy.h"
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
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/resources/VLSResourceArray.h"

#include <cmath>
#include <unordered_set>
#include <vector>

namespace vorlen {

const char* const kVLSAutoTriggerActionGroupTag = "AutoTriggerActionGroup";
const char* const kVLSDefaultActionGroupTag = "ActionGroup1";

namespace {

// One bucket of the timeline: members that start at the same time.
struct Bucket {
    float time;
    std::vector<VLSActionGroup::ActionPair> pairs;
};

} // namespace

VLSActionGroup::VLSActionGroup(VLSCodeDictionary* properties) : VLSAction(nullptr) {
    if (properties)
        VLSActionGroup::initWithProperties(properties);
}

VLSActionGroup::~VLSActionGroup() {
    releaseRestartAction(true);
}

VLS_DEFINE_CLASS_NAME(VLSActionGroup)

bool VLSActionGroup::initWithProperties(VLSCodeDictionary* properties) {
    VLSAction::initWithProperties(properties);
    if (!properties)
        return true;
    if (auto* n = properties->numberFor(kPropertyGroupFlag))
        m_groupFlag = n->getBoolean();
    if (auto* n = properties->numberFor(kPropertyLoops))
        m_loops = n->getBoolean();
    if (auto* ids = properties->stringFor(kPropertyMemberIds))
        ids->getResourceArray(getMembers());
    // Decision: trigger times come as a comma-separated string of decimals (the form of every
    // list inside a string) or as an array of numbers; both are read.
    VLSObject* times = properties->getObjectForKey(kPropertyTriggerTimes);
    if (auto* text = dynamic_cast<VLSString*>(times)) {
        m_triggerTimes.clear();
        text->getFloats(m_triggerTimes);
    } else if (auto* list = dynamic_cast<VLSArray*>(times)) {
        m_triggerTimes.clear();
        for (std::size_t i = 0; i < list->count(); ++i) {
            if (auto* n = dynamic_cast<VLSNumber*>(list->getObjectAtIndex(i)))
                m_triggerTimes.push_back(n->getFloat());
        }
    }
    return true;
}

unsigned VLSActionGroup::getActionType() const {
    return kActionTypeGeneral;
}

const std::vector<VLSAction*>& VLSActionGroup::reloadMembers() {
    VLSResourceArray* members = getMembers();
    // Items not found yet are asked for again on every call, as the array itself does.
    if (m_loadedMembersRevision == members->getRevision() && members->isFullyResolved())
        return m_loadedMembers;
    m_loadedMembers.clear();
    for (unsigned i = 0; i < members->count(); ++i) {
        if (auto* member = dynamic_cast<VLSAction*>(members->getResourceAtIndex(i)))
            m_loadedMembers.push_back(member);
    }
    m_loadedMembersRevision = members->getRevision();
    return m_loadedMembers;
}

VLSResourceArray* VLSActionGroup::getMembers() {
    if (!m_members)
        m_members = std::make_unique<VLSResourceArray>(getActionContainer(), this, 0);
    return m_members.get();
}

void VLSActionGroup::startFunc() {
    if (m_starting) {
        m_starting = false;
        return;
    }
    m_starting = true;
    // Decision: the timeline is kept between runs but follows the member list. The running count
    // always counts the members listed now; a timeline built for another list (a member added,
    // removed or first found since) starts members the count does not know, or never starts
    // ones it waits for, and the group then finishes early or never. A changed list rebuilds the
    // timeline here, where the group's engine action is not running.
    if (m_ccAction && m_members && m_timelineRevision != m_members->getRevision())
        releaseCCAction();
    // Decision: the timeline is built before the count is reset, not after: the count includes
    // the tail, which only the build knows, so on the first run a group with a tail would
    // finish when its members stop, before its duration, and the tail would then count below
    // zero. The start calls are made by the build too.
    getCCAction();
    resetRunningActionCount();
    VLSAction::startFunc();
    if (VLSSymbol* symbol = getParentSymbol())
        symbol->notifyStart(this);
    if (m_startCalls) {
        // A copy: a call may rebuild the timeline (and so the list) of this group.
        const std::vector<VLSInstantCallAction*> calls = *m_startCalls;
        for (VLSInstantCallAction* call : calls)
            triggerMemberDirectly(call);
    }
    m_nextDelayedCall = 0;
    m_starting = false;
}

void VLSActionGroup::stopFunc() {
    VLSAction::stopFunc();
    if (VLSSymbol* symbol = getParentSymbol())
        symbol->notifyStop(this);
}

void VLSActionGroup::trigger() {
    const Nesting nesting(this, "a trigger");
    if (!nesting.ok())
        return;
    if (VLSSymbol* symbol = getParentSymbol())
        symbol->triggerAction(this);
    else
        _trigger();
}

void VLSActionGroup::_trigger() {
    m_interrupting = false;
    if (VLSGraphic* target = getTargetGraphic())
        target->stopAction(this);
    startFunc();
}

void VLSActionGroup::_interrupt() {
    m_triggerTimeIndex = 0;
    m_interrupting = true;
    getMembers()->preloadAll();
    const std::vector<VLSAction*>& members = loadedMembers();
    for (std::size_t i = 0; i < members.size(); ++i) {
        VLSAction* member = members[i];
        if (member->isRunning())
            member->interrupt();
    }
    releaseRestartAction(true);
    VLSAction::_interrupt();
}

void VLSActionGroup::pause() {
    pauseOrResumeOnce(true);
}

void VLSActionGroup::resume() {
    pauseOrResumeOnce(false);
}

// Decision: one action may be a member of several groups, so the members below a group form a
// graph, not a tree; a walk that went through a member each time it is listed takes time
// exponential in the depth (two groups per level, each listing both of the next level), and
// one over a table whose member cycles were not dropped would never end. Every action below
// this group is paused or resumed once, iteratively.
void VLSActionGroup::pauseOrResumeOnce(bool pause) {
    auto apply = [pause](engine::Action* action) {
        if (pause)
            VLSPausableAction::pauseAction(action);
        else
            VLSPausableAction::resumeAction(action);
    };
    std::vector<VLSActionGroup*> pending{this};
    std::unordered_set<VLSAction*> seen{this};
    while (!pending.empty()) {
        VLSActionGroup* group = pending.back();
        pending.pop_back();
        apply(group->getCCAction());
        apply(group->m_restartAction);
        VLSResourceArray* members = group->getMembers();
        for (unsigned i = 0; i < members->count(); ++i) {
            auto* member = dynamic_cast<VLSAction*>(members->getResourceAtIndex(i));
            if (!member || !seen.insert(member).second)
                continue;
            if (VLSActionGroup* inner = member->asActionGroup())
                pending.push_back(inner);
            else if (pause)
                member->pause();
            else
                member->resume();
        }
    }
}

engine::FiniteTimeAction* VLSActionGroup::makeMidCCAction(bool /*universal*/, float /*scale*/) {
    VLSResourceArray* members = getMembers();
    m_startCalls.reset();
    m_delayedCalls = std::make_unique<std::vector<VLSInstantCallAction*>>();
    m_hasTail = false;
    if (members->count() == 0) {
        m_timelineRevision = members->getRevision();
        return nullptr;
    }

    // Buckets of equal start time, in member order (members come in ascending start time).
    std::vector<Bucket> buckets;
    float bucketTime = -1.0f;
    for (unsigned i = 0; i < members->count(); ++i) {
        ActionPair pair = getActionPair(i);
        if (!pair.first)
            continue;
        // Decision: an instant call without an engine trigger (start time 0 or less) is always
        // called directly at the group's start. Only calling those of a first bucket at exactly
        // 0 would leave one at a negative time, or one listed after a later member, never
        // called, and its group never finished.
        if (!pair.second) {
            if (auto* call = dynamic_cast<VLSInstantCallAction*>(pair.first)) {
                if (!m_startCalls)
                    m_startCalls = std::make_unique<std::vector<VLSInstantCallAction*>>();
                m_startCalls->push_back(call);
            }
            continue;
        }
        const float start = pair.first->getStartTime();
        if (buckets.empty() || std::fabs(start - bucketTime) >= kVLSActionTimeTolerance) {
            bucketTime = start;
            buckets.push_back(Bucket{start, {}});
        }
        buckets.back().pairs.push_back(pair);
    }

    // Each bucket fires after the gap to the one before it; the first after its own time.
    engine::FiniteTimeAction* timeline = nullptr;
    float previousTime = 0.0f;
    for (const Bucket& bucket : buckets) {
        engine::FiniteTimeAction* delay = VLSCCDelayTime::create(bucket.time - previousTime);
        engine::FiniteTimeAction* spawn = spawnWithActions(bucket.pairs);
        timeline = timeline ? VLSCCSequence::create(timeline, delay, spawn, nullptr)
                            : VLSCCSequence::create(delay, spawn, nullptr);
        previousTime = bucket.time;
    }
    const float timelineDuration = timeline ? timeline->getDuration() : 0.0f;
    if (m_duration > timelineDuration + kVLSActionGroupTailTolerance) {
        m_hasTail = true;
        engine::FiniteTimeAction* tail = VLSCCDelayTime::create(m_duration - previousTime);
        engine::FiniteTimeAction* count =
            engine::CallFunc::create(this, &VLSActionGroup::decreaseRunningActionCount);
        timeline = timeline ? VLSCCSequence::create(timeline, tail, count, nullptr)
                            : VLSCCSequence::create(tail, count, nullptr);
    }
    // Building resolved the members: the list as it is now is the one the timeline follows.
    m_timelineRevision = members->getRevision();
    // Only start calls: an empty wait stands for the timeline, so the group's engine action
    // still has its mid part.
    if (!timeline)
        timeline = VLSCCDelayTime::create(0.0f);
    return timeline;
}

engine::FiniteTimeAction* VLSActionGroup::makePostCCAction() {
    return VLSCCMoveBy::create(kVLSActionMinimalDuration, engine::Vec2(0.0f, 0.0f));
}

void VLSActionGroup::triggerNextLinker() {
    if (!m_delayedCalls || m_nextDelayedCall < 0 ||
        static_cast<std::size_t>(m_nextDelayedCall) >= m_delayedCalls->size())
        return;
    VLSInstantCallAction* call = (*m_delayedCalls)[static_cast<std::size_t>(m_nextDelayedCall)];
    ++m_nextDelayedCall;
    triggerMemberDirectly(call);
}

void VLSActionGroup::notifyTrigger(engine::Node* /*node*/, VLSAction* action) {
    if (VLSSymbol* symbol = getParentSymbol())
        symbol->triggerAction(action);
}

void VLSActionGroup::resetRunningActionCount() {
    // Decision: only members that load are counted. A member index that points nowhere has no
    // trigger and never stops; counting it would keep the group running for ever.
    const auto count = static_cast<std::int32_t>(loadedMembers().size());
    m_runningActionCount = count + (m_hasTail ? 1 : 0);
}

void VLSActionGroup::decreaseRunningActionCount() {
    --m_runningActionCount;
    // The restart that started this run has fired; one still waiting is kept so that an
    // interrupt or a pause still reaches it.
    if (m_restartAction && !m_restartAction->isScheduledOnRunner())
        releaseRestartAction(false);
    if (m_interrupting || m_runningActionCount > 0)
        return;
    resetRunningActionCount();
    ++m_triggerTimeIndex;
    const std::size_t index = static_cast<std::size_t>(m_triggerTimeIndex);
    if (m_triggerTimes.size() > index) {
        const float gap = (m_triggerTimes[index] - m_triggerTimes[index - 1]) - m_duration;
        // Whole seconds, truncated toward zero.
        createRestartAction(static_cast<int>(gap));
    } else if (m_loops) {
        trigger();
        m_triggerTimeIndex = 0;
    } else {
        m_triggerTimeIndex = 0;
        stopFunc();
    }
}

void VLSActionGroup::createRestartAction(int seconds) {
    releaseRestartAction(true);
    stopFunc();
    engine::FiniteTimeAction* restart =
        VLSCCSequence::create(VLSCCDelayTime::create(static_cast<float>(seconds)),
                              engine::CallFunc::create(this, &VLSActionGroup::trigger), nullptr);
    if (!restart)
        return;
    m_restartAction.reset(restart);
    if (VLSGraphic* target = getTargetGraphic()) {
        if (engine::Node* node = target->getNode())
            node->runAction(restart);
    }
}

VLSActionGroup::ActionPair VLSActionGroup::getActionPair(unsigned index) {
    auto* member = dynamic_cast<VLSAction*>(getMembers()->getResourceAtIndex(index));
    if (!member)
        return {nullptr, nullptr};
    if (auto* call = dynamic_cast<VLSInstantCallAction*>(member)) {
        if (call->getStartTime() <= 0.0f)
            return {member, nullptr};
        if (!m_delayedCalls)
            m_delayedCalls = std::make_unique<std::vector<VLSInstantCallAction*>>();
        m_delayedCalls->push_back(call);
        return {member, engine::CallFunc::create(this, &VLSActionGroup::triggerNextLinker)};
    }
    return {member, engine::CallFunc::create(this, &VLSActionGroup::notifyTrigger, member)};
}

engine::FiniteTimeAction* VLSActionGroup::spawnWithActions(const std::vector<ActionPair>& pairs) {
    std::vector<engine::FiniteTimeAction*> triggers;
    triggers.reserve(pairs.size());
    for (const ActionPair& pair : pairs) {
        if (pair.second)
            triggers.push_back(pair.second);
    }
    if (triggers.empty())
        return nullptr;
    if (triggers.size() == 1)
        return triggers.front();
    return engine::Spawn::create(triggers);
}

void VLSActionGroup::getActionsForTargetGraphic(std::vector<VLSAction*>* out,
                                                VLSGraphicGroup* group) {
    if (!out || !group)
        return;
    VLSResourceArray* members = getMembers();
    for (unsigned i = 0; i < members->count(); ++i) {
        auto* member = dynamic_cast<VLSAction*>(members->getResourceAtIndex(i));
        if (member && member->getTargetGraphic() == group)
            out->push_back(member);
    }
}

void VLSActionGroup::releaseRestartAction(bool stopOnNode) {
    if (!m_restartAction)
        return;
    // Released on return, after it has left its node.
    const engine::Ref<engine::FiniteTimeAction> restart = std::move(m_restartAction);
    if (stopOnNode && restart->isScheduledOnRunner()) {
        if (engine::Node* node = restart->getTarget())
            node->stopAction(restart);
    }
}

void VLSActionGroup::triggerMemberDirectly(VLSAction* member) {
    if (!member)
        return;
    if (!member->isEnabled()) {
        decreaseRunningActionCount();
        return;
    }
    member->trigger();
}

} // namespace vorlen
