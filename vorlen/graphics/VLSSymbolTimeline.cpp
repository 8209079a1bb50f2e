/*
 * Runs the actions of one symbol, from the start of its prologue to the notices that an action has
 * started or stopped. A prologue starts at once or through a delayed sequence, and each of its
 * entries goes by way of the symbol to triggerAction, which settles what is already running before
 * it fires the action. notifyStart and notifyStop keep the list of running groups, which pausing,
 * resuming and interrupting work from, and tell the observers registered under the action's name.
 * Groups, observers and frequent calls are held as plain pointers, so whoever registers one must
 * take it out before it dies.
 */
#include "vorlen/graphics/VLSSymbolTimeline.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/FiniteTimeAction.h"
#include "engine/actions/Repeat.h"
#include "engine/scene/Action.h"
#include "engine/scene/Node.h"
#include "vorlen/actions/VLSAction.h"
#include "vorlen/actions/VLSActionGroup.h"
#include "vorlen/actions/VLSActionObserver.h"
#include "vorlen/actions/VLSCCDelayTime.h"
#include "vorlen/actions/VLSCCSequence.h"
#include "vorlen/actions/VLSCCTickingAction.h"
#include "vorlen/actions/VLSInstantCallAction.h"
#include "vorlen/actions/VLSPausableAction.h"
#include "vorlen/graphics/VLSCCSymbolLayer.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/resources/VLSResourceArray.h"

#include <algorithm>

namespace vorlen {

VLSSymbolTimeline::VLSSymbolTimeline(VLSSymbol& symbol)
    : m_symbol(symbol), m_prologue(std::make_unique<VLSResourceArray>(&symbol, &symbol, 0)) {}

// Defined here because deleting m_prologue needs the complete VLSResourceArray, which the header
// only declares. It stops nothing on a layer; that is the work of stop().
VLSSymbolTimeline::~VLSSymbolTimeline() = default;

// The delayed sequence calls back into this object through a captured this, so it has to be
// stopped while the timeline still lives. With a null layer the references are dropped and nothing
// is stopped.
void VLSSymbolTimeline::stop(VLSCCSymbolLayer* layer) {
    if (layer) {
        if (m_ticker)
            layer->stopAction(m_ticker);
        if (m_delayedPrologueAction)
            layer->stopAction(m_delayedPrologueAction);
    }
    m_ticker = nullptr;
    m_delayedPrologueAction = nullptr;
}

// Prologue.

float VLSSymbolTimeline::getPrologueDuration() {
    // A negative value means not computed yet. Entries with end times 1.5 and 4 give 4, and that
    // result stays even if the prologue changes later. Entries that are not actions are skipped.
    if (m_prologueDuration < 0.0f) {
        float duration = 0.0f;
        for (unsigned i = 0; i < m_prologue->count(); ++i) {
            if (auto* group = dynamic_cast<VLSAction*>(m_prologue->getResourceAtIndex(i)))
                duration = std::max(duration, group->getEndTime());
        }
        m_prologueDuration = duration;
    }
    return m_prologueDuration;
}

void VLSSymbolTimeline::dropDelayedPrologueAction() {
    if (!m_delayedPrologueAction)
        return;
    if (VLSCCSymbolLayer* layer = m_symbol.getLayer())
        layer->stopAction(m_delayedPrologueAction);
    m_delayedPrologueAction = nullptr;
}

void VLSSymbolTimeline::assignDelayedPrologueAction(float delay) {
    // An earlier wait is stopped first, otherwise both sequences would fire and the prologue would
    // start twice.
    dropDelayedPrologueAction();
    m_delayedPrologueAction.reset(VLSCCSequence::createWithTwoActions(
        VLSCCDelayTime::create(delay),
        engine::CallFunc::create([this] { delayedPrologueFired(); })));
}

void VLSSymbolTimeline::delayedPrologueFired() {
    if (m_delayedPrologueAction) {
        // By hand: the action is still running this call, so it lives to the end of the frame.
        m_delayedPrologueAction.detach()->autorelease();
    }
    // The member is already empty here, so when this call leads to triggerPrologue, its
    // dropDelayedPrologueAction finds nothing and does not stop the sequence that is still running
    // this callback.
    m_symbol._triggerPrologueActionGroups();
}

void VLSSymbolTimeline::triggerPrologueActionGroups(float delay) {
    if (delay > 0.0f) {
        assignDelayedPrologueAction(delay);
        if (m_delayedPrologueAction) {
            if (engine::Node* root = m_symbol.getRootNode())
                root->runAction(m_delayedPrologueAction);
        }
        return;
    }
    m_symbol._triggerPrologueActionGroups();
}

void VLSSymbolTimeline::triggerPrologue() {
    // Started directly while a delayed start waits: the delayed one must not start the prologue
    // a second time.
    dropDelayedPrologueAction();
    // Prologue entries that are not actions turn into null in the cast, which triggerAction
    // ignores.
    for (unsigned i = 0; i < m_prologue->count(); ++i)
        m_symbol.triggerAction(dynamic_cast<VLSAction*>(m_prologue->getResourceAtIndex(i)));
    // Triggering the prologue again keeps the ticker it already has, so the frequent calls are not
    // driven twice.
    if (m_symbol.shouldRunUpdater() && !m_ticker) {
        engine::Node* node = m_symbol.getNode();
        VLSCCTickingAction* ticking =
            VLSCCTickingAction::actionWithHandler(&m_symbol, VLSSymbol::kTickerDuration);
        engine::Action* ticker =
            ticking ? engine::Repeat::create(ticking, VLSSymbol::kTickerRepeatCount) : nullptr;
        // The member is set only when there is a node to run the ticker on; without one it stays
        // null and a later triggerPrologue tries again.
        if (ticker && node) {
            m_ticker.reset(ticker);
            node->runAction(ticker);
        }
    }
}

// Actions.

void VLSSymbolTimeline::triggerAction(VLSAction* action) {
    if (!action)
        return;
    // A prologue that lists the symbol's own prologue control action starts itself again.
    const VLSAction::Nesting nesting(action, "a trigger");
    if (!nesting.ok())
        return;
    if (!action->isEnabled()) {
        // A disabled member still counts down its group, so the group can finish.
        if (VLSActionGroup* group = action->getActionGroup())
            group->decreaseRunningActionCount();
        return;
    }
    const unsigned kind = action->getActionType();
    if (kind != VLSAction::kActionTypeGeneral) {
        // An action without a target graphic acts on the symbol itself, so the running action of
        // this kind is looked up there.
        VLSGraphic* target = action->getTargetGraphic();
        VLSGraphicGroup* group = (target ? target : &m_symbol)->asGraphicGroup();
        VLSAction* running = group ? group->getRunningActionForType(kind) : nullptr;
        // Two actions that belong to no group also compare equal here. A running action of another
        // group is not jumped to its end.
        if (running && running->isRunning() &&
            running->getActionGroup() == action->getActionGroup()) {
            // The running action of the same group reaches its final state first.
            if (engine::FiniteTimeAction* engineAction = running->getCachedCCAction())
                engineAction->update(1.0f);
        }
    } else if (action->isRunning()) {
        action->interrupt();
    }
    action->_trigger();
}

void VLSSymbolTimeline::interruptRunningGroups(VLSActionGroup* exceptGroup) {
    // Each interrupted group leaves the list through notifyStop; groups that start while the
    // walk goes on are appended and interrupted too. The list does not move during the walk.
    ++m_runningWalks;
    // The size is read again on each pass and the list is indexed, because a group started by an
    // interrupt is appended and may reallocate the vector, which would invalidate iterators.
    for (std::size_t i = 0; i < m_runningActionGroups.size(); ++i) {
        VLSActionGroup* group = m_runningActionGroups[i];
        if (!group || group == exceptGroup)
            continue;
        group->interrupt();
        // A group that did not report its stop is taken out, so the walk ends.
        if (i < m_runningActionGroups.size() && m_runningActionGroups[i] == group)
            removeRunningGroup(group);
    }
    // Walks can nest, hence a counter and not a flag: only the outermost one gets past the check
    // in compactRunningGroups. With A, B, C running and B excepted, slots 0 and 2 become null; the
    // trailing hole is then popped and the one before B stays, as one hole does not outnumber one
    // group.
    --m_runningWalks;
    compactRunningGroups();
}

void VLSSymbolTimeline::pause() {
    VLSPausableAction::pauseAction(m_delayedPrologueAction);
    // Walks a snapshot, so a group that starts or stops while being paused does not disturb the
    // loop.
    for (VLSActionGroup* group : getRunningActionGroups())
        group->pause();
}

void VLSSymbolTimeline::resume() {
    VLSPausableAction::resumeAction(m_delayedPrologueAction);
    for (VLSActionGroup* group : getRunningActionGroups())
        group->resume();
}

std::vector<VLSActionGroup*> VLSSymbolTimeline::getRunningActionGroups() const {
    std::vector<VLSActionGroup*> groups;
    groups.reserve(m_runningCount);
    for (VLSActionGroup* group : m_runningActionGroups) {
        if (group)
            groups.push_back(group);
    }
    return groups;
}

// The group remembers its own slot, which saves a search. The slot counts only if the list really
// holds this group there, so a stale or out-of-range one gives kNotRunning.
std::size_t VLSSymbolTimeline::findRunningGroup(const VLSActionGroup* group) const {
    const std::size_t slot = group->getRunningSlot();
    if (slot < m_runningActionGroups.size() && m_runningActionGroups[slot] == group)
        return slot;
    return VLSActionGroup::kNotRunning;
}

void VLSSymbolTimeline::addRunningGroup(VLSActionGroup* group) {
    if (findRunningGroup(group) != VLSActionGroup::kNotRunning)
        return;
    group->setRunningSlot(m_runningActionGroups.size());
    m_runningActionGroups.push_back(group);
    ++m_runningCount;
}

void VLSSymbolTimeline::removeRunningGroup(VLSActionGroup* group) {
    const std::size_t slot = findRunningGroup(group);
    if (slot == VLSActionGroup::kNotRunning)
        return;
    // Erasing the entry would shift the later groups and make their remembered slots wrong, so it
    // is only nulled.
    m_runningActionGroups[slot] = nullptr;
    group->setRunningSlot(VLSActionGroup::kNotRunning);
    --m_runningCount;
    compactRunningGroups();
}

void VLSSymbolTimeline::compactRunningGroups() {
    if (m_runningWalks > 0)
        return;
    // Holes at the end can go without touching any slot, since no group moves.
    while (!m_runningActionGroups.empty() && !m_runningActionGroups.back())
        m_runningActionGroups.pop_back();
    const std::size_t holes = m_runningActionGroups.size() - m_runningCount;
    // Waiting until holes outnumber groups spreads the cost of moving over many stops. Seven
    // entries with three groups, the last one in use, have four holes and are packed into slots 0
    // to 2; with four groups and three holes nothing moves.
    if (holes <= m_runningCount)
        return;
    std::size_t kept = 0;
    for (VLSActionGroup* group : m_runningActionGroups) {
        if (!group)
            continue;
        group->setRunningSlot(kept);
        // kept never runs ahead of the entry being read, so packing in place overwrites no group
        // still to be visited, and start order is preserved.
        m_runningActionGroups[kept++] = group;
    }
    m_runningActionGroups.resize(kept);
}

void VLSSymbolTimeline::notifyStart(VLSAction* action) {
    if (!action)
        return;
    if (!action->getName().empty()) {
        // A copy: an observer may register or remove observers while it is told.
        if (const auto* observers = getActionObservers(action->getName(), false)) {
            const std::vector<VLSActionObserver*> copy = *observers;
            for (VLSActionObserver* observer : copy)
                observer->actionStarted(action);
        }
    }
    // Observers have been told by now, so one that asks for the running groups in actionStarted
    // does not yet find a group that is just starting.
    if (action->getActionType() == VLSAction::kActionTypeGeneral) {
        if (VLSActionGroup* group = action->asActionGroup())
            addRunningGroup(group);
    }
}

void VLSSymbolTimeline::notifyStop(VLSAction* action) {
    if (!action)
        return;
    // A group leaves the running list, while a plain member counts its owner down, as a disabled
    // member does in triggerAction. A group nested in another does not count its owner down here.
    if (VLSActionGroup* group = action->asActionGroup()) {
        removeRunningGroup(group);
    } else if (VLSActionGroup* owner = action->getActionGroup()) {
        owner->decreaseRunningActionCount();
    }
    // Unlike starts, stops are not told directly: each observer is queued on the layer with the
    // action. Without a layer no finished notice is made.
    VLSCCSymbolLayer* layer = m_symbol.getLayer();
    if (!action->getName().empty() && layer) {
        if (const auto* observers = getActionObservers(action->getName(), false)) {
            for (VLSActionObserver* observer : *observers)
                layer->addFinishedActionObserver(observer, action);
        }
    }
}

// Observers of tagged actions.

void VLSSymbolTimeline::addActionObserver(VLSActionObserver* observer, const std::string& tag) {
    if (!observer)
        return;
    std::vector<VLSActionObserver*>& list = *getActionObservers(tag, true);
    if (std::find(list.begin(), list.end(), observer) == list.end())
        list.push_back(observer);
}

void VLSSymbolTimeline::removeActionObserver(VLSActionObserver* observer, const std::string& tag) {
    if (auto* list = getActionObservers(tag, false)) {
        std::erase(*list, observer);
        // An emptied list is erased with its tag, so the lookup gives null for tags nobody
        // observes. The list pointer is dead after this.
        if (list->empty())
            m_actionObservers.erase(tag);
    }
    // Its queued finished notices would reach an observer that may be gone.
    VLSCCSymbolLayer* layer = m_symbol.getLayer();
    // The layer drops notices by observer, not by tag. One registered under two tags and removed
    // from the first therefore keeps all its queued notices until the second is removed too.
    if (layer && !isObserving(observer))
        layer->dropFinishedActionObserver(observer);
}

void VLSSymbolTimeline::removeActionObserver(VLSActionObserver* observer) {
    for (auto it = m_actionObservers.begin(); it != m_actionObservers.end();) {
        auto& list = it->second;
        std::erase(list, observer);
        if (list.empty())
            it = m_actionObservers.erase(it);
        else
            ++it;
    }
    if (VLSCCSymbolLayer* layer = m_symbol.getLayer())
        layer->dropFinishedActionObserver(observer);
}

void VLSSymbolTimeline::removeAllActionObservers() {
    // The queued notices go first, because the map is the only record of which observers to drop.
    if (VLSCCSymbolLayer* layer = m_symbol.getLayer()) {
        for (const auto& [tag, list] : m_actionObservers) {
            for (VLSActionObserver* observer : list)
                layer->dropFinishedActionObserver(observer);
        }
    }
    m_actionObservers.clear();
}

bool VLSSymbolTimeline::isObserving(VLSActionObserver* observer) const {
    for (const auto& [tag, list] : m_actionObservers) {
        if (std::find(list.begin(), list.end(), observer) != list.end())
            return true;
    }
    return false;
}

// The returned pointer stays good while other tags come and go, since map entries do not move, but
// ends when its own tag is erased.
std::vector<VLSActionObserver*>* VLSSymbolTimeline::getActionObservers(const std::string& tag,
                                                                       bool create) {
    const auto found = m_actionObservers.find(tag);
    if (found != m_actionObservers.end())
        return &found->second;
    if (!create)
        return nullptr;
    return &m_actionObservers[tag];
}

// Frequent calls.

void VLSSymbolTimeline::addFrequentCallAction(VLSInstantCallAction* action) {
    if (!action)
        return;
    if (!m_frequentCallActions)
        m_frequentCallActions = std::make_unique<std::vector<VLSInstantCallAction*>>();
    auto& list = *m_frequentCallActions;
    if (std::find(list.begin(), list.end(), action) == list.end())
        list.push_back(action);
}

void VLSSymbolTimeline::removeFrequentCallAction(VLSInstantCallAction* action) {
    if (m_frequentCallActions)
        std::erase(*m_frequentCallActions, action);
}

bool VLSSymbolTimeline::hasFrequentCallActions() const {
    // Removing the last action leaves an empty vector behind, so a non-null pointer alone does not
    // mean there is something to call.
    return m_frequentCallActions && !m_frequentCallActions->empty();
}

void VLSSymbolTimeline::callFrequentCallActions() {
    if (!m_frequentCallActions)
        return;
    // A copy: a call may add or remove frequent calls.
    const std::vector<VLSInstantCallAction*> calls = *m_frequentCallActions;
    // An action added by one of these calls is not in the copy and is first called in the next
    // round.
    for (VLSInstantCallAction* call : calls)
        call->actionCall();
}

} // namespace vorlen
