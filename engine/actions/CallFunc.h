#pragma once

// A call: an instant action that calls its function once per run, at the first update of the
// run (so a sequence jumped to its end with update(1) still calls it, and further updates of the
// same run do not call it again). The function is stored once, when the action is made; nothing
// is allocated when it runs. The call's target object is not retained (actions are usually owned
// by the object they call, which would make a cycle): it must outlive the action's runs.

#include "engine/actions/ActionInstant.h"

#include <functional>

namespace vorlen::engine {

class Node;

class CallFunc : public ActionInstant {
public:
    // Calls fn().
    static CallFunc* create(std::function<void()> fn);
    // Calls fn(node it runs on).
    static CallFunc* createWithNode(std::function<void(Node*)> fn);
    // Calls (target->*member)().
    template <typename T>
    static CallFunc* create(T* target, void (T::*member)()) {
        if (!target || !member)
            return nullptr;
        return createWithNode([target, member](Node*) { (target->*member)(); });
    }
    // Calls (target->*member)(node it runs on, data).
    template <typename T, typename D>
    static CallFunc* create(T* target, void (T::*member)(Node*, D*), D* data) {
        if (!target || !member)
            return nullptr;
        return createWithNode(
            [target, member, data](Node* node) { (target->*member)(node, data); });
    }
    virtual bool initWithFunction(std::function<void(Node*)> fn);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    // A call of the same function.
    CallFunc* reverse() const override;

    // Runs the function now (with the current target, which may be null).
    virtual void execute();
    // True once the current run has called.
    bool hasCalled() const { return m_called; }

private:
    std::function<void(Node*)> m_function;
    bool m_called = false;
};

} // namespace vorlen::engine
