#include "engine/scene/ActionManager.h"

#include "engine/scene/Action.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace vorlen::engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    for (auto& entry : m_entries) {
        if (!entry->dead && entry->target && entry->target->m_actionManager == this)
            entry->target->m_actionManager = nullptr;
        for (Slot& slot : entry->slots) {
            if (!slot.removed && slot.action->m_runner == this) {
                slot.action->m_runner = nullptr;
                slot.action->m_runnerNode = nullptr;
            }
            slot.action = nullptr;
        }
    }
}

ActionManager::Entry* ActionManager::entryFor(const Node* target) const {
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
    return made;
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
    Slot slot;
    slot.action = std::move(held);
    slot.frame = m_frame;
    entry->slots.push_back(std::move(slot));
    ++entry->live;
    action->m_runner = this;
    action->m_runnerNode = target;
    action->startWithTarget(target);
}

void ActionManager::detachSlot(Entry& entry, Slot& slot) {
    slot.removed = true;
    --entry.live;
    slot.action->m_runner = nullptr;
    slot.action->m_runnerNode = nullptr;
    m_dirty = true;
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
    for (std::size_t i = 0; i < entry->slots.size(); ++i) {
        Slot& slot = entry->slots[i];
        if (!slot.removed && slot.action == action) {
            detachSlot(*entry, slot);
            // The slot still holds its reference until the sweep, so the action outlives stop().
            action->stop();
            break;
        }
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
        if (!entry->dead)
            count += entry->live;
    }
    return count;
}

void ActionManager::targetDestroyed(Node* target) {
    Entry* entry = entryFor(target);
    if (!entry)
        return;
    unindex(target);
    entry->dead = true;
    for (Slot& slot : entry->slots) {
        if (!slot.removed)
            detachSlot(*entry, slot);
    }
    m_dirty = true;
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
        if (entry->dead || entry->live == 0)
            continue;
        const Ref<Node> keepTarget(entry->target);
        for (std::size_t i = 0; i < entry->slots.size() && !entry->dead; ++i) {
            Slot& slot = entry->slots[i];
            if (slot.removed || slot.frame == m_frame)
                continue;
            Action* action = slot.action;
            const float seconds = slot.firstStep ? 0.0f : dt;
            slot.firstStep = false;
            // No retain of the action: its slot keeps a reference until the sweep after the
            // outermost step, whatever the step does.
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
    if (!m_dirty)
        return;
    m_dirty = false;
    // Releasing may run destructors that come back here (a node dying drops its actions): take
    // the released objects out first, release them after the containers are consistent. Nothing
    // sweeps while they are released (the step depth is raised), so the scratch list stays put.
    std::vector<Ref<Action>>& released = m_released;
    std::size_t kept = 0;
    for (std::size_t e = 0; e < m_entries.size(); ++e) {
        Entry* entry = m_entries[e].get();
        auto& slots = entry->slots;
        std::size_t k = 0;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].removed)
                released.push_back(std::move(slots[i].action));
            else if (k++ != i)
                slots[k - 1] = std::move(slots[i]);
        }
        slots.resize(k);
        if (entry->dead || slots.empty()) {
            if (!entry->dead) {
                unindex(entry->target);
                if (entry->target->m_actionManager == this)
                    entry->target->m_actionManager = nullptr;
            }
            // A dead entry's slots were all detached, so both kinds are empty here.
            entry->target = nullptr;
            entry->live = 0;
            entry->dead = false;
            m_spareEntries.push_back(std::move(m_entries[e]));
            continue;
        }
        if (kept != e)
            m_entries[kept] = std::move(m_entries[e]);
        ++kept;
    }
    m_entries.resize(kept);
    ++m_stepDepth;
    for (std::size_t i = 0; i < released.size(); ++i)
        released[i] = nullptr; // in the order they were swept
    released.clear();
    --m_stepDepth;
    if (m_stepDepth == 0 && m_dirty)
        sweep();
}

} // namespace vorlen::engine
