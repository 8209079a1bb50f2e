#pragma once

// Base of every engine action. The protocol, all virtual so that subclasses can override any
// part and call the base version as a building block:
//   startWithTarget(node)  begin a run on the node; resets every piece of run state
//   step(dt)               advance by dt seconds (the action runner calls it once per frame)
//   update(t)              show progress t (0 at the start, 1 at the end; eases may leave 0..1)
//   stop()                 end the run (called once by the runner when the action is done or
//                          stopped)
//   isDone()               asked by the runner after every step
// An action may be run again after it finished or was stopped.

#include "engine/base/Object.h"

#include <cstddef>

namespace vorlen::engine {

class Node;
class ActionManager;

class Action : public Object {
public:
    Action() = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;
    ~Action() override;

    virtual void startWithTarget(Node* target);
    // Clears the target. Safe to call when not running.
    virtual void stop();
    // The plain action is done at once.
    virtual bool isDone() const;
    virtual void step(float dt);
    virtual void update(float t);
    // A new autoreleased action that undoes this one, or null when the kind has none.
    virtual Action* reverse() const;

    // The node of the current run (null when not started or stopped).
    Node* getTarget() const { return m_target; }
    // The node the action was last started on; kept after stop.
    Node* getOriginalTarget() const { return m_originalTarget; }
    // True while an action runner holds the action for a node.
    bool isScheduledOnRunner() const { return m_runner != nullptr; }

protected:
    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;

private:
    friend class ActionManager;
    // Set by the runner while it holds this action (and the node it runs on).
    ActionManager* m_runner = nullptr;
    Node* m_runnerNode = nullptr;
    std::size_t m_runnerSlot = 0; // where the runner keeps it on m_runnerNode
};

} // namespace vorlen::engine
