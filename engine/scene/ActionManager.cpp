#include "engine/scene/ActionManager.h"

#include "engine/scene/Action.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace vorlen::engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    for (auto& entry : m_parked) {
        if (entry->target->m_actionManager == this) {
            entry->target->m_actionManager = nullptr;
            entry->target->m_actionEntry = nullptr;
        }
    }
    for (auto& entry : m_entries) {
        if (!entry)
            continue;
        if (!entry->dead && entry->target && entry->target->m_actionManager == this) {
            entry->target->m_actionManager = nullptr;
            entry->target->m_actionEntry = nullptr;
        }
        for (Slot& slot : entry->slots) {
            if (!slot.removed && slot.action->m_runner == this) {
                slot.action->m_runner = nullptr;
                slot.action->m_runnerNode = nullptr;
            }
            slot.action = nullptr;
        }
    }
    // Stopped actions not swept yet go while the runner is still whole.
    m_released.clear();
}

ActionManager::Entry* ActionManager::entryFor(const Node* target) const {
    if (target->m_actionManager == this)
        return target->m_actionEntry;
    auto it = m_index.find(target);
    return it == m_index.end() ? nullptr : it->second;
}

ActionManager::Entry* ActionManager::makeEntry(Node* target) {
    std::unique_ptr<Entry> entry;
    if (!m_spareEntries.empty()) {
        entry = std::move(m_spareEntries.back());
        m_spareEntries.pop_back();
    } else {
        entry = std::make_unique<Entry>();
    }
    entry->target = target;
    entry->position = m_entries.size();
    Entry* made = entry.get();
    m_entries.push_back(std::move(entry));
    if (!m_spareIndexNodes.empty()) {
        Index::node_type node = std::move(m_spareIndexNodes.back());
        m_spareIndexNodes.pop_back();
        node.key() = target;
        node.mapped() = made;
        m_index.insert(std::move(node));
    } else {
        m_index.emplace(target, made);
    }
    target->m_actionManager = this;
    target->m_actionEntry = made;
    return made;
}

void ActionManager::park(Entry& entry) {
    entry.parked = true;
    std::unique_ptr<Entry>& owner = m_entries[entry.position];
    entry.position = m_parked.size();
    m_parked.push_back(std::move(owner));
    ++m_holes;
}

std::unique_ptr<ActionManager::Entry> ActionManager::takeParked(Entry& entry) {
    std::unique_ptr<Entry> taken = std::move(m_parked[entry.position]);
    if (entry.position + 1 != m_parked.size()) {
        m_parked[entry.position] = std::move(m_parked.back());
        m_parked[entry.position]->position = entry.position;
    }
    m_parked.pop_back();
    entry.parked = false;
    return taken;
}

void ActionManager::unpark(Entry& entry) {
    std::unique_ptr<Entry> taken = takeParked(entry);
    entry.position = m_entries.size();
    m_entries.push_back(std::move(taken));
}

void ActionManager::unindex(const Node* target) {
    Index::node_type node = m_index.extract(target);
    if (!node.empty())
        m_spareIndexNodes.push_back(std::move(node));
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target)
        return;
    // Keep both alive while the old run is stopped and the new one started: stop() or
    // startWithTarget() may run code that releases them.
    Ref<Action> held(action);
    const Ref<Node> keepTarget(target);
    if (action->m_runner)
        action->m_runner->removeAction(action);

    Entry* entry = entryFor(target);
    if (!entry)
        entry = makeEntry(target);
    else if (entry->parked)
        unpark(*entry);
    Slot slot;
    slot.action = std::move(held);
    slot.frame = m_frame;
    action->m_runnerSlot = entry->slots.size();
    entry->slots.push_back(std::move(slot));
    ++entry->live;
    action->m_runner = this;
    action->m_runnerNode = target;
    action->startWithTarget(target);
}

void ActionManager::detachSlot(Entry& entry, Slot& slot) {
    slot.removed = true;
    --entry.live;
    ++entry.removed;
    slot.action->m_runner = nullptr;
    slot.action->m_runnerNode = nullptr;
    // The list keeps its reference until the sweep, so the action outlives stop().
    m_released.push_back(std::move(slot.action));
    queueForSweep(entry);
}

void ActionManager::queueForSweep(Entry& entry) {
    if (entry.queued)
        return;
    entry.queued = true;
    m_dirtyEntries.push_back(&entry);
}

void ActionManager::removeAction(Action* action) {
    if (!action || action->m_runner != this)
        return;
    removeActionFromTarget(action, action->m_runnerNode);
}

void ActionManager::removeActionFromTarget(Action* action, Node* target) {
    if (!action || action->m_runner != this || action->m_runnerNode != target)
        return;
    Entry* entry = entryFor(target);
    if (!entry)
        return;
    std::size_t at = action->m_runnerSlot;
    if (at >= entry->slots.size() || entry->slots[at].removed ||
        entry->slots[at].action != action) {
        at = 0;
        while (at < entry->slots.size() &&
               (entry->slots[at].removed || entry->slots[at].action != action))
            ++at;
    }
    if (at < entry->slots.size()) {
        // Held so that it outlives stop() even if the sweep's list is released meanwhile.
        const Ref<Action> keep(action);
        detachSlot(*entry, entry->slots[at]);
        action->stop();
    }
    if (m_stepDepth == 0)
        sweep();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = entryFor(target);
    if (!entry)
        return;
    ++m_stepDepth; // stop() may run anything; keep slots in place until we are through
    for (std::size_t i = 0; i < entry->slots.size(); ++i) {
        if (entry->slots[i].removed)
            continue;
        Action* action = entry->slots[i].action;
        detachSlot(*entry, entry->slots[i]);
        action->stop();
        // stop() may have destroyed the node and with it this entry's membership in the index.
        if (entry->dead)
            break;
    }
    --m_stepDepth;
    if (m_stepDepth == 0)
        sweep();
}

void ActionManager::removeAllActions() {
    ++m_stepDepth;
    for (std::size_t e = 0; e < m_entries.size(); ++e) {
        Entry* entry = m_entries[e].get();
        if (!entry)
            continue;
        for (std::size_t i = 0; i < entry->slots.size(); ++i) {
            if (entry->slots[i].removed || entry->dead)
                continue;
            Action* action = entry->slots[i].action;
            detachSlot(*entry, entry->slots[i]);
            action->stop();
        }
    }
    --m_stepDepth;
    if (m_stepDepth == 0)
        sweep();
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = entryFor(target);
    return entry ? entry->live : 0;
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t count = 0;
    for (const auto& entry : m_entries) {
        if (entry && !entry->dead)
            count += entry->live;
    }
    return count;
}

void ActionManager::targetDestroyed(Node* target) {
    Entry* entry = entryFor(target);
    if (!entry)
        return;
    unindex(target);
    if (target->m_actionManager == this) {
        target->m_actionManager = nullptr;
        target->m_actionEntry = nullptr;
    }
    if (entry->parked) {
        std::unique_ptr<Entry> taken = takeParked(*entry);
        taken->target = nullptr;
        m_spareEntries.push_back(std::move(taken));
        return;
    }
    entry->dead = true;
    for (Slot& slot : entry->slots) {
        if (!slot.removed)
            detachSlot(*entry, slot);
    }
    queueForSweep(*entry);
    if (m_stepDepth == 0)
        sweep();
}

void ActionManager::step(float dt) {
    ++m_stepDepth;
    // Entries and slots are reached by index on every access: callbacks may append to both
    // vectors (reallocating them) while an action is stepped. Anything run during this frame
    // carries the current frame number and is skipped.
    for (std::size_t e = 0; e < m_entries.size(); ++e) {
        Entry* entry = m_entries[e].get();
        if (!entry || entry->dead || entry->live == 0)
            continue;
        const Ref<Node> keepTarget(entry->target);
        for (std::size_t i = 0; i < entry->slots.size() && !entry->dead; ++i) {
            Slot& slot = entry->slots[i];
            if (slot.removed || slot.frame == m_frame)
                continue;
            Action* action = slot.action;
            const float seconds = slot.firstStep ? 0.0f : dt;
            slot.firstStep = false;
            // No retain of the action: its slot (or, once it is stopped, the release list)
            // keeps a reference until the sweep after the outermost step, whatever the step does.
            action->step(seconds);
            // The slot may have been stopped (and the action even re-run in a new slot) by the
            // step; only a slot still live and still holding this action is finished here.
            if (!entry->dead && !entry->slots[i].removed && entry->slots[i].action == action &&
                action->isDone()) {
                if (!entry->slots[i].removed) {
                    detachSlot(*entry, entry->slots[i]);
                    action->stop();
                }
            }
        }
    }
    --m_stepDepth;
    if (m_stepDepth == 0)
        sweep();
}

void ActionManager::sweep() {
    if (m_dirtyEntries.empty() && m_released.empty())
        return;
    // Releasing may run destructors that come back here (a node dying drops its actions): the
    // containers are made consistent first, the actions released after. Nothing sweeps while
    // they are released (the step depth is raised), so the scratch lists stay put.
    std::vector<Entry*>& sweeping = m_sweeping;
    sweeping.swap(m_dirtyEntries);
    for (Entry* entry : sweeping) {
        entry->queued = false;
        auto& slots = entry->slots;
        if (!entry->dead && entry->live > 0) {
            if (entry->removed * 2 <= slots.size())
                continue;
            std::size_t k = 0;
            for (std::size_t i = 0; i < slots.size(); ++i) {
                if (slots[i].removed)
                    continue;
                slots[i].action->m_runnerSlot = k;
                if (k != i)
                    slots[k] = std::move(slots[i]);
                ++k;
            }
            slots.resize(k);
            entry->removed = 0;
            continue;
        }
        // Every slot was detached, its action already on the release list.
        slots.clear();
        entry->removed = 0;
        if (!entry->dead) {
            // Parked only while the node points here, so that it tells this runner when it dies.
            if (entry->target->m_actionManager == this) {
                park(*entry);
                continue;
            }
            unindex(entry->target);
        }
        entry->target = nullptr;
        entry->live = 0;
        entry->dead = false;
        m_spareEntries.push_back(std::move(m_entries[entry->position]));
        ++m_holes;
    }
    sweeping.clear();
    closeHoles();
    std::vector<Ref<Action>>& releasing = m_releasing;
    releasing.swap(m_released);
    ++m_stepDepth;
    for (std::size_t i = 0; i < releasing.size(); ++i)
        releasing[i] = nullptr; // in the order they left their slots
    releasing.clear();
    --m_stepDepth;
    if (m_stepDepth == 0 && (!m_dirtyEntries.empty() || !m_released.empty()))
        sweep();
}

void ActionManager::closeHoles() {
    while (!m_entries.empty() && !m_entries.back()) {
        m_entries.pop_back();
        --m_holes;
    }
    if (m_holes * 2 <= m_entries.size())
        return;
    std::size_t kept = 0;
    for (std::size_t e = 0; e < m_entries.size(); ++e) {
        if (!m_entries[e])
            continue;
        m_entries[e]->position = kept;
        if (kept != e)
            m_entries[kept] = std::move(m_entries[e]);
        ++kept;
    }
    m_entries.resize(kept);
    m_holes = 0;
}

} // namespace vorlen::engine
