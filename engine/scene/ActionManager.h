#pragma once

// The action runner: keeps the actions run on nodes and steps them every frame.
//
// Decisions:
//  - Next frame: an action run while a frame is under way (from an input callback, an action
//    step, a timer, a notice) is first stepped in the following frame, never in the frame that
//    ran it. So a zero delay followed by a call fires on the next frame.
//  - First step: startWithTarget runs inside runAction (so pausing right after running sticks);
//    the first step counts 0 seconds, later steps the frame time. Every timing is therefore
//    exact relative to the action's first step.
//  - Done: after each step the runner asks isDone(); a done action gets stop() and is dropped.
//  - Order: nodes in the order of their first running action, each node's actions in the order
//    they were run; the director steps actions before timers.
//  - Running an action that is already running (on any node) stops it first, then starts it
//    again on the given node.
//  - Lifetime: the runner does not keep nodes alive between frames. While an action is stepped,
//    the action and its node are retained, so a callback may remove or release either. When a
//    node is destroyed its actions are dropped without stop() (the node is gone). Stopped and
//    finished actions are released after the step, never while anything may still use them.
//  - Re-entrancy: callbacks may run, stop and re-run actions on any node, the one being stepped
//    included, at any time.
//  - Storage: a node whose actions have all ended leaves the order (its next action puts it at
//    the end), but its bookkeeping (the entry with its slot storage) stays parked, indexed and
//    pointed at by the node, until the node runs an action again or dies; a dead node's entry
//    goes to a spare list and is reused by the next node that gets an entry, and the sweep keeps
//    its scratch storage. So actions that end and restart in a loop allocate nothing and look
//    nothing up once every container has reached its high-water mark. Parked entries are never
//    more than the living nodes that ran an action here; spare storage is kept until the runner
//    is destroyed and is never more than the most entries that were live at once.

#include "engine/base/Ref.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vorlen::engine {

class Action;
class ActionManager;
class Node;

// The runner's bookkeeping, used by ActionManager only: one action it holds, and one node with
// the actions it holds for it.
struct ActionRunnerSlot {
    Ref<Action> action;
    std::uint64_t frame = 0; // frame in which it was run
    bool firstStep = true;
    bool removed = false;
};

struct ActionRunnerEntry {
    Node* target = nullptr; // not retained
    std::vector<ActionRunnerSlot> slots;
    std::size_t live = 0;
    std::size_t removed = 0;  // slots removed and not yet closed up
    std::size_t position = 0; // in m_entries, or in m_parked when parked
    bool dead = false;        // the node was destroyed
    bool queued = false;      // in m_dirtyEntries
    bool parked = false;      // no live slot, out of the order, still indexed
};

class ActionManager {
public:
    ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    // Drops every action without stopping it.
    ~ActionManager();

    // Starts the action on the node (startWithTarget) and keeps it until it is done or stopped.
    // Null arguments are ignored.
    void addAction(Action* action, Node* target);
    // Stops (stop()) and drops the action, wherever it runs. Nothing when it does not run here.
    void removeAction(Action* action);
    // The same, only when the action runs on that node.
    void removeActionFromTarget(Action* action, Node* target);
    // Stops and drops every action of the node, in the order they were run.
    void removeAllActionsFromTarget(Node* target);
    // Stops and drops every action of every node.
    void removeAllActions();

    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;

    // Marks the start of a frame: actions run from now on are first stepped next frame.
    void beginFrame() { ++m_frame; }
    // Steps every action run before the current frame began.
    void step(float dt);

    // Called by a node's destructor: drops its actions without stop().
    void targetDestroyed(Node* target);

private:
    using Slot = ActionRunnerSlot;
    using Entry = ActionRunnerEntry;
    using Index = std::unordered_map<const Node*, Entry*>;

    Entry* entryFor(const Node* target) const;
    // A new entry for the node, spare storage reused when there is some.
    Entry* makeEntry(Node* target);
    // Takes the node out of the index, keeping the index node for reuse.
    void unindex(const Node* target);
    // A parked entry goes back into the order, at its end; an entry whose last action ended
    // leaves the order for the parked list (still indexed; the node keeps pointing at it).
    void unpark(Entry& entry);
    void park(Entry& entry);
    // Takes a parked entry off the parked list and gives it to the caller.
    std::unique_ptr<Entry> takeParked(Entry& entry);
    void detachSlot(Entry& entry, Slot& slot);
    // Puts the entry on the list the next sweep visits.
    void queueForSweep(Entry& entry);
    // Visits only the entries that changed, so that stopping one action costs the same however
    // many nodes (and actions on one node) run: a node that leaves the order leaves a hole in the
    // entries, a stopped action a removed slot; each is closed up once the holes outnumber what
    // is still there.
    void sweep();
    void closeHoles();

    std::vector<std::unique_ptr<Entry>> m_entries; // null: a hole left by a node that left
    std::size_t m_holes = 0;
    std::vector<std::unique_ptr<Entry>> m_parked; // entries of living nodes without actions
    Index m_index;
    std::vector<std::unique_ptr<Entry>> m_spareEntries; // no target, no slots, capacity kept
    std::vector<Index::node_type> m_spareIndexNodes;
    // Stopped and finished actions, in the order they left their slots, released by the next
    // sweep.
    std::vector<Ref<Action>> m_released;
    std::vector<Ref<Action>> m_releasing; // the sweep's scratch: the actions it releases
    std::vector<Entry*> m_dirtyEntries;   // entries with removed slots, or dead
    std::vector<Entry*> m_sweeping;       // the sweep's scratch: the entries it visits
    std::uint64_t m_frame = 0;
    int m_stepDepth = 0;
};

} // namespace vorlen::engine
